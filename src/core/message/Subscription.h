#pragma once
#include "src/core/message/IDisposable.h"

#include "engine/core/Delegate.h"

#include <atomic>
#include <functional>
#include <utility>

namespace MorvaMessage {

// A bus handler: takes one payload record by value. Two handlers built from the same receiver
// and method compare equal; a lambda is equal only to copies of itself.
template <class T>
using Handler = Eng::Delegate<void(T)>;

// The handle of one bus subscription. Disposing it takes its handler out of the broker that
// made it (and only that broker); disposing it again does nothing.
template <class T>
class Subscription final : public IDisposable {
public:
    using UnsubscribeFn = std::function<void(const Handler<T>&)>;

    Subscription(Handler<T> callback, UnsubscribeFn unsubscribe)
        : _callback(std::move(callback)), _unsubscribe(std::move(unsubscribe)) {}

    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void Dispose() override {
        // Claimed first, so two threads disposing at once unsubscribe once.
        if (_isDisposed.exchange(true, std::memory_order_acq_rel)) return;
        if (_unsubscribe) _unsubscribe(_callback);
    }

    bool IsDisposed() const { return _isDisposed.load(std::memory_order_acquire); }
    const Handler<T>& callback() const { return _callback; }

private:
    Handler<T> _callback;
    UnsubscribeFn _unsubscribe;
    std::atomic<bool> _isDisposed{false};
};

} // namespace MorvaMessage
