#pragma once
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/detail/SuspendedFrames.h"

#include <algorithm>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Eng {

// Engine objects: member coroutines of these keep their object alive (see KeepAlive).
class Object;

template <class T = void>
class Task;

namespace detail {

// Reports a failure nobody observed (a task started without waiting, or dropped).
void ReportUnobservedFailure(std::exception_ptr error);
bool IsCancellation(std::exception_ptr error);

struct TaskStateBase {
    bool done = false;
    bool observed = false;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> continuations;

    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    ~TaskStateBase() {
        if (done && error && !observed && !IsCancellation(error)) ReportUnobservedFailure(error);
    }

    bool canceled() const { return done && error && IsCancellation(error); }

    // Resumes whoever awaits, synchronously, in the order they started waiting.
    void ResumeContinuations() {
        auto conts = std::move(continuations);
        continuations.clear();
        for (auto h : conts) h.resume();
    }
    void SetException(std::exception_ptr e) {
        if (done) return;
        error = std::move(e);
        done = true;
        ResumeContinuations();
    }
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
    bool SetValue(T v) {
        if (done) return false;
        value.emplace(std::move(v));
        done = true;
        ResumeContinuations();
        return true;
    }
    T TakeResult() {
        observed = true;
        if (error) std::rethrow_exception(error);
        return *value;
    }
};

template <>
struct TaskState<void> : TaskStateBase {
    bool SetValue() {
        if (done) return false;
        done = true;
        ResumeContinuations();
        return true;
    }
    void TakeResult() {
        observed = true;
        if (error) std::rethrow_exception(error);
    }
};

// Keeps the object of a member coroutine alive until the coroutine ends: the first parameter of
// a coroutine is its object when the coroutine is a member function.
struct KeepAlive {
    std::shared_ptr<const void> object;
    template <class First, class... Rest>
    void Take(First& first, Rest&...) {
        using F = std::remove_cvref_t<First>;
        using Shared = std::enable_shared_from_this<Object>;
        if constexpr (std::is_base_of_v<Shared, F>) {
            object = static_cast<const Shared&>(first).weak_from_this().lock();
        } else if constexpr (std::is_pointer_v<F>) {
            using Pointee = std::remove_cv_t<std::remove_pointer_t<F>>;
            if constexpr (std::is_base_of_v<Shared, Pointee>) {
                if (first) object = static_cast<const Shared*>(first)->weak_from_this().lock();
            }
        }
    }
    void Take() {}
};

template <class T>
struct Promise;

template <class T>
struct PromiseBase : SuspendedFrame {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    KeepAlive keepAlive;

    PromiseBase() { Link(&DestroyFrame); }
    template <class... Args>
    explicit PromiseBase(Args&... args) {
        keepAlive.Take(args...);
        Link(&DestroyFrame);
    }
    ~PromiseBase() { Unlink(); }
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    static void DestroyFrame(SuspendedFrame* frame) {
        auto& promise = static_cast<Promise<T>&>(static_cast<PromiseBase&>(*frame));
        std::coroutine_handle<Promise<T>>::from_promise(promise).destroy();
    }

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            // Free the frame first, then wake the awaiters; the state outlives the frame.
            std::shared_ptr<TaskState<T>> st = h.promise().state;
            auto keep = std::move(h.promise().keepAlive.object);
            h.destroy();
            st->done = true;
            auto conts = std::move(st->continuations);
            st->continuations.clear();
            if (conts.empty()) return std::noop_coroutine();
            // In the order they started waiting; the last one by transfer.
            for (size_t i = 0; i + 1 < conts.size(); ++i) conts[i].resume();
            return conts.back();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { state->error = std::current_exception(); }
};

template <class T>
struct Promise : PromiseBase<T> {
    using PromiseBase<T>::PromiseBase;
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& v) {
        this->state->value.emplace(std::forward<U>(v));
    }
};

template <>
struct Promise<void> : PromiseBase<void> {
    using PromiseBase<void>::PromiseBase;
    Task<void> get_return_object();
    void return_void() noexcept {}
};

} // namespace detail

// An eager awaitable task: a coroutine returning Task runs synchronously up to its first
// suspension. Awaiting a finished task continues at once. A failure nobody observes (the task
// was started without waiting, see Forget) is written to the error log; cancellation is not a
// failure.
template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using State = detail::TaskState<T>;

    Task() = default;
    explicit Task(std::shared_ptr<State> state) : _state(std::move(state)) {}

    bool IsValid() const { return _state != nullptr; }
    bool IsCompleted() const { return !_state || _state->done; }
    bool IsFaulted() const { return _state && _state->done && _state->error && !_state->canceled(); }
    bool IsCanceled() const { return _state && _state->canceled(); }
    bool IsCompletedSuccessfully() const { return _state && _state->done && !_state->error; }

    // Starts without waiting: a failure goes to the unobserved-failure report.
    void Forget() { _state.reset(); }

    // The result of a finished task (rethrows its failure). For tests and synchronous callers.
    decltype(auto) GetResult() const {
        if (!_state) {
            if constexpr (std::is_void_v<T>) return;
            else throw std::logic_error("Task has no state");
        } else {
            if (!_state->done) throw std::logic_error("Task has not completed");
            return _state->TakeResult();
        }
    }

    struct Awaiter {
        std::shared_ptr<State> state;
        std::coroutine_handle<> waiting;

        Awaiter(std::shared_ptr<State> s) : state(std::move(s)) {}
        Awaiter(const Awaiter& o) : state(o.state) {}
        Awaiter& operator=(const Awaiter&) = delete;
        // A waiting routine destroyed while it waits (engine teardown) is never resumed later.
        ~Awaiter() {
            if (!waiting || !state || state->done) return;
            auto& c = state->continuations;
            c.erase(std::remove(c.begin(), c.end(), waiting), c.end());
        }
        bool await_ready() const noexcept { return !state || state->done; }
        void await_suspend(std::coroutine_handle<> h) {
            waiting = h;
            state->continuations.push_back(h);
        }
        decltype(auto) await_resume() {
            if constexpr (std::is_void_v<T>) {
                if (state) state->TakeResult();
            } else {
                return state->TakeResult();
            }
        }
    };
    Awaiter operator co_await() const noexcept { return Awaiter(_state); }

    const std::shared_ptr<State>& state() const { return _state; }

    // A task that has already finished.
    static Task FromResult()
        requires std::is_void_v<T>
    {
        auto s = std::make_shared<State>();
        s->done = true;
        return Task(s);
    }
    template <class U = T>
        requires(!std::is_void_v<T>)
    static Task FromResult(U&& v) {
        auto s = std::make_shared<State>();
        s->value.emplace(std::forward<U>(v));
        s->done = true;
        return Task(s);
    }
    static Task FromException(std::exception_ptr e) {
        auto s = std::make_shared<State>();
        s->error = std::move(e);
        s->done = true;
        return Task(s);
    }

private:
    std::shared_ptr<State> _state;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() {
    return Task<T>(this->state);
}
inline Task<void> Promise<void>::get_return_object() { return Task<void>(this->state); }
} // namespace detail

} // namespace Eng

#include "engine/tasks/CompletionSource.h"
