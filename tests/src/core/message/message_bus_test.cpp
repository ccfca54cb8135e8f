// The message bus: delivery on a snapshot, handler identity, failing handlers, broker life and
// subscriptions tied to a component's life. The bus is process-wide and never reset, so every
// test uses payload types of its own.
#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace MorvaMessage;

namespace {

class LogLines {
public:
    LogLines() {
        Eng::Log::AddListener(this, [this](const std::string& message, const std::string&, Eng::LogType type) {
            std::lock_guard lock(_mutex);
            if (type == Eng::LogType::Error) _errors.push_back(message);
        });
    }
    ~LogLines() { Eng::Log::RemoveListener(this); }
    std::vector<std::string> errors() const {
        std::lock_guard lock(_mutex);
        return _errors;
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _errors;
};

// The bus outlives every test: each test disposes what it subscribed (through Subscribe), so no
// handler with dead captures is left behind (for --gtest_repeat, say).
class MessageBus : public ::testing::Test {
protected:
    void TearDown() override {
        for (auto& h : _handles) h->Dispose();
    }
    // MorvaPipe::Subscriber, remembering the handle for the tear-down.
    template <class T, class... Args>
    std::shared_ptr<IDisposable> Subscribe(Args&&... args) {
        auto handle = MorvaPipe::Subscriber<T>(std::forward<Args>(args)...);
        _handles.push_back(handle);
        return handle;
    }
    template <class T>
    static int32_t Count() {
        auto broker = std::dynamic_pointer_cast<Broker<T>>(MorvaPipe::Publisher<T>());
        return broker ? broker->SubscriberCount() : -1;
    }

    Eng::Engine engine;
    LogLines log;
    std::vector<std::shared_ptr<IDisposable>> _handles;
};

// A scene component that listens to any payload with an int `value`.
class BusListener : public Eng::Behaviour {
public:
    int calls = 0;
    int lastValue = 0;
    int otherCalls = 0;

