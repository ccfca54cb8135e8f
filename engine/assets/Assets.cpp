/*
 * Turns string keys into template hierarchies and makes tracked copies of them. Builders sit in
 * one process-wide map, while the built templates and tracked copies belong to an AssetStore that
 * is a service of the current engine. Each load by key waits the store's frame count and then goes
 * through GetTemplate, which builds on the first request and answers from the store afterwards.
 * Register a key before a load of it reaches that lookup.
 */
#include "engine/assets/Assets.h"

#include "engine/core/detail/EngineState.h"
#include "engine/core/detail/Lifecycle.h"
#include "engine/log/Log.h"

#include <map>

namespace Eng {

struct AssetStore {
    std::map<std::string, std::shared_ptr<GameObject>> built;
    std::vector<std::shared_ptr<GameObject>> unnamed;
    std::vector<Ref<GameObject>> tracked;
    int loadFrames = 1;

    // Named and unnamed roots go to DestroyNow in one call, and only while an engine exists. The
    // copied pointers keep the roots alive during it.
    ~AssetStore() {
        std::vector<std::shared_ptr<GameObject>> all;
        for (auto& [k, go] : built) all.push_back(go);
        for (auto& go : unnamed) all.push_back(go);
        if (HasEngine()) Lifecycle::DestroyNow(all);
    }
};

namespace {
struct Registration {
    Assets::TemplateBuilder builder;
    std::shared_ptr<GameObject> (*factory)(std::string);
};
std::map<std::string, Registration>& Builders() {
    static std::map<std::string, Registration> builders;
    return builders;
}
AssetStore& Store() { return Engine::Current().Service<AssetStore>(); }
} // namespace

void Assets::RegisterTemplate(const std::string& key, TemplateBuilder builder) {
    RegisterTemplateImpl(key, std::move(builder), &MakeRoot<Transform>);
}

// Registering a key again replaces its builder, but a template already built in a store stays as
// it is.
void Assets::RegisterTemplateImpl(const std::string& key, TemplateBuilder builder, RootFactory factory) {
    Builders()[key] = Registration{std::move(builder), factory};
}

GameObject* Assets::KeepUnnamed(std::shared_ptr<GameObject> root) {
    Store().unnamed.push_back(root);
    return root.get();
}

bool Assets::HasTemplate(const std::string& key) { return Builders().count(key) != 0; }

GameObject* Assets::GetTemplate(const std::string& key) {
    auto& store = Store();
    auto it = store.built.find(key);
    if (it != store.built.end()) return it->second.get();
    auto b = Builders().find(key);
    if (b == Builders().end()) return nullptr;
    auto reg = b->second; // the builder may register more templates
    auto root = reg.factory(key);
    // Stored before the builder runs, so a builder that asks for its own key gets this unfinished
    // root instead of recursing without end.
    store.built[key] = root;
    try {
        reg.builder(*root);
    } catch (...) {
        // Drops the half-built root, so the next request for the key runs the builder again.
        store.built.erase(key);
        Log::Exception(std::current_exception(), "Building template '" + key + "'");
        return nullptr;
    }
    return root.get();
}

GameObject* Assets::CreateTemplate(std::string name) { return KeepUnnamed(MakeRoot<Transform>(std::move(name))); }

void Assets::SetLoadFrames(int frames) { Store().loadFrames = std::max(1, frames); }

Task<GameObject*> Assets::LoadAsync(std::string key) {
    co_await Tasks::DelayFrame(Store().loadFrames);
    GameObject* t = GetTemplate(key);
    if (!t) throw std::runtime_error("No asset is registered under the key '" + key + "'");
    co_return t;
}

// The key is taken by value because the coroutine reads it after the wait, when the caller's
// string may be gone.
Task<AssetLoadResult<GameObject>> Assets::LoadAssetAsync(std::string key) {
    co_await Tasks::DelayFrame(Store().loadFrames);
    AssetLoadResult<GameObject> result;
    result.asset = GetTemplate(key);
    if (result.asset) {
        result.status = AsyncOperationStatus::Succeeded;
    } else {
        result.status = AsyncOperationStatus::Failed;
        // GetTemplate gives nullptr both for an unknown key and for a builder that threw; the
        // registry tells the two apart.
        result.error = HasTemplate(key) ? "The asset of the key '" + key + "' could not be built"
                                        : "No asset is registered under the key '" + key + "'";
    }
    co_return result;
}

SceneLoadHandle Assets::LoadSceneAsync(const std::string& key, LoadSceneMode mode, bool /*activateOnLoad*/,
                                       int /*priority*/) {
    return SceneManager::LoadSceneAsync(key, mode);
}

Task<GameObject*> Assets::InstantiateAsync(std::string key, Transform* parent) {
    Ref<Transform> parentRef(parent);
    // After the wait an empty Ref could mean either no parent or a destroyed one. This flag keeps
    // a lost parent from turning into a copy with no parent.
    bool hadParent = parent != nullptr;
    co_await Tasks::DelayFrame(Store().loadFrames);
    GameObject* t = GetTemplate(key);
    if (!t) throw std::runtime_error("No asset is registered under the key '" + key + "'");
    if (hadParent && !parentRef) throw MissingObjectError("The parent of '" + key + "' was destroyed before it loaded");
    GameObject* copy = Instantiate(*t, parentRef.get(), false);
    copy->SetName(t->name());
    Store().tracked.emplace_back(copy);
    co_return copy;
}

bool Assets::ReleaseInstance(GameObject* instance) {
    if (!instance || !instance->IsAlive()) return false;
    auto& tracked = Store().tracked;
    // Copies destroyed by other means leave empty Refs behind; they are cleared here, so the list
    // doesn't grow with them.
    std::erase_if(tracked, [](const Ref<GameObject>& r) { return !r; });
    for (auto it = tracked.begin(); it != tracked.end(); ++it) {
        if (it->get() == instance) {
            tracked.erase(it);
            Object::Destroy(instance);
            return true;
        }
    }
    return false;
}

} // namespace Eng
