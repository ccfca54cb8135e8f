#include "engine/core/Engine.h"

#include "engine/core/detail/EngineState.h"
#include "engine/core/detail/Lifecycle.h"
#include "engine/core/detail/ScratchList.h"
#include "engine/log/Log.h"
#include "engine/tasks/MainThread.h"
#include "engine/tasks/detail/SuspendedFrames.h"

#include <algorithm>

namespace Eng {
namespace {
Engine* s_current = nullptr;

std::vector<std::function<void()>>& StartupHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
} // namespace

Engine::State& CurrentState() { return Engine::Current().state(); }
bool HasEngine() { return s_current != nullptr; }

Engine::Engine(EngineConfig config) : _config(config), _state(std::make_unique<State>()) {
    s_current = this;
    MainThread::detail::SetMainThread();
    _scheduler.SetFrameSource([]() -> int64_t { return Time::frameCount(); });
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
    // Routines still parked (an alert nobody answers, a wait that can no longer end) go with
    // the engine, and the objects their frames kept alive with them.
    detail::DestroySuspendedFrames();
    for (auto& walk : _state->walks) walk = {};
    _state->startQueue.clear();
    _state->scenes.clear();
    if (s_current == this) s_current = nullptr;
}

Engine& Engine::Current() {
    if (!s_current) throw std::logic_error("No engine is running");
    return *s_current;
}

bool Engine::HasCurrent() { return s_current != nullptr; }

uint64_t Engine::Generation() { return Scheduler::Generation(); }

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
        return a->GetInstanceID() < b->GetInstanceID(); // creation order
    });
    for (auto& c : queue) {
        c->_startQueued = false;
        if (!c->IsAlive() || !c->_enabledCalled || c->_started) continue;
        c->_started = true;
        s.MarkStarted(c.get());
        Lifecycle::Call(c.get(), "Start", [&] { c->Start(); });
    }
}

void Engine::Walk(int which) {
    auto& s = *_state;
    s.PrepareWalk(which);
    auto& entries = s.walks[which].entries;
    // Only the components that override the hook are listed. The list is neither resized nor
    // moved during a walk (components enabled meanwhile wait in its pending list).
    auto walk = [&entries](const char* name, auto hook) {
        State::ActiveEntry* const list = entries.data();
        const size_t n = entries.size();
        for (size_t i = 0; i < n; ++i) {
            State::ActiveEntry& e = list[i];
            // Left the walk (disabled, destroyed or destroy requested) or not started yet.
            if (!e.Due()) continue;
            Component* c = e.component;
            Lifecycle::Call(c, name, [c, &hook] { hook(c); });
        }
    };
    switch (which) {
    case 0: walk("FixedUpdate", [](Component* c) { c->FixedUpdate(); }); break;
    case 1: walk("Update", [](Component* c) { c->Update(); }); break;
    case 2: walk("LateUpdate", [](Component* c) { c->LateUpdate(); }); break;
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
        if (!s.startQueue.empty()) RunStartPhase();
        if (!s.WalkIdle(0)) Walk(0);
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
    // Phases with nothing to do are skipped at the call (an empty frame is mostly such calls).
    // 3. Start phase
    if (!s.startQueue.empty()) RunStartPhase();
    // 4. Fixed steps
    RunFixedSteps();
    // 5. Task pass (skipped when nothing waits and nothing was posted)
    if (_scheduler.PendingCount() != 0 || MainThread::detail::HasPosts())
        _scheduler.RunPass(s.frameCount, s.deltaTime, s.unscaledDeltaTime);
    // 6. UI events
    RunHook(_hooks.uiEvents, "UI events");
    // 7. Start, then Update
    if (!s.startQueue.empty()) RunStartPhase();
    if (!s.WalkIdle(1)) Walk(1);
    // 8. Tweens
    if (_hooks.tweens) {
        try {
            _hooks.tweens(s.deltaTime);
        } catch (...) {
            Log::Exception(std::current_exception(), "Tweens");
        }
    }
    // 9. LateUpdate
    if (!s.WalkIdle(2)) Walk(2);
    // 10. Deferred destroys
    if (!s.deferredDestroy.empty()) FlushDestroys();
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
        // The queue is swapped with an empty list that keeps earlier storage, so that queueing
        // the next frame's destroys allocates nothing.
        detail::ScratchList<std::shared_ptr<Object>> taken;
        std::swap(taken.list, s.deferredDestroy);
        const auto& list = taken.list;
        detail::ScratchList<std::shared_ptr<GameObject>> objectList;
        std::vector<std::shared_ptr<GameObject>>& objects = objectList.list;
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

} // namespace Eng
