/*
 * Completes a Task by hand instead of from a coroutine: the source and its tasks share one
 * TaskState, which the first successful TrySet call finishes.
 */
#pragma once
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace Eng {

// A one-shot answer that someone awaits; the first answer wins. TrySetResult resumes the
// awaiter synchronously.
template <class T = void>
class CompletionSource {
public:
    CompletionSource() : _state(std::make_shared<detail::TaskState<T>>()) {}

    Task<T> GetTask() const { return Task<T>(_state); }
    Task<T> task() const { return GetTask(); }
    bool IsCompleted() const { return _state->done; }

    template <class... U>
    bool TrySetResult(U&&... v) {
        if (_state->done) return false;
        // Resuming an awaiter may destroy this source, so a local reference holds the state until
        // SetValue returns.
        auto keep = _state;
        if constexpr (std::is_void_v<T>) keep->SetValue();
        else keep->SetValue(std::forward<U>(v)...);
        return true;
    }
    bool TrySetException(std::exception_ptr e) {
        if (_state->done) return false;
        auto keep = _state;
        keep->SetException(std::move(e));
        return true;
    }
    // Cancellation travels as an exception of this type, which the state recognises and leaves out
    // of the unobserved-failure report.
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceledException())); }

private:
    std::shared_ptr<detail::TaskState<T>> _state;
};

} // namespace Eng
