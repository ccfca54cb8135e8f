// The message bus used from several threads at once.
#include "tests/src/core/message/MessageBusFixture.h"

#include <atomic>
#include <thread>

using namespace MorvaMessage;

namespace {

using namespace BusTesting;

// ---- several threads --------------------------------------------------------------------------

struct ThreadsPayloadA { int value; };
struct ThreadsPayloadB { int value; };

// Threads subscribe, publish (handlers publish the other type and subscribe again), dispose
// and unsubscribe at once. Nothing may crash or deadlock, and every handle is gone at the end.
TEST(MessageBusConcurrency, SeveralThreadsUseTheBusAtOnce) {
    // Thread indexes 0, 2 and 4 work with ThreadsPayloadA and indexes 1, 3 and 5 with
    // ThreadsPayloadB, so each type is shared by three threads and also reached by the other three
    // through nested publishes.
    constexpr int kThreads = 6;
    constexpr int kRounds = 400;
    std::atomic<int> calls{0};
    std::atomic<int> succeeded{0};

    auto work = [&](int index) {
        std::vector<std::shared_ptr<IDisposable>> mine;
        for (int i = 0; i < kRounds; ++i) {
            if (index % 2 == 0) {
                Handler<ThreadsPayloadA> h = [&](ThreadsPayloadA p) {
                    calls.fetch_add(1, std::memory_order_relaxed);
                    // Publishes from inside a handler, so the bus is re-entered. The chain ends by
                    // itself: A with 21 publishes B with 22, which is a multiple of 11 and
                    // publishes A with 23, and 23 is no multiple of 7.
                    if (p.value % 7 == 0) MorvaPipe::Publish(ThreadsPayloadB{p.value + 1});
                };
                mine.push_back(MorvaPipe::Subscriber<ThreadsPayloadA>(h));
                if (MorvaPipe::Publish(ThreadsPayloadA{i})) succeeded.fetch_add(1, std::memory_order_relaxed);
                // The handle of this subscription stays in mine, so Dispose is also called later
                // on a subscription that was already removed through its handler.
                if (i % 3 == 0) MorvaPipe::Unsubscriber<ThreadsPayloadA>(h);
            } else {
                mine.push_back(MorvaPipe::Subscriber<ThreadsPayloadB>([&](ThreadsPayloadB p) {
                    calls.fetch_add(1, std::memory_order_relaxed);
                    if (p.value % 11 == 0) MorvaPipe::Publish(ThreadsPayloadA{p.value + 1});
                }));
                if (MorvaPipe::Publish(ThreadsPayloadB{i})) succeeded.fetch_add(1, std::memory_order_relaxed);
            }
            // The ninth handle pushes out the oldest, so subscriptions keep ending while other
            // threads publish.
            if (mine.size() > 8) {
                mine.front()->Dispose();
                mine.erase(mine.begin());
            }
        }
        for (auto& h : mine) h->Dispose();
    };

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back(work, t);
    for (auto& t : threads) t.join();

    EXPECT_GT(succeeded.load(), 0);
    // Each counted publish must have reached a handler. Nested publishes add to calls but not to
    // succeeded, hence at least and not equal.
    EXPECT_GE(calls.load(), succeeded.load());
    for (bool any : {MorvaPipe::Publish(ThreadsPayloadA{-1}), MorvaPipe::Publish(ThreadsPayloadB{-1})})
        EXPECT_FALSE(any);
}

struct RacePayload {
    int value = 0;
};
struct RaceListener {
    std::atomic<int> calls{0};
    MorvaMessage::HandlerOwner owner;
    void On(RacePayload) { ++calls; }
};

// A subscription made while another thread removes the type's last handler must not land in
// the broker that is being dropped.
TEST(MessageBusRace, ASubscriptionMadeWhileTheLastHandlerLeavesIsNotLost) {
    using MorvaMessage::MorvaPipe;
    int lost = 0;
    for (int round = 0; round < 3000 && lost == 0; ++round) {
        RaceListener churn, keeper;
        // At this point churn is the only handler of RacePayload, so removing it in thread a
        // empties the type.
        MorvaPipe::Subscriber<RacePayload>(&churn, &RaceListener::On, churn.owner);
        std::atomic<bool> go{false};
        std::thread a([&] {
            while (!go) {
            }
            MorvaPipe::Unsubscriber<RacePayload>(&churn, &RaceListener::On);
        });
        std::thread b([&] {
            while (!go) {
            }
            MorvaPipe::Subscriber<RacePayload>(&keeper, &RaceListener::On, keeper.owner);
        });
        go = true;
        a.join();
        b.join();
        MorvaPipe::Publish(RacePayload{1});
        if (keeper.calls == 0) ++lost;
        // Leaves the type without handlers again, which the next round relies on, and does so
        // before keeper goes out of scope.
        MorvaPipe::Unsubscriber<RacePayload>(&keeper, &RaceListener::On);
    }
    EXPECT_EQ(lost, 0);
}

} // namespace
