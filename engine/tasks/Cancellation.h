#pragma once
#include "engine/tasks/OperationCanceledException.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Eng {

// Shared by a token source and its tokens: the flag and the callbacks to run when it is set.
struct CancellationState {
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::vector<std::function<void()>> callbacks;

    void Cancel();
};

// Tells a routine or an awaiter that its work is no longer wanted; an empty token never is.
class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<CancellationState> state) : _state(std::move(state)) {}

    static CancellationToken None() { return {}; }
    bool CanBeCanceled() const { return _state != nullptr; }
    bool IsCancellationRequested() const { return _state && _state->cancelled.load(); }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw OperationCanceledException();
    }
    // Runs `fn` when the token is cancelled (at once when it already is).
    void Register(std::function<void()> fn) const;

private:
    std::shared_ptr<CancellationState> _state;
};

} // namespace Eng

#include "engine/tasks/CancellationTokenSource.h"
