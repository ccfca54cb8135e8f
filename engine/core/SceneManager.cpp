/*
 * Builds, switches and tears down the scenes held in the current engine state, using builder
 * functions looked up by name. Loads and unloads are coroutines that wait for the next frame and
 * then do their work in one go. A load looks up the builder, clears the old scenes in single mode,
 * fills a new scene and activates its roots as one batch. Kept objects live in a persistent scene,
 * made on first need, which name lookup, counting and single-mode teardown pass over.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/detail/EngineState.h"
#include "engine/core/detail/Lifecycle.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>

namespace Eng {

void RunStartupHooksOnce();

namespace {
// Created on the first call, so a registration made during static initialisation finds the map
// ready in whatever order the source files are initialised.
std::map<std::string, SceneManager::Builder>& Builders() {
    static std::map<std::string, SceneManager::Builder> builders;
    return builders;
}
} // namespace

// Registering a name again replaces its earlier builder.
void SceneManager::RegisterScene(const std::string& name, Builder builder) { Builders()[name] = std::move(builder); }

bool SceneManager::HasScene(const std::string& name) { return Builders().count(name) != 0; }

Scene* SceneManager::CreateScene(const std::string& name) {
    auto& s = CurrentState();
    auto scene = std::make_unique<Scene>();
    scene->_name = name;
    scene->_handle = s.nextSceneHandle++;
    scene->_loaded = true;
    Scene* raw = scene.get();
    s.scenes.push_back(std::move(scene));
    // After a single-mode teardown no scene is active, so the new one becomes active here, before
    // its builder runs.
    if (!s.activeScene) s.activeScene = raw;
    return raw;
}

void SceneManager::TearDownScenes(const std::vector<Scene*>& scenes) {
    auto& s = CurrentState();
    // Destroys requested earlier in the frame keep their place in the deferred-destroy phase (a
    // kept object among them is not torn down with other scenes); those issued by the teardown
    // callbacks run now.
    auto earlier = std::move(s.deferredDestroy);
    // A moved-from container may still hold anything, so it is cleared before the callbacks add to
    // it.
    s.deferredDestroy.clear();
    // Objects that the teardown callbacks create in these scenes are torn down too.
    for (int round = 0; round < 16; ++round) {
        // Shared copies keep the roots alive and let destruction change the scenes' own lists
        // while this one is being used.
        std::vector<std::shared_ptr<GameObject>> roots;
        for (auto* scene : scenes)
            for (auto& r : scene->_roots) roots.push_back(r);
        // A pass that finds no roots ends the loop; the limit of 16 stops it when callbacks keep
        // creating objects.
        if (roots.empty()) break;
        Lifecycle::DestroyNow(roots);
        // Destroys issued by those callbacks run now too, before anything new wakes.
        Engine::Current().FlushDestroys();
    }
    s.deferredDestroy.insert(s.deferredDestroy.begin(), std::make_move_iterator(earlier.begin()),
                             std::make_move_iterator(earlier.end()));
    for (auto* scene : scenes) {
        // Cleared first, because the erase below frees the scene; the caller's pointers to it are
        // dead afterwards.
        if (s.activeScene == scene) s.activeScene = nullptr;
        std::erase_if(s.scenes, [scene](const std::unique_ptr<Scene>& p) { return p.get() == scene; });
    }
}

void SceneManager::DoLoad(const std::string& name, LoadSceneMode mode) {
    auto& s = CurrentState();
    auto it = Builders().find(name);
    // Checked before any teardown, so an unknown name leaves the current scenes as they were.
    if (it == Builders().end()) throw std::runtime_error("Scene '" + name + "' couldn't be loaded because it is not registered");
    // A copy, so registering the same name again during teardown or the build cannot replace the
    // function being run.
    auto builder = it->second;

    if (mode == LoadSceneMode::Single) {
        // Gathered into a separate list because the teardown erases from the state's scene list.
        std::vector<Scene*> old;
        for (auto& sc : s.scenes)
            if (!sc->_persistent) old.push_back(sc.get());
        TearDownScenes(old);
    }

    Scene* scene = SceneManager::CreateScene(name);
    scene->_building = true;
    GameObject::InvalidateHierarchyCache();
    Scene* previousBuilding = s.buildingScene;
    s.buildingScene = scene;
    // AddRoot appends, so roots from this index on were kept during the build. With 2 kept before
    // and 3 after, index 2 is the new one.
    size_t keptBefore = s.persistentScene ? s.persistentScene->_roots.size() : 0;
    std::optional<std::string> failure;
    try {
        builder(*scene);
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "unknown error";
    }
    if (failure) {
        // Nothing half-built stays: the scene goes, with the roots the builder kept (those that
        // never woke; a live object the builder kept stays kept), and later objects go elsewhere.
        s.buildingScene = previousBuilding;
        scene->_building = false;
        GameObject::InvalidateHierarchyCache();
        // Holds its own references, since destroying these roots can change the list they are read
        // from.
        std::vector<std::shared_ptr<GameObject>> keptByBuild;
        if (s.persistentScene)
            for (size_t i = keptBefore; i < s.persistentScene->_roots.size(); ++i) {
                auto& root = s.persistentScene->_roots[i];
                if (root->_transform && !root->_transform->_awoken) keptByBuild.push_back(root);
            }
        Lifecycle::DestroyNow(keptByBuild);
        TearDownScenes({scene});
        // Makes the load task fail. In single mode the old scenes are already gone by now and are
        // not brought back.
        throw std::runtime_error("Scene '" + name + "' couldn't be built: " + *failure);
    }
    s.buildingScene = previousBuilding;
    scene->_building = false;
    GameObject::InvalidateHierarchyCache();
    // Single mode makes the new scene active even if the builder chose another; an additive load
    // takes over only when none is active.
    if (mode == LoadSceneMode::Single || !s.activeScene) s.activeScene = scene;
    auto batch = scene->GetRootGameObjects();
    // Roots the builder kept with DontDestroyOnLoad wake with the scene.
    if (s.persistentScene)
        for (size_t i = keptBefore; i < s.persistentScene->_roots.size(); ++i)
            if (s.persistentScene->_roots[i]->IsAlive()) batch.push_back(s.persistentScene->_roots[i].get());
    Lifecycle::Activate(batch);
    RunStartupHooksOnce();
}

// The name is taken by value: the coroutine resumes after the caller has returned, when a
// reference could dangle.
Task<void> SceneManager::LoadRoutine(std::string name, LoadSceneMode mode) {
    co_await Tasks::NextFrame();
    DoLoad(name, mode);
}

Task<void> SceneManager::UnloadRoutine(std::string name) {
    co_await Tasks::NextFrame();
    // Looked up again because the scene may have gone during the wait.
    Scene* scene = SceneManager::GetSceneByName(name);
    if (!scene) throw std::runtime_error("Scene '" + name + "' is not loaded");
    TearDownScenes({scene});
    auto& s = CurrentState();
    // When the active scene was the one unloaded, the earliest remaining ordinary scene takes
    // over; with none left it stays null.
    if (!s.activeScene)
        for (auto& sc : s.scenes)
            if (!sc->_persistent) {
                s.activeScene = sc.get();
                break;
            }
}

SceneLoadHandle SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    SceneLoadHandle handle;
    handle.sceneName = name;
    handle.task = LoadRoutine(name, mode);
    return handle;
}

Task<void> SceneManager::UnloadSceneAsync(const std::string& name) {
    if (!GetSceneByName(name)) {
        return Task<void>::FromException(std::make_exception_ptr(std::runtime_error("Scene '" + name + "' is not loaded")));
    }
    return UnloadRoutine(name);
}

Scene* SceneManager::GetActiveScene() { return CurrentState().activeScene; }

bool SceneManager::SetActiveScene(Scene* scene) {
    // Refusing the persistent scene means that a single-mode load always clears the active scene
    // along with the others.
    if (!scene || !scene->_loaded || scene->_persistent) return false;
    CurrentState().activeScene = scene;
    return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& sc : CurrentState().scenes)
        if (!sc->_persistent && sc->_name == name && sc->_loaded) return sc.get();
    return nullptr;
}

int SceneManager::sceneCount() {
    int n = 0;
    for (auto& sc : CurrentState().scenes)
        if (!sc->_persistent) ++n;
    return n;
}

Scene* SceneManager::GetSceneAt(int index) {
    for (auto& sc : CurrentState().scenes) {
        if (sc->_persistent) continue;
        // Only ordinary scenes use up the index. For A, the persistent scene, B and index 1, A
        // lowers it to 0, the persistent scene is skipped and B is returned.
        if (index-- == 0) return sc.get();
    }
    return nullptr;
}

void SceneManager::DontDestroyOnLoad(GameObject* go) {
    if (!go || !go->IsAlive()) return;
    if (go->isTemplate()) return;
    auto& s = CurrentState();
    GameObject* root = &go->transform().root()->gameObject();
    if (root != go) Log::Warning("DontDestroyOnLoad only works for root GameObjects; keeping the root '" + root->name() + "'");
    if (!s.persistentScene) {
        auto scene = std::make_unique<Scene>();
        scene->_name = "DontDestroyOnLoad";
        scene->_handle = s.nextSceneHandle++;
        scene->_loaded = true;
        scene->_persistent = true;
        s.persistentScene = scene.get();
        s.scenes.push_back(std::move(scene));
    }
    if (root->scene() == s.persistentScene) return;
    std::shared_ptr<GameObject> owned;
    if (root->scene()) owned = root->scene()->RemoveRoot(root);
    // A root that no scene lists still needs an owner, so a shared pointer is taken from the
    // object itself.
    if (!owned) owned = std::static_pointer_cast<GameObject>(root->shared_from_this());
    s.persistentScene->AddRoot(std::move(owned));
}

} // namespace Eng
