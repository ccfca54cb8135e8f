#pragma once
// Internal: every coroutine frame of a Task that has not finished yet, so that routines still
// parked when the engine goes away can be destroyed with it.

namespace Eng::detail {

struct SuspendedFrame {
    // Registers the frame; `destroy` frees it (the promise's own coroutine handle).
    void Link(void (*destroy)(SuspendedFrame*));
    // Called by the promise's destructor, however the frame ends.
    void Unlink();

    SuspendedFrame* _prev = nullptr;
    SuspendedFrame* _next = nullptr;
    void (*_destroy)(SuspendedFrame*) = nullptr;
    bool _linked = false;
};

// Destroys every registered frame (engine teardown: nothing will ever resume them). Returns how
// many were destroyed.
int DestroySuspendedFrames();
// How many frames are registered (tests and diagnostics).
int SuspendedFrameCount();

} // namespace Eng::detail
