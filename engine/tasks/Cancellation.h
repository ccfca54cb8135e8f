#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace Eng {

// Ends an awaiter or a task that was cancelled. A cancelled task is not a failure.
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
};

struct CancellationState {
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::vector<std::function<void()>> callbacks;

    void Cancel();
};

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

class CancellationTokenSource {
public:
    CancellationTokenSource() : _state(std::make_shared<CancellationState>()) {}
    void Cancel() { _state->Cancel(); }
    bool IsCancellationRequested() const { return _state->cancelled.load(); }
    CancellationToken Token() const { return CancellationToken(_state); }

private:
    std::shared_ptr<CancellationState> _state;
};

} // namespace Eng
