/*
 * Collects functions from any thread in a mutex-guarded queue and remembers which thread counts as
 * the main one.
 */
#include "engine/core/MainThread.h"

#include <mutex>
#include <thread>

namespace Eng::MainThread {
namespace {
std::mutex s_mutex;
std::vector<std::function<void()>> s_posts;
std::thread::id s_mainThread = std::this_thread::get_id();
} // namespace

void Post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(s_mutex);
    s_posts.push_back(std::move(fn));
}

bool IsMainThread() { return std::this_thread::get_id() == s_mainThread; }

namespace detail {
void SetMainThread() { s_mainThread = std::this_thread::get_id(); }
std::vector<std::function<void()>> TakePosts() {
    std::lock_guard lock(s_mutex);
    std::vector<std::function<void()>> out;
    // The swap empties the queue under the lock, so the caller runs the batch unlocked and a
    // running function may itself call Post.
    out.swap(s_posts);
    return out;
}
} // namespace detail
} // namespace Eng::MainThread
