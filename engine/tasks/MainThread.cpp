#include "engine/tasks/MainThread.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace Eng::MainThread {
namespace {
std::mutex s_mutex;
std::vector<detail::QueuedPost> s_posts;
std::atomic<uint64_t> s_sequence{0};
std::atomic<bool> s_hasPosts{false}; // s_posts is not empty; written under s_mutex
std::thread::id s_mainThread = std::this_thread::get_id();
} // namespace

void Post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(s_mutex);
    // Numbered under the lock, so the queue stays in the order of its numbers.
    s_posts.push_back({detail::NextSequence(), std::move(fn)});
    s_hasPosts.store(true, std::memory_order_release);
}

bool IsMainThread() { return std::this_thread::get_id() == s_mainThread; }

namespace detail {
void SetMainThread() { s_mainThread = std::this_thread::get_id(); }
uint64_t NextSequence() { return s_sequence.fetch_add(1, std::memory_order_relaxed) + 1; }
std::vector<QueuedPost> TakePosts() {
    std::lock_guard lock(s_mutex);
    std::vector<QueuedPost> out;
    out.swap(s_posts);
    s_hasPosts.store(false, std::memory_order_relaxed);
    return out;
}
bool HasPosts() { return s_hasPosts.load(std::memory_order_acquire); }
} // namespace detail
} // namespace Eng::MainThread
