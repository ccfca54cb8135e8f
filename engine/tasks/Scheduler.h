#pragma once
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Eng {

// Resumes due continuations and main-thread posts in the task pass of each frame, in the order
// they were registered. What is registered during a pass is first looked at in the next frame.
class Scheduler {
public:
    enum class Kind { Frames, Delay, WaitUntil };

    struct Entry {
        Kind kind = Kind::Frames;
        uint64_t sequence = 0;    // place in the order shared with main-thread posts
        int64_t registeredFrame = 0;
        int64_t dueFrame = 0;     // Frames
        double remaining = 0;     // Delay, seconds
        bool unscaled = false;    // Delay
        std::function<bool()> predicate;  // WaitUntil
        std::function<void()> action;     // Post
        CancellationToken token;
        std::shared_ptr<detail::TaskState<void>> state;
        bool finished = false;
    };

    // The scheduler made last is the current one (the engine's); the awaiters below use it.
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    static Scheduler& Current();
    static bool HasCurrent();
    // Counts the schedulers made in this process; work handed back from other threads checks it
    // so that an answer meant for one that is gone never reaches the next one.
    static uint64_t Generation();

    // Where registrations read the frame being run (the engine's frame counter).
    void SetFrameSource(int64_t (*source)()) { _frameSource = source; }

    Task<void> AddFrames(int frames, CancellationToken token);
    Task<void> AddDelay(double seconds, bool unscaled, CancellationToken token);
    Task<void> AddWaitUntil(std::function<bool()> predicate, CancellationToken token);
    // Thread-safe: runs `fn` on the main thread in the next task pass.
    void Post(std::function<void()> fn);

    // One task pass: `frame` is the frame being run, deltas are this frame's.
    void RunPass(int64_t frame, double deltaTime, double unscaledDeltaTime);

    // Drops every waiting entry without resuming it (engine teardown).
    void Clear();
    size_t PendingCount() const { return _entries.size(); }

private:
    std::shared_ptr<Entry> NewEntry(Kind kind, CancellationToken token);
    int64_t Frame() const { return _frameSource ? _frameSource() : _currentFrame; }

    std::vector<std::shared_ptr<Entry>> _entries;
    int64_t (*_frameSource)() = nullptr;
    int64_t _currentFrame = 0;
    bool _inPass = false;
};

// Awaiters of the frame loop. Each returns a task that completes in a later task pass.
namespace Tasks {
// Resumes in the next frame's task pass.
Task<void> NextFrame(CancellationToken token = {});
// Resumes `frames` frames later (at least one).
Task<void> DelayFrame(int frames, CancellationToken token = {});
// Resumes once the summed deltas of the passes after this one reach `milliseconds`.
Task<void> Delay(int milliseconds, bool ignoreTimeScale = false, CancellationToken token = {});
Task<void> DelaySeconds(float seconds, bool ignoreTimeScale = false, CancellationToken token = {});
// Checked once per task pass, first in the next one.
Task<void> WaitUntil(std::function<bool()> predicate, CancellationToken token = {});
Task<void> WaitWhile(std::function<bool()> predicate, CancellationToken token = {});
// Runs `fn` on a worker thread; the task resumes on the main thread in a task pass.
template <class F>
auto RunOnThreadPool(F fn) -> Task<std::invoke_result_t<F>>;
// Completes when every task has completed (rethrows the first failure).
Task<void> WhenAll(std::vector<Task<void>> tasks);
// Runs on the main thread in the next task pass (thread-safe).
void Post(std::function<void()> fn);
} // namespace Tasks

namespace detail {
void RunOnWorker(std::function<void()> work);
inline uint64_t CurrentEngineGeneration() { return Scheduler::Generation(); }
}

template <class F>
auto Tasks::RunOnThreadPool(F fn) -> Task<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    auto state = std::make_shared<detail::TaskState<R>>();
    // The answer is dropped if the engine that asked is gone by the time it arrives.
    const uint64_t generation = detail::CurrentEngineGeneration();
    detail::RunOnWorker([state, generation, fn = std::move(fn)]() mutable {
        try {
            if constexpr (std::is_void_v<R>) {
                fn();
                Tasks::Post([state, generation] {
                    if (generation == detail::CurrentEngineGeneration()) state->SetValue();
                });
            } else {
                auto result = std::make_shared<R>(fn());
                Tasks::Post([state, result, generation] {
                    if (generation == detail::CurrentEngineGeneration()) state->SetValue(std::move(*result));
                });
            }
        } catch (...) {
            auto error = std::current_exception();
            Tasks::Post([state, error, generation] {
                if (generation == detail::CurrentEngineGeneration()) state->SetException(error);
            });
        }
    });
    return Task<R>(state);
}

} // namespace Eng
