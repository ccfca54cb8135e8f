#pragma once
#include "engine/tasks/Task.h"

#include <string>

namespace Eng {

// A scene load in progress. Completes after the new scene's Awake/OnEnable.
struct SceneLoadHandle {
    std::string sceneName;
    Task<void> task;
    bool IsDone() const { return task.IsCompleted(); }
    float PercentComplete() const { return IsDone() ? 1.0f : 0.0f; }
    auto operator co_await() const noexcept { return task.operator co_await(); }
};

} // namespace Eng
