#pragma once
#include "src/core/message/IDisposable.h"
#include "src/core/message/Subscription.h"

#include "engine/log/Log.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace MorvaMessage {

template <class T>
class IPublisher {
public:
    virtual ~IPublisher() = default;
    // Hands `data` to every current handler; true when at least one ran to completion.
    virtual bool Publish(const T& data) = 0;
};

template <class T>
class ISubscriber {
public:
    virtual ~ISubscriber() = default;
    virtual std::shared_ptr<IDisposable> Subscribe(Handler<T> callback) = 0;
    virtual void Unsubscribe(const Handler<T>& callback) = 0;
};

// The handlers of one payload type. Always owned by a std::shared_ptr (the bus makes them);
// the handles it gives out refer back to it weakly.
template <class T>
class Broker : public IPublisher<T>, public ISubscriber<T>, public std::enable_shared_from_this<Broker<T>> {
public:
    Broker() = default;
    Broker(const Broker&) = delete;
    Broker& operator=(const Broker&) = delete;

    // The handlers in subscription-set order, shared by every publish until the set changes.
    using Snapshot = std::vector<Handler<T>>;

    // Works on a snapshot of the handler set, taken under the set's lock; the handlers run
    // with no lock held, so they may subscribe, unsubscribe and publish themselves.
    // A handler that throws is reported and removed for good; the others still run. A handler
    // whose receiver is gone is skipped and removed.
    bool Publish(const T& data) override {
        // Keeps this broker alive while a handler drops it from the bus.
        auto keepAlive = this->weak_from_this().lock();
        std::shared_ptr<const Snapshot> snapshot = CurrentSnapshot();
        return Run(*snapshot, data);
    }

    // The handler set as it is now; the same list is handed out until the set changes, so a
    // publish copies nothing.
    std::shared_ptr<const Snapshot> CurrentSnapshot() {
        std::lock_guard lock(_mutex);
        if (!_snapshot) _snapshot = std::make_shared<const Snapshot>(_subscribers.begin(), _subscribers.end());
        return _snapshot;
    }

    // Hands `data` to each handler of `snapshot` (taken from this broker); true when at least
    // one ran to completion.
    bool Run(const Snapshot& snapshot, const T& data) {
        bool result = false;
        for (const auto& handler : snapshot) {
            // A receiver (or a plain receiver's owner) that is gone: never called again.
            if (!handler.HasLiveTarget()) {
                Unsubscribe(handler);
                continue;
            }
            try {
                handler(data);
                result = true;
            } catch (const std::exception& e) {
                DropFailed(handler, e.what());
            } catch (...) {
                DropFailed(handler, "unknown exception");
            }
        }
        return result;
    }

    // Bumped whenever the handler set of any broker of T changes, so a publisher's cached
    // snapshot knows it is stale.
    static uint64_t Generation() { return s_generation.load(std::memory_order_acquire); }
    // Marks every cached snapshot of T stale (also when the bus swaps T's broker).
    static void BumpGeneration() { s_generation.fetch_add(1, std::memory_order_acq_rel); }

    // Adds `callback` unless an equal handler is already in; every call returns its own handle.
    std::shared_ptr<IDisposable> Subscribe(Handler<T> callback) override {
        if (!callback) throw std::invalid_argument("callback: an empty handler cannot be subscribed");
        std::weak_ptr<Broker> self = this->weak_from_this();
        if (self.expired()) throw std::logic_error("A Broker must be owned by a std::shared_ptr");
        {
            std::lock_guard lock(_mutex);
            if (_subscribers.insert(callback).second) Changed();
        }
        return std::make_shared<Subscription<T>>(std::move(callback), [self](const Handler<T>& h) {
            if (auto broker = self.lock()) broker->Unsubscribe(h);
        });
    }

    // Removes the handler equal to `callback`, if any; an empty callback does nothing.
    void Unsubscribe(const Handler<T>& callback) override {
        if (!callback) return;
        std::lock_guard lock(_mutex);
        if (_subscribers.erase(callback) != 0) Changed();
    }

    int32_t SubscriberCount() const {
        std::lock_guard lock(_mutex);
        return static_cast<int32_t>(_subscribers.size());
    }

private:
    // A handler removed here stays out until it subscribes anew, so a single failure silences
    // it for the rest of the run.
    void DropFailed(const Handler<T>& handler, const std::string& message) {
        {
            std::lock_guard lock(_mutex);
            if (_subscribers.erase(handler) != 0) Changed();
        }
        Eng::Log::Error("Error in subscriber callback: " + message);
    }

    // Called under _mutex after the set changed.
    void Changed() {
        _snapshot.reset();
        BumpGeneration();
    }

    mutable std::mutex _mutex;
    std::unordered_set<Handler<T>, typename Handler<T>::Hasher> _subscribers;
    std::shared_ptr<const Snapshot> _snapshot; // null until a publish needs it after a change
    static inline std::atomic<uint64_t> s_generation{0};
};

} // namespace MorvaMessage
