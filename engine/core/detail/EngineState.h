#pragma once
// Internal state of the engine, shared by the core's source files.
#include "engine/core/Engine.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Eng {

struct Engine::State {
    struct ActiveEntry {
        std::shared_ptr<Component> component;
        int executionOrder = 0;
        uint64_t order = 0;
        uint32_t word = 0; // the component's walk word while this entry is its current one, started
        // Still the component's entry (it did not leave the walks since it was added).
        bool Valid() const { return (component->_walkWord | Component::kWalkStarted) == word; }
        // Valid and started: the walk calls it.
        bool Due() const { return component->_walkWord == word; }
    };

    // Clocks
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float time = 0;
    float unscaledTime = 0;
    float fixedDeltaTime = 0.02f;
    float fixedTime = 0;
    float timeScale = 1;
    int frameCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
    double realtime = 0;

    // The components of one per-frame walk (FixedUpdate, Update or LateUpdate), only those whose
    // type overrides that hook, sorted by (execution order, creation order).
    struct WalkList {
        std::vector<ActiveEntry> entries;
        std::vector<ActiveEntry> pending; // enabled since the last walk: merged before the next
        std::vector<ActiveEntry> merging; // scratch for the merge, kept for its capacity
        bool stale = false;               // an entry left since the last walk
    };
    static constexpr int kWalkCount = 3;
    WalkList walks[kWalkCount];
    std::vector<std::shared_ptr<Component>> startQueue;

    // Objects whose destruction was requested this frame.
    std::vector<std::shared_ptr<Object>> deferredDestroy;

    // Scenes
    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* activeScene = nullptr;
    Scene* persistentScene = nullptr;
    Scene* buildingScene = nullptr;
    int nextSceneHandle = 1;
    bool firstSceneLoaded = false;
    bool tearingDown = false;

    uint64_t nextOrder = 1;

    void AddActive(Component* c);
    void RemoveActive(Component* c);
    // Drops the entries that left and merges the ones that joined; cheap when nothing changed.
    void PrepareWalk(int which);
};

Engine::State& CurrentState();
bool HasEngine();

} // namespace Eng
