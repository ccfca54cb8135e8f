#pragma once
#include "src/core/message/Broker.h"
#include "src/core/message/HandlerOwner.h"
#include "src/core/message/IDisposable.h"
#include "src/core/message/Subscription.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace MorvaMessage {

// The in-process message bus: one broker per payload type, for the whole run.
//
//   auto handle = MorvaPipe::Subscriber<ShotDownPayload>(this, &Foo::OnShotDown);
//   DisposableExtensions::DisposeOnDestroy(handle, *this);
//   MorvaPipe::Publish(ShotDownPayload{...});
//   MorvaPipe::Unsubscriber<ShotDownPayload>(this, &Foo::OnShotDown);
//
// Handlers run on the publishing thread, inside Publish, with no bus lock held.
class MorvaPipe {
public:
    MorvaPipe() = delete;

    // Hands `payload` to every current handler of T. False when T has no broker (nothing is
    // created then) or when no handler ran to completion.
    template <class T>
    static bool Publish(const T& payload) {
        // Each thread keeps T's broker and its handler snapshot until either changes, so a
        // publish takes no lock and copies nothing.
        PublishCache<T>& cache = Cache<T>();
        const uint64_t generation = Broker<T>::Generation();
        if (generation != cache.generation || !cache.filled) Refresh(cache, generation);
        if (!cache.broker) return false;
        // Held for the whole publish (a handler may drop the broker or change its handlers,
        // and a nested publish may refresh the cache).
        Broker<T>* broker = cache.broker.get();
        const auto* snapshot = cache.snapshot.get();
        ++cache.depth;
        struct Leave {
            PublishCache<T>& cache;
            ~Leave() {
                if (--cache.depth == 0 && !cache.retired.empty()) cache.retired.clear();
            }
        } leave{cache};
        return broker->Run(*snapshot, payload);
    }

    // Subscribes `callback` to T, making T's broker when absent. An empty callback throws
    // std::invalid_argument (the broker just made stays, empty).
    template <class T>
    static std::shared_ptr<IDisposable> Subscriber(Handler<T> callback) {
        // Under the bus lock, so Unsubscriber cannot drop the broker between look-up and add.
        std::lock_guard lock(Mutex());
        return GetOrCreateLocked<T>()->Subscribe(std::move(callback));
    }
    // Same with a method bound to its engine-object receiver: MorvaPipe::Subscriber<P>(this,
    // &Foo::OnP). A plain receiver passes its HandlerOwner as well (below).
    template <class T, class C, class B, class M>
        requires std::is_base_of_v<B, C>
    static std::shared_ptr<IDisposable> Subscriber(C* receiver, M B::*method) {
        static_assert(std::is_base_of_v<Eng::Object, C>,
                      "a plain receiver subscribes through its owner: Subscriber<T>(this, &C::On, owner)");
        return Subscriber<T>(Bind<T>(receiver, method));
    }
    // A method of a plain receiver, skipped once `owner` is gone.
    template <class T, class C, class B, class M>
        requires(std::is_base_of_v<B, C> && !std::is_base_of_v<Eng::Object, C>)
    static std::shared_ptr<IDisposable> Subscriber(C* receiver, M B::*method, const HandlerOwner& owner) {
        return Subscriber<T>(Handler<T>::Bind(static_cast<B*>(receiver), method, owner.Token()));
    }

    // Removes the handler equal to `callback` and drops T's broker once it has no handler left.
    template <class T>
    static void Unsubscriber(const Handler<T>& callback) {
        if (!callback) return;
        auto broker = GetOrCreate<T>();
        broker->Unsubscribe(callback);
        std::lock_guard lock(Mutex());
        if (broker->SubscriberCount() != 0) return;
        auto& map = PubSubs();
        auto it = map.find(Key<T>());
        if (it != map.end() && it->second == broker) {
            map.erase(it);
            Broker<T>::BumpGeneration();
        }
    }
    template <class T, class C, class B, class M>
        requires std::is_base_of_v<B, C>
    static void Unsubscriber(C* receiver, M B::*method) {
        Unsubscriber<T>(Bind<T>(receiver, method));
    }

    // T's broker, made when absent.
    template <class T>
    static std::shared_ptr<IPublisher<T>> Publisher() {
        return GetOrCreate<T>();
    }
    template <class T>
    static std::shared_ptr<ISubscriber<T>> Subscriber() {
        return GetOrCreate<T>();
    }

    // Diagnostics: whether T currently has a broker (never makes one).
    template <class T>
    static bool HasBroker() {
        return Find<T>() != nullptr;
    }

private:
    using Map = std::unordered_map<std::type_index, std::shared_ptr<void>>;
    static std::mutex& Mutex();
    static Map& PubSubs();

    // One thread's view of T's broker and handlers, valid while the generation matches.
    template <class T>
    struct PublishCache {
        uint64_t generation = 0;
        bool filled = false;
        std::shared_ptr<Broker<T>> broker;
        std::shared_ptr<const typename Broker<T>::Snapshot> snapshot;
        int depth = 0;                               // publishes of T under way on this thread
        std::vector<std::shared_ptr<const void>> retired; // replaced while a publish still walks them
    };

    template <class T>
    static PublishCache<T>& Cache() {
        static thread_local PublishCache<T> cache;
        return cache;
    }

    template <class T>
    static void Refresh(PublishCache<T>& cache, uint64_t generation) {
        if (cache.depth > 0) {
            if (cache.broker) cache.retired.push_back(cache.broker);
            if (cache.snapshot) cache.retired.push_back(cache.snapshot);
        }
        cache.broker = Find<T>();
        cache.snapshot = cache.broker ? cache.broker->CurrentSnapshot() : nullptr;
        cache.generation = generation;
        cache.filled = true;
    }

    template <class T>
    static std::type_index Key() {
        return std::type_index(typeid(T));
    }

    template <class T, class C, class B, class M>
    static Handler<T> Bind(C* receiver, M B::*method) {
        return Handler<T>::Bind(static_cast<B*>(receiver), method);
    }

    template <class T>
    static std::shared_ptr<Broker<T>> Find() {
        std::lock_guard lock(Mutex());
        auto& map = PubSubs();
        auto it = map.find(Key<T>());
        if (it == map.end()) return nullptr;
        return std::static_pointer_cast<Broker<T>>(it->second);
    }

    template <class T>
    static std::shared_ptr<Broker<T>> GetOrCreate() {
        std::lock_guard lock(Mutex());
        return GetOrCreateLocked<T>();
    }
    template <class T>
    static std::shared_ptr<Broker<T>> GetOrCreateLocked() {
        auto& slot = PubSubs()[Key<T>()];
        if (!slot) {
            slot = std::make_shared<Broker<T>>();
            Broker<T>::BumpGeneration();
        }
        return std::static_pointer_cast<Broker<T>>(slot);
    }
};

} // namespace MorvaMessage
