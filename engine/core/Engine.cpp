#include "engine/core/Engine.h"

#include "engine/core/EngineState.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/MainThread.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <atomic>
#include <cxxabi.h>
#include <unordered_map>
#include <unordered_set>

namespace Eng {
namespace {
Engine* s_current = nullptr;
std::atomic<uint64_t> s_generation{0};

std::vector<std::function<void()>>& StartupHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

using ActiveEntry = Engine::State::ActiveEntry;
bool EntryLess(const ActiveEntry& a, const ActiveEntry& b) {
    if (a.executionOrder != b.executionOrder) return a.executionOrder < b.executionOrder;
    return a.order < b.order;
}
} // namespace

Engine::State& CurrentState() { return Engine::Current().state(); }
bool HasEngine() { return s_current != nullptr; }

// ---- Time ------------------------------------------------------------------------------

float Time::deltaTime() {
    auto& s = CurrentState();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() {
    auto& s = CurrentState();
    return s.inFixedStep ? s.fixedDeltaTime : s.unscaledDeltaTime;
}
float Time::time() {
    auto& s = CurrentState();
    return s.inFixedStep ? s.fixedTime : s.time;
}
float Time::unscaledTime() { return CurrentState().unscaledTime; }
float Time::fixedDeltaTime() { return CurrentState().fixedDeltaTime; }
float Time::fixedTime() { return CurrentState().fixedTime; }
float Time::timeScale() { return CurrentState().timeScale; }
int Time::frameCount() { return HasEngine() ? CurrentState().frameCount : 0; }
float Time::realtimeSinceStartup() { return static_cast<float>(CurrentState().realtime); }
void Time::SetTimeScale(float scale) { CurrentState().timeScale = std::max(0.0f, scale); }
void Time::SetFixedDeltaTime(float step) { CurrentState().fixedDeltaTime = std::max(0.0001f, step); }
void Time::SetTime(float t) { CurrentState().time = t; }
void Time::SetUnscaledTime(float t) { CurrentState().unscaledTime = t; }
void Time::SetFrameCount(int frame) { CurrentState().frameCount = frame; }

// ---- Active list -------------------------------------------------------------------------

void Engine::State::AddActive(Component* c) {
    if (c->_inActiveList || !c->ReceivesUpdates()) return;
    c->_inActiveList = true;
    ++c->_activeGen;
    pendingActive.push_back({std::static_pointer_cast<Component>(c->shared_from_this()), c->ExecutionOrder(),
                             c->_order, c->_activeGen});
}

void Engine::State::RemoveActive(Component* c) {
    if (!c->_inActiveList) return;
    c->_inActiveList = false;
    ++c->_activeGen;
}

void Engine::State::PrepareWalk() {
    std::erase_if(active, [](const ActiveEntry& e) { return !e.Valid(); });
    if (pendingActive.empty()) return;
    auto pending = std::move(pendingActive);
    pendingActive.clear();
    std::erase_if(pending, [](const ActiveEntry& e) { return !e.Valid(); });
    std::stable_sort(pending.begin(), pending.end(), EntryLess);
    size_t mid = active.size();
    active.insert(active.end(), std::make_move_iterator(pending.begin()), std::make_move_iterator(pending.end()));
    std::inplace_merge(active.begin(), active.begin() + static_cast<std::ptrdiff_t>(mid), active.end(), EntryLess);
}

// ---- Engine ------------------------------------------------------------------------------

Engine::Engine(EngineConfig config) : _config(config), _state(std::make_unique<State>()) {
    s_current = this;
    ++s_generation;
    MainThread::detail::SetMainThread();
    _state->fixedDeltaTime = config.fixedDeltaTime;
    _targetFrameRate = config.targetFrameRate;
    SceneManager::CreateScene("Untitled");
}

Engine::~Engine() {
    _state->tearingDown = true;
    // Tear down every scene, the kept objects last.
    std::vector<std::shared_ptr<GameObject>> roots;
    for (auto& scene : _state->scenes)
        if (!scene->_persistent)
            for (auto& r : scene->_roots) roots.push_back(r);
    for (auto& scene : _state->scenes)
        if (scene->_persistent)
            for (auto& r : scene->_roots) roots.push_back(r);
    for (auto& r : roots) Lifecycle::MarkDestroyRequested(r.get());
    Lifecycle::DestroyNow(roots);
    FlushDestroys();
    _scheduler.Clear();
    // Main-thread posts made for this engine never reach the next one.
    (void)MainThread::detail::TakePosts();
    _hooks = {};
    _services.clear();
    _state->active.clear();
    _state->pendingActive.clear();
    _state->startQueue.clear();
    _state->scenes.clear();
    if (s_current == this) s_current = nullptr;
}

Engine& Engine::Current() {
    if (!s_current) throw std::logic_error("No engine is running");
    return *s_current;
}

bool Engine::HasCurrent() { return s_current != nullptr; }

uint64_t Engine::Generation() { return s_generation.load(); }

void Engine::AddStartupHook(std::function<void()> fn) { StartupHooks().push_back(std::move(fn)); }

void Engine::RunStartPhase() {
    auto& s = *_state;
    if (s.startQueue.empty()) return;
    // Components enabled by these Starts begin in the next Start phase.
    auto queue = std::move(s.startQueue);
    s.startQueue.clear();
    std::stable_sort(queue.begin(), queue.end(), [](const auto& a, const auto& b) {
        int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
        if (oa != ob) return oa < ob;
        return a->_order < b->_order;
    });
    for (auto& c : queue) {
        c->_startQueued = false;
        if (!c->IsAlive() || !c->_enabledCalled || c->_started) continue;
        c->_started = true;
        Lifecycle::Call(c.get(), "Start", [&] { c->Start(); });
    }
}

void Engine::Walk(int which) {
    auto& s = *_state;
    s.PrepareWalk();
    const size_t n = s.active.size();
    for (size_t i = 0; i < n; ++i) {
        // Index access: the vector is not resized during a walk (additions go to pendingActive).
        ActiveEntry& e = s.active[i];
        Component* c = e.component.get();
        if (!e.Valid() || !c->_started || !c->IsAlive()) continue;
        switch (which) {
        case 0: Lifecycle::Call(c, "FixedUpdate", [c] { c->FixedUpdate(); }); break;
        case 1: Lifecycle::Call(c, "Update", [c] { c->Update(); }); break;
        case 2: Lifecycle::Call(c, "LateUpdate", [c] { c->LateUpdate(); }); break;
        }
    }
}

void Engine::RunFixedSteps() {
    auto& s = *_state;
    s.fixedAccumulator += s.deltaTime;
    int steps = 0;
    const double step = s.fixedDeltaTime;
    while (s.fixedAccumulator + 1e-7 >= step && steps < _config.maxFixedStepsPerFrame) {
        s.fixedAccumulator -= step;
        ++steps;
        s.inFixedStep = true;
        s.fixedTime += s.fixedDeltaTime;
        RunStartPhase();
        Walk(0);
        if (_hooks.physicsStep) {
            try {
                _hooks.physicsStep(s.fixedDeltaTime);
            } catch (...) {
                Log::Exception(std::current_exception(), "Physics step");
            }
        }
        s.inFixedStep = false;
    }
    if (steps >= _config.maxFixedStepsPerFrame) s.fixedAccumulator = std::min(s.fixedAccumulator, step);
}

namespace {
template <class F>
void RunHook(const F& hook, const char* what) {
    if (!hook) return;
    try {
        hook();
    } catch (...) {
        Log::Exception(std::current_exception(), what);
    }
}
} // namespace

void Engine::Step(float dt) {
    auto& s = *_state;
    if (dt < 0) dt = 0;
    // 1. Clocks
    s.unscaledDeltaTime = dt;
    s.deltaTime = std::min(dt, Time::maximumDeltaTime()) * s.timeScale;
    s.time += s.deltaTime;
    s.unscaledTime += dt;
    s.realtime += dt;
    s.frameCount += 1;
    // 2. Input
    RunHook(_hooks.pumpInput, "Input");
    // 3. Start phase
    RunStartPhase();
    // 4. Fixed steps
    RunFixedSteps();
    // 5. Task pass
    _scheduler.RunPass(s.frameCount, s.deltaTime, s.unscaledDeltaTime);
    // 6. UI events
    RunHook(_hooks.uiEvents, "UI events");
    // 7. Start, then Update
    RunStartPhase();
    Walk(1);
    // 8. Tweens
    if (_hooks.tweens) {
        try {
            _hooks.tweens(s.deltaTime);
        } catch (...) {
            Log::Exception(std::current_exception(), "Tweens");
        }
    }
    // 9. LateUpdate
    Walk(2);
    // 10. Deferred destroys
    FlushDestroys();
    // 11. Render
    RunHook(_hooks.render, "Render");
    RunHook(_hooks.endOfFrame, "End of frame");
}

void Engine::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void Engine::FlushDestroys() {
    auto& s = *_state;
    for (int round = 0; round < 64 && !s.deferredDestroy.empty(); ++round) {
        auto list = std::move(s.deferredDestroy);
        s.deferredDestroy.clear();
        std::vector<std::shared_ptr<GameObject>> objects;
        for (auto& obj : list) {
            if (obj->IsDestroyed()) continue;
            if (auto go = std::dynamic_pointer_cast<GameObject>(obj)) {
                objects.push_back(go);
            } else if (auto c = std::dynamic_pointer_cast<Component>(obj)) {
                // Objects first, so a component of a dying object is not torn down twice.
                if (!objects.empty()) {
                    Lifecycle::DestroyNow(objects);
                    objects.clear();
                }
                Lifecycle::DestroyComponentNow(c);
            }
        }
        if (!objects.empty()) Lifecycle::DestroyNow(objects);
    }
}

void Engine::SetApplicationPaused(bool paused) {
    _paused = paused;
    auto comps = AllLiveComponents();
    for (auto* c : comps) {
        if (!c->IsAlive() || !c->_enabledCalled) continue;
        Lifecycle::Call(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    }
    auto listeners = _pauseListeners;
    for (auto& fn : listeners) {
        try {
            fn(paused);
        } catch (...) {
            Log::Exception(std::current_exception(), "Pause listener");
        }
    }
}

void Engine::Quit() {
    if (!_paused) SetApplicationPaused(true);
    auto listeners = _quitListeners;
    for (auto& fn : listeners) RunHook(fn, "Quit");
    _quitRequested = true;
}

std::vector<Component*> Engine::AllLiveComponents() const {
    std::vector<Component*> out;
    std::vector<GameObject*> objects;
    for (auto& scene : _state->scenes) {
        if (!scene->_loaded) continue;
        for (auto& root : scene->_roots) Lifecycle::CollectPreOrder(root.get(), false, objects);
    }
    for (auto* go : objects)
        for (auto& c : go->components())
            if (c->IsAlive()) out.push_back(c.get());
    return out;
}

// Called by SceneManager after a scene has loaded and woken.
void RunStartupHooksOnce() {
    auto& s = CurrentState();
    if (s.firstSceneLoaded) return;
    s.firstSceneLoaded = true;
    auto hooks = StartupHooks();
    for (auto& fn : hooks) RunHook(fn, "Startup hook");
}

// ---- Lifecycle ---------------------------------------------------------------------------

std::string ComponentTypeName(const Component& c) {
    const char* mangled = typeid(c).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    return out;
}

void Lifecycle::ReportHookFailure(Component* c, const char* hook, std::exception_ptr error) {
    std::string where = ComponentTypeName(*c) + "." + hook;
    if (c->HasGameObject()) where += " on '" + c->gameObject().name() + "'";
    Log::Exception(error, where);
}

void Lifecycle::CollectPreOrder(GameObject* root, bool activeOnly, std::vector<GameObject*>& out) {
    if (activeOnly && !root->_activeSelf) return;
    out.push_back(root);
    if (!root->_transform) return;
    for (auto& child : root->_transform->_children) CollectPreOrder(child.get(), activeOnly, out);
}

void Lifecycle::EnableComponent(Component* c) {
    auto& s = CurrentState();
    c->_enabledCalled = true;
    s.AddActive(c);
    if (!c->_started && !c->_startQueued && c->WantsStart()) {
        c->_startQueued = true;
        s.startQueue.push_back(std::static_pointer_cast<Component>(c->shared_from_this()));
    }
    Call(c, "OnEnable", [c] { c->OnEnable(); });
}

void Lifecycle::DisableComponent(Component* c) {
    if (!c->_enabledCalled) return;
    c->_enabledCalled = false;
    CurrentState().RemoveActive(c);
    Call(c, "OnDisable", [c] { c->OnDisable(); });
}

void Lifecycle::AwakeAndEnable(Component* c) {
    if (!c->IsAlive() || !c->HasGameObject()) return;
    GameObject& go = c->gameObject();
    if (!go.IsAlive()) {
        // Added to an object whose destroy is pending or running: it dies with it.
        c->MarkDestroyRequested();
        return;
    }
    if (!go.activeInHierarchy()) return;
    if (!c->_awoken) {
        c->_awoken = true;
        Call(c, "Awake", [c] { c->Awake(); });
        if (!c->IsAlive()) return;
    }
    if (c->_enabled && !c->_enabledCalled && go.activeInHierarchy()) EnableComponent(c);
}

void Lifecycle::Activate(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> objects;
    for (auto* r : roots) CollectPreOrder(r, true, objects);
    struct Item {
        std::shared_ptr<Component> c;
        int order;
        int32_t created;
    };
    std::vector<Item> items;
    for (auto* go : objects)
        for (auto& c : go->_components)
            if (c->IsAlive()) items.push_back({c, c->ExecutionOrder(), go->GetInstanceID()});
    // Execution order, then creation order of the object (ids grow), then pre-order and index.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.created < b.created;
    });
    for (auto& item : items) AwakeAndEnable(item.c.get());
}

void Lifecycle::Deactivate(GameObject* root) {
    std::vector<GameObject*> objects;
    CollectPreOrder(root, false, objects);
    // Only what was active below `root` (root itself may already read inactive).
    std::vector<std::shared_ptr<Component>> comps;
    for (auto* go : objects)
        for (auto& c : go->_components)
            if (c->_enabledCalled) comps.push_back(c);
    for (auto& c : comps) DisableComponent(c.get());
}

void Lifecycle::MarkDestroyRequested(GameObject* go) {
    std::vector<GameObject*> objects;
    CollectPreOrder(go, false, objects);
    for (auto* o : objects) {
        o->MarkDestroyRequested();
        for (auto& c : o->_components) c->MarkDestroyRequested();
    }
}

void Lifecycle::DestroyNow(const std::vector<std::shared_ptr<GameObject>>& roots) {
    std::vector<std::shared_ptr<GameObject>> live;
    for (auto& r : roots)
        if (r && !r->IsDestroyed()) live.push_back(r);
    if (live.empty()) return;
    std::vector<GameObject*> objects;
    for (auto& r : live) {
        MarkDestroyRequested(r.get());
        CollectPreOrder(r.get(), false, objects);
    }
    {
        // A root may lie below another root of the same batch (child destroyed before parent).
        std::unordered_set<const GameObject*> seen;
        std::erase_if(objects, [&seen](const GameObject* o) { return !seen.insert(o).second; });
    }
    // Keep everything alive during the callbacks.
    std::vector<std::shared_ptr<GameObject>> keep;
    std::vector<std::shared_ptr<Component>> comps;
    for (auto* o : objects) {
        keep.push_back(std::static_pointer_cast<GameObject>(o->shared_from_this()));
        for (auto& c : o->_components) comps.push_back(c);
    }
    for (auto& c : comps)
        if (c->_enabledCalled) DisableComponent(c.get());
    for (auto& c : comps) {
        if (c->_awoken) Call(c.get(), "OnDestroy", [&c] { c->OnDestroy(); });
        c->RunDestroyListeners();
    }
    for (auto& o : keep) o->RunDestroyListeners();

    // Free them from their parents or scenes (one pass per scene: a teardown frees many roots),
    // then release the hierarchy.
    std::unordered_map<Scene*, std::unordered_set<const GameObject*>> sceneRoots;
    for (auto& r : live) {
        if (Transform* parent = r->_transform ? r->_transform->_parent : nullptr) {
            parent->RemoveChild(r.get());
        } else if (r->_scene) {
            sceneRoots[r->_scene].insert(r.get());
        }
    }
    for (auto& [scene, gone] : sceneRoots)
        std::erase_if(scene->_roots, [&gone](const std::shared_ptr<GameObject>& g) { return gone.count(g.get()) != 0; });
    for (auto& c : comps) c->MarkDestroyed();
    GameObject::InvalidateHierarchyCache();
    for (auto& o : keep) {
        o->MarkDestroyed();
        o->_scene = nullptr;
        if (o->_transform) {
            o->_transform->_parent = nullptr;
            o->_transform->_children.clear();
        }
        // Keep the transform (the object's own memory refers to it); drop the rest.
        std::erase_if(o->_components, [&o](const std::shared_ptr<Component>& c) { return c.get() != o->_transform; });
    }
}

void Lifecycle::DestroyComponentNow(const std::shared_ptr<Component>& c) {
    if (c->IsDestroyed()) return;
    c->MarkDestroyRequested();
    if (c->_enabledCalled) DisableComponent(c.get());
    if (c->_awoken) Call(c.get(), "OnDestroy", [&c] { c->OnDestroy(); });
    c->RunDestroyListeners();
    c->MarkDestroyed();
    if (c->HasGameObject()) {
        auto& list = c->gameObject()._components;
        std::erase_if(list, [&c](const std::shared_ptr<Component>& x) { return x == c; });
    }
}

} // namespace Eng
