/*
 * Cancel and Register decide under one mutex, so a callback is either stored for Cancel to run or
 * run at once by Register.
 */
#include "engine/tasks/Cancellation.h"

#include "engine/log/Log.h"

namespace Eng {

void CancellationState::Cancel() {
    std::vector<std::function<void()>> toRun;
    {
        std::lock_guard lock(mutex);
        if (cancelled.exchange(true)) return;
        toRun.swap(callbacks);
    }
    // Run after the lock is released, so a callback may itself call Register or Cancel on this
    // state.
    for (auto& fn : toRun) {
        try {
            fn();
        } catch (...) {
            Log::Exception(std::current_exception(), "Cancellation callback");
        }
    }
}

void CancellationToken::Register(std::function<void()> fn) const {
    if (!_state || !fn) return;
    {
        std::lock_guard lock(_state->mutex);
        if (!_state->cancelled.load()) {
            _state->callbacks.push_back(std::move(fn));
            return;
        }
    }
    fn();
}

} // namespace Eng
