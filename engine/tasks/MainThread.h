#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace Eng::MainThread {

// Queues `fn` to run on the main thread in the next task pass of the frame loop.
// Safe to call from any thread; posts run in the order they were made, interleaved with the
// frame waits by the order of registration.
void Post(std::function<void()> fn);

// True on the thread that runs the frame loop.
bool IsMainThread();

namespace detail {
// A queued post with its place in the order of registration.
struct QueuedPost {
    uint64_t sequence = 0;
    std::function<void()> fn;
};

// Marks the calling thread as the main thread (the engine does this when it starts).
void SetMainThread();
// The next number of the order shared by posts and frame waits (thread-safe).
uint64_t NextSequence();
// Takes every queued post, in the order they were made (the task pass runs them).
std::vector<QueuedPost> TakePosts();
// Whether a post is queued, without taking the lock (a post racing with this shows up in the
// next check).
bool HasPosts();
} // namespace detail

} // namespace Eng::MainThread
