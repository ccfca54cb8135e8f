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
        uint32_t gen = 0;
        bool Valid() const { return component->_inActiveList && component->_activeGen == gen; }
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

    // Components that get the per-frame walks, sorted by (execution order, creation order).
    std::vector<ActiveEntry> active;
    std::vector<ActiveEntry> pendingActive;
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
    void PrepareWalk();
};

Engine::State& CurrentState();
bool HasEngine();

} // namespace Eng
