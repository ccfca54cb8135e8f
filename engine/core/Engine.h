#pragma once
#include "engine/core/Component.h"
#include "engine/core/EngineConfig.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tasks/Scheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Eng {

// The frame loop and the registries of live components. One engine is current at a time;
// tests make their own and step it frame by frame with Step(dt).
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();
    // Counts the engines made in this process; work handed back from other threads checks it so
    // that an answer meant for an engine that is gone never reaches the next one.
    static uint64_t Generation();

    // Runs one frame with the given unscaled delta (seconds), in the documented order:
    // clocks, input, Start, fixed steps, tasks, UI events, Start + Update, tweens, LateUpdate,
    // deferred destroys, render.
    void Step(float dt);
    // Runs `frames` frames of `dt`.
    void StepFrames(int frames, float dt = 1.0f / 60.0f);

    Scheduler& scheduler() { return _scheduler; }

    // Module hooks, set by the engine's subsystems (physics, input, UI, tweens, renderer).
    struct Hooks {
        std::function<void()> pumpInput;
        std::function<void(float)> physicsStep; // after FixedUpdate, per fixed step
        std::function<void()> uiEvents;
        std::function<void(float)> tweens;
        std::function<void()> render;
        std::function<void()> endOfFrame;
    };
    Hooks& hooks() { return _hooks; }

    // Subsystem instances owned by the engine, by type (physics world, tween manager, ...).
    template <class T>
    T& Service();

    // Application pause and quit: OnApplicationPause on every enabled component.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return _paused; }
    // Quitting: raises pause(true) and runs the quit listeners (pending writes are finished).
    void Quit();
    void AddQuitListener(std::function<void()> fn) { _quitListeners.push_back(std::move(fn)); }
    // Engine services that react to pause (settings saves) listen here; components get
    // OnApplicationPause.
    void AddPauseListener(std::function<void(bool)> fn) { _pauseListeners.push_back(std::move(fn)); }
    bool quitRequested() const { return _quitRequested; }
    void RequestQuit() { _quitRequested = true; }

    int targetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    int vSyncCount() const { return _vSyncCount; }
    void SetVSyncCount(int n) { _vSyncCount = n; }
    bool headless() const { return _config.headless; }

    // Runs the deferred destroys now (the frame loop does this in its destroy phase).
    void FlushDestroys();

    // Finds an enabled component of type T on an active object in the loaded scenes.
    template <class T>
    static T* FindAnyObjectByType();
    template <class T>
    static std::vector<T*> FindObjectsByType();

    // A callback run once after the first scene of the run has loaded.
    static void AddStartupHook(std::function<void()> fn);

    struct State;
    State& state() { return *_state; }

private:
    friend class Time;
    friend class Lifecycle;
    friend class SceneManager;

    void RunStartPhase();
    void RunFixedSteps();
    void Walk(int which);
    std::vector<Component*> AllLiveComponents() const;

    EngineConfig _config;
    std::unique_ptr<State> _state;
    Scheduler _scheduler;
    Hooks _hooks;
    std::vector<std::pair<const void*, std::shared_ptr<void>>> _services;
    std::vector<std::function<void()>> _quitListeners;
    std::vector<std::function<void(bool)>> _pauseListeners;
    bool _paused = false;
    bool _quitRequested = false;
    int _targetFrameRate = -1;
    int _vSyncCount = 0;
};

template <class T>
T& Engine::Service() {
    static const char key = 0;
    for (auto& [k, p] : _services)
        if (k == &key) return *static_cast<T*>(p.get());
    auto p = std::make_shared<T>();
    _services.emplace_back(&key, p);
    return *p;
}

template <class T>
T* Engine::FindAnyObjectByType() {
    for (auto* c : Current().AllLiveComponents()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsByType() {
    std::vector<T*> out;
    for (auto* c : Current().AllLiveComponents()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
}

template <class T>
T* FindAnyObjectByType() {
    return Engine::FindAnyObjectByType<T>();
}

} // namespace Eng

#include "engine/core/Instantiate.h"
