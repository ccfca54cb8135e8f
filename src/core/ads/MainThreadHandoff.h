#pragma once
// The ad network and consent SDKs answer on their own threads. Every answer goes through here
// and reaches game code on the main thread (in the next task pass of the frame loop), and only
// while the object that asked still exists.
#include "engine/tasks/MainThread.h"

#include <functional>
#include <memory>
#include <utility>

namespace MorvaGames::IAA::Admob {

// Owned by an object that receives SDK answers; the answers it hands over are dropped once the
// owner is gone. Create, use and destroy the owner on the main thread.
class CallbackLifetime {
public:
    CallbackLifetime() : _token(std::make_shared<char>()) {}
    CallbackLifetime(const CallbackLifetime&) = delete;
    CallbackLifetime& operator=(const CallbackLifetime&) = delete;

    std::weak_ptr<void> Token() const { return _token; }

private:
    std::shared_ptr<char> _token;
};

// Wraps `fn` so that calling the wrapper on any thread runs `fn` with the same arguments on the
// main thread, unless `lifetime` has expired by then. The arguments are copied.
template <class... A, class F>
std::function<void(A...)> OnMainThread(std::weak_ptr<void> lifetime, F fn) {
    return [lifetime = std::move(lifetime), fn = std::move(fn)](A... args) {
        Eng::MainThread::Post([lifetime, fn, args...]() mutable {
            if (lifetime.expired()) return;
            fn(std::move(args)...);
        });
    };
}

} // namespace MorvaGames::IAA::Admob