    template <class P>
    void On(P p) {
        ++calls;
        lastValue = p.value;
    }
    template <class P>
    void OnOther(P) {
        ++otherCalls;
    }
};

BusListener* MakeListener(const char* name = "listener") {
    return Eng::GameObject::Create(name)->AddComponent<BusListener>();
}

// ---- broker life ------------------------------------------------------------------------------

struct NoOnePayload { int value; };
struct SameNamePayload { int value; };
struct Outer {
    struct SameNamePayload { int value; };
};

TEST_F(MessageBus, PublishWithoutBrokerIsFalseAndMakesNoneAndNestedTypesAreTheirOwn) {
    EXPECT_FALSE(MorvaPipe::Publish(NoOnePayload{1}));
    EXPECT_FALSE(MorvaPipe::HasBroker<NoOnePayload>());

    auto* l = MakeListener();
    auto handle = Subscribe<Outer::SameNamePayload>(l, &BusListener::On<Outer::SameNamePayload>);
    EXPECT_FALSE(MorvaPipe::Publish(SameNamePayload{2}));
    EXPECT_FALSE(MorvaPipe::HasBroker<SameNamePayload>());
    EXPECT_TRUE(MorvaPipe::Publish(Outer::SameNamePayload{3}));
    EXPECT_EQ(l->calls, 1);
    EXPECT_EQ(l->lastValue, 3);
}

struct DropPayload { int value; };

TEST_F(MessageBus, UnsubscriberDropsTheEmptiedBrokerAndOldHandlesLeaveTheNewOneAlone) {
    auto* l = MakeListener();
    auto before = Subscribe<DropPayload>(l, &BusListener::On<DropPayload>);
    MorvaPipe::Unsubscriber<DropPayload>(l, &BusListener::On<DropPayload>);
    EXPECT_FALSE(MorvaPipe::HasBroker<DropPayload>());
    EXPECT_FALSE(MorvaPipe::Publish(DropPayload{1}));
    EXPECT_EQ(l->calls, 0);

    // A new subscription makes a new broker; the handle of the dropped one no longer reaches it,
    // although its handler is equal.
    auto after = Subscribe<DropPayload>(l, &BusListener::On<DropPayload>);
    before->Dispose();
    EXPECT_TRUE(MorvaPipe::Publish(DropPayload{2}));
    EXPECT_EQ(l->calls, 1);

    // Disposing never drops a broker: it stays, empty, and a publish to it runs nothing.
    auto publisher = MorvaPipe::Publisher<DropPayload>();
    after->Dispose();
    EXPECT_TRUE(MorvaPipe::HasBroker<DropPayload>());
    EXPECT_EQ(MorvaPipe::Publisher<DropPayload>(), publisher);
    EXPECT_FALSE(MorvaPipe::Publish(DropPayload{3}));
    EXPECT_EQ(l->calls, 1);
}

struct EmptyHandlerPayload { int value; };
struct StrangerPayload { int value; };

TEST_F(MessageBus, EmptyAndUnknownHandlers) {
    // An empty handler is an argument error naming "callback"; the broker made for it stays.
    try {
        MorvaPipe::Subscriber<EmptyHandlerPayload>(Handler<EmptyHandlerPayload>{});
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("callback"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(MorvaPipe::HasBroker<EmptyHandlerPayload>());
    EXPECT_EQ(Count<EmptyHandlerPayload>(), 0);

    // Unsubscribing an empty handler does nothing, not even drop the empty broker.
    MorvaPipe::Unsubscriber<EmptyHandlerPayload>(Handler<EmptyHandlerPayload>{});
    EXPECT_TRUE(MorvaPipe::HasBroker<EmptyHandlerPayload>());

    // A handler that is not subscribed changes nothing, and the broker it looked up goes again.
    int calls = 0;
    auto kept = Subscribe<StrangerPayload>([&calls](StrangerPayload) { ++calls; });
    MorvaPipe::Unsubscriber<StrangerPayload>([](StrangerPayload) {});
    EXPECT_TRUE(MorvaPipe::Publish(StrangerPayload{1}));
    EXPECT_EQ(calls, 1);
    MorvaPipe::Unsubscriber<EmptyHandlerPayload>([](EmptyHandlerPayload) {});
    EXPECT_FALSE(MorvaPipe::HasBroker<EmptyHandlerPayload>());
}

// ---- handler identity -------------------------------------------------------------------------

struct TwicePayload { int value; };

TEST_F(MessageBus, SameReceiverAndMethodTwiceIsOneEntryWithTwoHandles) {
    auto* l = MakeListener();
    auto first = Subscribe<TwicePayload>(l, &BusListener::On<TwicePayload>);
    auto second = Subscribe<TwicePayload>(l, &BusListener::On<TwicePayload>);
    EXPECT_NE(first, second);
    EXPECT_EQ(Count<TwicePayload>(), 1);
    EXPECT_TRUE(MorvaPipe::Publish(TwicePayload{1}));
    EXPECT_EQ(l->calls, 1);

    // Either handle removes it; the other is then harmless, even once the handler is back.
    second->Dispose();
    EXPECT_FALSE(MorvaPipe::Publish(TwicePayload{2}));
    auto third = Subscribe<TwicePayload>(l, &BusListener::On<TwicePayload>);
    second->Dispose();
    EXPECT_TRUE(MorvaPipe::Publish(TwicePayload{3}));
    EXPECT_EQ(l->calls, 2);
    first->Dispose();
    EXPECT_FALSE(MorvaPipe::Publish(TwicePayload{4}));
    third->Dispose(); // already out: nothing
    EXPECT_EQ(Count<TwicePayload>(), 0);
}

struct IdentityPayload { int value; };

TEST_F(MessageBus, EqualHandlersShareOneEntryAndClosuresAreEachTheirOwn) {
    auto* a = MakeListener("a");
    auto* b = MakeListener("b");
    int closureCalls = 0;
    auto closure = [&closureCalls](IdentityPayload) { ++closureCalls; };
    Handler<IdentityPayload> kept = closure;

    Subscribe<IdentityPayload>(a, &BusListener::On<IdentityPayload>);
    Subscribe<IdentityPayload>(a, &BusListener::OnOther<IdentityPayload>);
    Subscribe<IdentityPayload>(b, &BusListener::On<IdentityPayload>);
    Subscribe<IdentityPayload>(kept);
    Subscribe<IdentityPayload>(kept); // a copy of the same closure
    Subscribe<IdentityPayload>(closure); // built anew: another one
    EXPECT_EQ(Count<IdentityPayload>(), 5);
    EXPECT_TRUE(MorvaPipe::Publish(IdentityPayload{1}));
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(a->otherCalls, 1);
    EXPECT_EQ(b->calls, 1);
    EXPECT_EQ(closureCalls, 2);

    // A freshly built equal handler unsubscribes; a copy of a closure does too.
    MorvaPipe::Unsubscriber<IdentityPayload>(a, &BusListener::On<IdentityPayload>);
    MorvaPipe::Unsubscriber<IdentityPayload>(Handler<IdentityPayload>(kept));
    EXPECT_EQ(Count<IdentityPayload>(), 3);
    EXPECT_TRUE(MorvaPipe::Publish(IdentityPayload{2}));
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(a->otherCalls, 2);
    EXPECT_EQ(b->calls, 2);
    EXPECT_EQ(closureCalls, 3);
}

// ---- delivery on a snapshot -------------------------------------------------------------------

struct AddDuringPayload { int value; };

TEST_F(MessageBus, AHandlerAddedDuringAPublishFirstRunsInTheNextOne) {
    int lateCalls = 0;
    std::vector<std::shared_ptr<IDisposable>> handles;
    handles.push_back(Subscribe<AddDuringPayload>([&](AddDuringPayload) {
        if (handles.size() == 1)
            handles.push_back(Subscribe<AddDuringPayload>([&](AddDuringPayload) { ++lateCalls; }));
    }));
    EXPECT_TRUE(MorvaPipe::Publish(AddDuringPayload{1}));
    EXPECT_EQ(lateCalls, 0);
    EXPECT_TRUE(MorvaPipe::Publish(AddDuringPayload{2}));
    EXPECT_EQ(lateCalls, 1);
}

struct RemoveDuringPayload { int value; };

TEST_F(MessageBus, AHandlerRemovedDuringAPublishStillRunsInIt) {
    // Whatever order the two run in, both run in the first publish.
    int victimCalls = 0, removerCalls = 0;
    std::shared_ptr<IDisposable> victim = Subscribe<RemoveDuringPayload>(
        [&](RemoveDuringPayload) { ++victimCalls; });
    Handler<RemoveDuringPayload> self;
    self = [&](RemoveDuringPayload) {
        ++removerCalls;
        victim->Dispose();
        MorvaPipe::Unsubscriber<RemoveDuringPayload>(self); // itself: the last one, drops the broker
    };
    auto remover = Subscribe<RemoveDuringPayload>(self);

    EXPECT_TRUE(MorvaPipe::Publish(RemoveDuringPayload{1}));
    EXPECT_EQ(victimCalls, 1);
    EXPECT_EQ(removerCalls, 1);
    EXPECT_FALSE(MorvaPipe::HasBroker<RemoveDuringPayload>());
    EXPECT_FALSE(MorvaPipe::Publish(RemoveDuringPayload{2}));
    EXPECT_EQ(victimCalls + removerCalls, 2);
}

struct LastOfItsTypePayload { int value; };

// The broker must outlive the publish that drops it (a use-after-free otherwise; the sanitizer
// build catches it).
TEST_F(MessageBus, TheLastHandlerLeavingDuringItsOwnPublishKeepsThePublishSound) {
    auto* l = MakeListener();
    int calls = 0;
    Handler<LastOfItsTypePayload> closure = [&](LastOfItsTypePayload p) {
        ++calls;
        MorvaPipe::Unsubscriber<LastOfItsTypePayload>(l, &BusListener::On<LastOfItsTypePayload>);
        EXPECT_TRUE(MorvaPipe::HasBroker<LastOfItsTypePayload>()); // the closure is still in
        MorvaPipe::Unsubscriber<LastOfItsTypePayload>(closure);
        EXPECT_FALSE(MorvaPipe::HasBroker<LastOfItsTypePayload>());
        EXPECT_EQ(p.value, 7);
    };
    auto h1 = Subscribe<LastOfItsTypePayload>(l, &BusListener::On<LastOfItsTypePayload>);
    auto h2 = Subscribe<LastOfItsTypePayload>(closure);
    EXPECT_TRUE(MorvaPipe::Publish(LastOfItsTypePayload{7}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(l->calls, 1); // in the snapshot, so called even when removed first
    EXPECT_EQ(l->lastValue, 7);
    h1->Dispose();
    h2->Dispose();
    EXPECT_FALSE(MorvaPipe::HasBroker<LastOfItsTypePayload>());
}

struct LeaveThenFailPayload { int value; };

// The publish goes on with the dropped broker: here it still has to remove the failing handler.
TEST_F(MessageBus, TheLastHandlerLeavingAndThenFailingIsReported) {
    Handler<LeaveThenFailPayload> self;
    self = [&self](LeaveThenFailPayload) {
        MorvaPipe::Unsubscriber<LeaveThenFailPayload>(self);
        throw std::runtime_error("left and failed");
    };
    auto handle = Subscribe<LeaveThenFailPayload>(self);
    EXPECT_FALSE(MorvaPipe::Publish(LeaveThenFailPayload{1}));
    EXPECT_EQ(log.errors(), (std::vector<std::string>{"Error in subscriber callback: left and failed"}));
    EXPECT_FALSE(MorvaPipe::HasBroker<LeaveThenFailPayload>());
    handle->Dispose();
}

struct OuterPayload { int value; };
struct InnerPayload { int value; };

TEST_F(MessageBus, AHandlerMayPublishAndTheInnerPublishEndsFirst) {
    std::vector<std::string> trace;
    auto outer = Subscribe<OuterPayload>([&](OuterPayload p) {
        trace.push_back("outer " + std::to_string(p.value) + " begins");
        if (p.value == 0) MorvaPipe::Publish(OuterPayload{1}); // same type, again
        MorvaPipe::Publish(InnerPayload{p.value});
        trace.push_back("outer " + std::to_string(p.value) + " ends");
    });
    auto inner = Subscribe<InnerPayload>(
        [&](InnerPayload p) { trace.push_back("inner " + std::to_string(p.value)); });

    EXPECT_TRUE(MorvaPipe::Publish(OuterPayload{0}));
    EXPECT_EQ(trace, (std::vector<std::string>{"outer 0 begins", "outer 1 begins", "inner 1", "outer 1 ends",
                                               "inner 0", "outer 0 ends"}));
}

// ---- failing handlers -------------------------------------------------------------------------

template <int N>
struct ThrowPayload { int value; };

struct NotAnException {};

template <int N, class Thrower>
void ExpectFailingHandlerIsReportedAndDropped(const LogLines& log, Thrower thrower, const std::string& message) {
    int good1 = 0, good2 = 0, bad = 0;
    auto h1 = MorvaPipe::Subscriber<ThrowPayload<N>>([&](ThrowPayload<N>) { ++good1; });
    auto h2 = MorvaPipe::Subscriber<ThrowPayload<N>>([&](ThrowPayload<N>) {
        ++bad;
        thrower();
    });
    auto h3 = MorvaPipe::Subscriber<ThrowPayload<N>>([&](ThrowPayload<N>) { ++good2; });

    EXPECT_TRUE(MorvaPipe::Publish(ThrowPayload<N>{1}));
    EXPECT_EQ(good1, 1);
    EXPECT_EQ(good2, 1);
    EXPECT_EQ(bad, 1);
    EXPECT_EQ(log.errors(), (std::vector<std::string>{"Error in subscriber callback: " + message}));

    // Out for good: the next publish runs only the two.
    EXPECT_TRUE(MorvaPipe::Publish(ThrowPayload<N>{2}));
    EXPECT_EQ(good1, 2);
    EXPECT_EQ(good2, 2);
    EXPECT_EQ(bad, 1);
    EXPECT_EQ(log.errors().size(), 1u);
    h2->Dispose(); // its handle is harmless now
    EXPECT_TRUE(MorvaPipe::Publish(ThrowPayload<N>{3}));
    EXPECT_EQ(good1 + good2, 6);
    h1->Dispose();
    h3->Dispose();
}

TEST_F(MessageBus, AFailingHandlerIsReportedOnceAndRemovedWhileTheOthersRun) {
    {
        SCOPED_TRACE("std::exception");
        ExpectFailingHandlerIsReportedAndDropped<1>(log, [] { throw std::runtime_error("boom"); }, "boom");
    }
    LogLines second;
    {
        SCOPED_TRACE("anything else");
        ExpectFailingHandlerIsReportedAndDropped<2>(second, [] { throw NotAnException{}; }, "unknown exception");
    }
}

struct OnlyFailingPayload { int value; };

TEST_F(MessageBus, APublishWhoseOnlyHandlerFailsIsFalse) {
    auto h = Subscribe<OnlyFailingPayload>([](OnlyFailingPayload) { throw std::logic_error("nope"); });
    EXPECT_FALSE(MorvaPipe::Publish(OnlyFailingPayload{1}));
    EXPECT_EQ(log.errors(), (std::vector<std::string>{"Error in subscriber callback: nope"}));
    EXPECT_TRUE(MorvaPipe::HasBroker<OnlyFailingPayload>());
    EXPECT_EQ(Count<OnlyFailingPayload>(), 0);
    EXPECT_FALSE(MorvaPipe::Publish(OnlyFailingPayload{2}));
}

// ---- subscriptions tied to a component's life -------------------------------------------------

struct LifePayload { int value; };

TEST_F(MessageBus, DestroyingTheComponentDisposesItsHandle) {
    auto* l = MakeListener();
    DisposableExtensions::DisposeOnDestroy(Subscribe<LifePayload>(l, &BusListener::On<LifePayload>), *l);

    // A handle disposed earlier is only disposed again: a later subscription of the same
    // handler through another handle stays.
    auto* other = MakeListener("other");
    int otherCalls = 0;
    Handler<LifePayload> closure = [&otherCalls](LifePayload) { ++otherCalls; };
    auto early = Subscribe<LifePayload>(closure);
    DisposableExtensions::DisposeOnDestroy(early, other);
    early->Dispose();
    auto later = Subscribe<LifePayload>(closure);

    EXPECT_TRUE(MorvaPipe::Publish(LifePayload{1}));
    EXPECT_EQ(l->calls, 1);
    Eng::Destroy(l->gameObject());
    Eng::Destroy(other->gameObject());
    engine.Step(1.0f / 60.0f);

    EXPECT_EQ(Count<LifePayload>(), 1);
    EXPECT_TRUE(MorvaPipe::Publish(LifePayload{2}));
    EXPECT_EQ(otherCalls, 2);
    later->Dispose();
}

struct LateTiePayload { int value; };

TEST_F(MessageBus, TyingAHandleToAnAlreadyDestroyedComponentDisposesIt) {
    auto* l = MakeListener();
    auto memory = l->shared_from_this(); // keep the dead component readable
    Eng::Destroy(l->gameObject());
    engine.Step(1.0f / 60.0f);
    ASSERT_TRUE(l->IsDestroyed());

    int calls = 0;
    auto handle = Subscribe<LateTiePayload>([&calls](LateTiePayload) { ++calls; });
    DisposableExtensions::DisposeOnDestroy(handle, *l);
    EXPECT_FALSE(MorvaPipe::Publish(LateTiePayload{1}));
    EXPECT_EQ(calls, 0);

    // Destroyed but not yet torn down (the end of the frame): disposed at the teardown.
    auto* pending = MakeListener("pending");
    Eng::Destroy(pending->gameObject());
    auto second = Subscribe<LateTiePayload>([&calls](LateTiePayload) { ++calls; });
    DisposableExtensions::DisposeOnDestroy(second, *pending);
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(MorvaPipe::Publish(LateTiePayload{2}));
    EXPECT_EQ(calls, 0);
}

struct SceneLifePayload { int value; };

class SceneBusListener : public BusListener {
protected:
    void Awake() override {
        DisposableExtensions::DisposeOnDestroy(
            MorvaPipe::Subscriber<SceneLifePayload>(this, &BusListener::On<SceneLifePayload>), this);
    }
};

TEST_F(MessageBus, SubscriptionsLeaveWithTheirSceneOnASingleLoad) {
    Eng::SceneManager::RegisterScene("BusTestBattle", [](Eng::Scene&) {
        Eng::GameObject::Create("listener")->AddComponent<SceneBusListener>();
    });
    Eng::SceneManager::RegisterScene("BusTestHome", [](Eng::Scene&) {});
    Eng::SceneManager::LoadSceneAsync("BusTestBattle").task.Forget();
    engine.StepFrames(2);
    EXPECT_TRUE(MorvaPipe::Publish(SceneLifePayload{1}));

    Eng::SceneManager::LoadSceneAsync("BusTestHome").task.Forget();
    engine.StepFrames(2);
    EXPECT_FALSE(MorvaPipe::Publish(SceneLifePayload{2}));
    EXPECT_EQ(Count<SceneLifePayload>(), 0);
}

// ---- several threads --------------------------------------------------------------------------

struct ThreadsPayloadA { int value; };
struct ThreadsPayloadB { int value; };

// Threads subscribe, publish (handlers publish the other type and subscribe again), dispose
// and unsubscribe at once. Nothing may crash or deadlock, and every handle is gone at the end.
TEST(MessageBusConcurrency, SeveralThreadsUseTheBusAtOnce) {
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
                    if (p.value % 7 == 0) MorvaPipe::Publish(ThreadsPayloadB{p.value + 1});
                };
                mine.push_back(MorvaPipe::Subscriber<ThreadsPayloadA>(h));
                if (MorvaPipe::Publish(ThreadsPayloadA{i})) succeeded.fetch_add(1, std::memory_order_relaxed);
                if (i % 3 == 0) MorvaPipe::Unsubscriber<ThreadsPayloadA>(h);
            } else {
                mine.push_back(MorvaPipe::Subscriber<ThreadsPayloadB>([&](ThreadsPayloadB p) {
                    calls.fetch_add(1, std::memory_order_relaxed);
                    if (p.value % 11 == 0) MorvaPipe::Publish(ThreadsPayloadA{p.value + 1});
                }));
                if (MorvaPipe::Publish(ThreadsPayloadB{i})) succeeded.fetch_add(1, std::memory_order_relaxed);
            }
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
    EXPECT_GE(calls.load(), succeeded.load());
    for (bool any : {MorvaPipe::Publish(ThreadsPayloadA{-1}), MorvaPipe::Publish(ThreadsPayloadB{-1})})
        EXPECT_FALSE(any);
}

} // namespace

namespace {
struct RacePayload {
    int value = 0;
};
struct RaceListener {
    std::atomic<int> calls{0};
    MorvaMessage::HandlerOwner owner;
    void On(RacePayload) { ++calls; }
};
} // namespace

// A subscription made while another thread removes the type's last handler must not land in
// the broker that is being dropped.
TEST(MessageBusRace, ASubscriptionMadeWhileTheLastHandlerLeavesIsNotLost) {
    using MorvaMessage::MorvaPipe;
    int lost = 0;
    for (int round = 0; round < 3000 && lost == 0; ++round) {
        RaceListener churn, keeper;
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
        MorvaPipe::Unsubscriber<RacePayload>(&keeper, &RaceListener::On);
    }
    EXPECT_EQ(lost, 0);
}
