/*
 * Keeps an intrusive doubly linked list of unfinished coroutine frames under one mutex. Link
 * pushes at the head, Unlink takes a frame out from any place, and DestroySuspendedFrames empties
 * the list from its head.
 */
#include "engine/tasks/detail/SuspendedFrames.h"

#include <mutex>

namespace Eng::detail {
namespace {
std::mutex s_mutex;
SuspendedFrame* s_head = nullptr;
int s_count = 0;
} // namespace

void SuspendedFrame::Link(void (*destroy)(SuspendedFrame*)) {
    std::lock_guard lock(s_mutex);
    _destroy = destroy;
    _prev = nullptr;
    _next = s_head;
    if (s_head) s_head->_prev = this;
    s_head = this;
    _linked = true;
    ++s_count;
}

void SuspendedFrame::Unlink() {
    std::lock_guard lock(s_mutex);
    // A second call, or one on a frame never linked, changes nothing, so s_count stays right.
    if (!_linked) return;
    if (_prev) _prev->_next = _next;
    else s_head = _next;
    if (_next) _next->_prev = _prev;
    _prev = _next = nullptr;
    _linked = false;
    --s_count;
}

int DestroySuspendedFrames() {
    int destroyed = 0;
    for (;;) {
        SuspendedFrame* frame = nullptr;
        {
            // The lock is dropped before _destroy runs: that call reaches Unlink, which takes this
            // same non-recursive mutex and would deadlock.
            std::lock_guard lock(s_mutex);
            frame = s_head;
        }
        if (!frame) break;
        // Destroying the frame runs the promise's destructor, which unlinks it.
        frame->_destroy(frame);
        ++destroyed;
    }
    return destroyed;
}

int SuspendedFrameCount() {
    std::lock_guard lock(s_mutex);
    return s_count;
}

} // namespace Eng::detail
