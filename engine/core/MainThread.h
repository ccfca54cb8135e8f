#pragma once
#include <functional>
#include <vector>

namespace Eng::MainThread {

// Queues `fn` to run on the main thread in the next task pass of the frame loop.
// Safe to call from any thread; posts run in the order they were made.
void Post(std::function<void()> fn);

// True on the thread that runs the frame loop.
bool IsMainThread();

namespace detail {
// Marks the calling thread as the main thread (the engine does this when it starts).
void SetMainThread();
// Takes every queued post (the task pass runs them).
std::vector<std::function<void()>> TakePosts();
} // namespace detail

} // namespace Eng::MainThread
