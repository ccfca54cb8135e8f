/*
 * Runs the frame loop's waits and the worker pool behind the thread-pool tasks. Each Add function
 * stores an entry and returns a task sharing its state; RunPass later completes that state, which
 * resumes the awaiting coroutine inside the pass. Entries and main-thread posts draw numbers from
 * one counter, and the pass uses these to interleave them. The entry list has no lock, so waits
 * must be added on the thread that runs the passes; other threads come in through Post.
 */
#include "engine/tasks/Scheduler.h"

#include "engine/log/Log.h"
#include "engine/tasks/MainThread.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <thread>

namespace Eng {

namespace detail {

// The type inside an exception_ptr can only be tested by rethrowing it. Null counts as no
// cancellation.
bool IsCancellation(std::exception_ptr error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

void ReportUnobservedFailure(std::exception_ptr error) {
    Log::Exception(error, "Unobserved task failure");
}

namespace {
// A small pool of worker threads shared by the process.
class WorkerPool {
public:
    WorkerPool() {
        // Between 2 and 4 threads: 16 cores give 4, and a count of 0, meaning unknown, gives 2.
        unsigned n = std::max(2u, std::min(4u, std::thread::hardware_concurrency()));
        for (unsigned i = 0; i < n; ++i) _threads.emplace_back([this] { Run(); });
    }
    ~WorkerPool() {
        {
            std::lock_guard lock(_mutex);
            // Set under the lock, so a worker cannot miss the wake-up between testing the
            // condition and going to sleep.
            _stop = true;
        }
        _cv.notify_all();
        for (auto& t : _threads) t.join();
    }
    void Push(std::function<void()> fn) {
        {
            std::lock_guard lock(_mutex);
            _queue.push_back(std::move(fn));
        }
        _cv.notify_one();
    }

private:
    void Run() {
        for (;;) {
            std::function<void()> fn;
            {
                std::unique_lock lock(_mutex);
                _cv.wait(lock, [this] { return _stop || !_queue.empty(); });
                // Reached only when stopping. Work still queued is run first, so the destructor's
                // join waits for it.
                if (_queue.empty()) return;
                fn = std::move(_queue.front());
                _queue.pop_front();
            }
            // An exception leaving a thread's function would end the process.
            try {
                fn();
            } catch (...) {
                Log::Exception(std::current_exception(), "Worker");
            }
        }
    }
    std::mutex _mutex;
    std::condition_variable _cv;
    std::deque<std::function<void()>> _queue;
    bool _stop = false;
    std::vector<std::thread> _threads;
};
} // namespace

void RunOnWorker(std::function<void()> work) {
    // The threads start with the first piece of work.
    static WorkerPool pool;
    pool.Push(std::move(work));
}

} // namespace detail

namespace {
Scheduler* s_current = nullptr;
std::atomic<uint64_t> s_generation{0};
} // namespace

Scheduler::Scheduler() {
    s_current = this;
    ++s_generation;
}

Scheduler::~Scheduler() {
    // A newer scheduler may have taken over already; destroying the older one must not clear it.
    if (s_current == this) s_current = nullptr;
}

Scheduler& Scheduler::Current() {
    if (!s_current) throw std::logic_error("No engine is running");
    return *s_current;
}

bool Scheduler::HasCurrent() { return s_current != nullptr; }

uint64_t Scheduler::Generation() { return s_generation.load(); }

std::shared_ptr<Scheduler::Entry> Scheduler::NewEntry(Kind kind, CancellationToken token) {
    auto e = std::make_shared<Entry>();
    e->kind = kind;
    e->sequence = MainThread::detail::NextSequence();
    e->registeredFrame = Frame();
    e->token = std::move(token);
    e->state = std::make_shared<detail::TaskState<void>>();
    _entries.push_back(e);
    return e;
}

Task<void> Scheduler::AddFrames(int frames, CancellationToken token) {
    auto e = NewEntry(Kind::Frames, std::move(token));
    // Registered in frame 10, 3 frames are due in frame 13; 0 or a negative count is due in frame
    // 11.
    e->dueFrame = e->registeredFrame + std::max(1, frames);
    return Task<void>(e->state);
}

Task<void> Scheduler::AddDelay(double seconds, bool unscaled, CancellationToken token) {
    auto e = NewEntry(Kind::Delay, std::move(token));
    // Counted down by RunPass: 0.05 s with deltas of 0.02 s ends in the third pass. Zero or less
    // ends in the first pass that looks at it.
    e->remaining = seconds;
    e->unscaled = unscaled;
    return Task<void>(e->state);
}

Task<void> Scheduler::AddWaitUntil(std::function<bool()> predicate, CancellationToken token) {
    auto e = NewEntry(Kind::WaitUntil, std::move(token));
    e->predicate = std::move(predicate);
    return Task<void>(e->state);
}

void Scheduler::Post(std::function<void()> fn) { MainThread::Post(std::move(fn)); }

void Scheduler::RunPass(int64_t frame, double deltaTime, double unscaledDeltaTime) {
    _currentFrame = frame;
    _inPass = true;

    // Main-thread posts present when the pass begins, merged with the waits by registration.
    auto posts = MainThread::detail::TakePosts();
    size_t nextPost = 0;
    // `nextPost` carries over between calls, so each post runs once. With posts 3 and 8 and a due
    // wait 5, the order is 3, 5, 8.
    auto runPostsBefore = [&posts, &nextPost](uint64_t sequence) {
        for (; nextPost < posts.size() && posts[nextPost].sequence < sequence; ++nextPost) {
            try {
                posts[nextPost].fn();
            } catch (...) {
                Log::Exception(std::current_exception(), "Main-thread post");
            }
        }
    };

    // Resumed code may add entries. The fixed count leaves them for a later pass, and indexing
    // stays valid when the vector reallocates.
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        auto e = _entries[i]; // keep alive while it resumes
        // A wait registered earlier in this same frame is skipped too, so it never ends in the
        // frame that made it.
        if (e->finished || e->registeredFrame >= frame) continue;
        bool due = false;
        std::exception_ptr error;
        // Tested before the wait itself, so a cancelled wait throws even if it would have been due
        // now. Cancelling takes effect here, not at the moment of the request.
        if (e->token.IsCancellationRequested()) {
            error = std::make_exception_ptr(OperationCanceledException());
            due = true;
        } else {
            switch (e->kind) {
            case Kind::Frames: due = frame >= e->dueFrame; break;
            case Kind::Delay:
                e->remaining -= e->unscaled ? unscaledDeltaTime : deltaTime;
                due = e->remaining <= 1e-6; // tolerate float rounding of the deltas
                break;
            case Kind::WaitUntil:
                runPostsBefore(e->sequence); // a predicate sees what earlier posts did
                try {
                    due = e->predicate();
                } catch (...) {
                    error = std::current_exception();
                    due = true;
                }
                break;
            }
        }
        if (!due) continue;
        runPostsBefore(e->sequence);
        e->finished = true;
        // Frees what the predicate captured before the awaiter resumes.
        e->predicate = nullptr;
        // Completing the state runs the awaiters synchronously, up to their next suspension or
        // end.
        auto state = std::move(e->state);
        if (error) state->SetException(error);
        else state->SetValue();
    }
    // Runs the posts left over. Those made during this pass are in the next batch, not in `posts`.
    runPostsBefore(UINT64_MAX);
    // Removal waits until the loop is over, since erasing earlier would shift the indexes.
    std::erase_if(_entries, [](const std::shared_ptr<Entry>& e) { return e->finished; });
    _inPass = false;
}

void Scheduler::Clear() {
    _entries.clear();
}

namespace Tasks {

Task<void> NextFrame(CancellationToken token) { return Scheduler::Current().AddFrames(1, std::move(token)); }

Task<void> DelayFrame(int frames, CancellationToken token) {
    return Scheduler::Current().AddFrames(frames, std::move(token));
}

Task<void> Delay(int milliseconds, bool ignoreTimeScale, CancellationToken token) {
    // Dividing by a double keeps the fraction: 1500 ms is 1.5 s.
    return Scheduler::Current().AddDelay(milliseconds / 1000.0, ignoreTimeScale, std::move(token));
}

Task<void> DelaySeconds(float seconds, bool ignoreTimeScale, CancellationToken token) {
    return Scheduler::Current().AddDelay(seconds, ignoreTimeScale, std::move(token));
}

Task<void> WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    return Scheduler::Current().AddWaitUntil(std::move(predicate), std::move(token));
}

Task<void> WaitWhile(std::function<bool()> predicate, CancellationToken token) {
    return WaitUntil([p = std::move(predicate)] { return !p(); }, std::move(token));
}

// Tasks start eagerly, so awaiting them in turn still lets them overlap. A failure does not stop
// the loop; the one rethrown is the first in list order, not in time, and a cancellation counts as
// one.
Task<void> WhenAll(std::vector<Task<void>> tasks) {
    std::exception_ptr first;
    for (auto& t : tasks) {
        try {
            co_await t;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

void Post(std::function<void()> fn) { MainThread::Post(std::move(fn)); }

} // namespace Tasks
} // namespace Eng
