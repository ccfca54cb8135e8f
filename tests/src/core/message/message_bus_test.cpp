// The message bus: broker life, handler identity and delivery on a snapshot.
#include "tests/src/core/message/MessageBusFixture.h"

#include <algorithm>

using namespace MorvaMessage;

namespace {

using namespace BusTesting;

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

struct ChangeThenNestPayload { int value; };

// The outer publish keeps walking the handlers it started with while a nested publish of the
// same type, after the set changed, walks the new set (the sanitizer build catches a list freed
// under the outer walk).
TEST_F(MessageBus, ANestedPublishAfterTheHandlersChangedSeesTheNewSetAndTheOuterOneTheOld) {
    std::vector<std::string> trace;
    std::vector<std::shared_ptr<IDisposable>> added;
    std::shared_ptr<IDisposable> second;
    auto first = Subscribe<ChangeThenNestPayload>([&](ChangeThenNestPayload p) {
        trace.push_back("first " + std::to_string(p.value));
        if (p.value != 0) return;
        second->Dispose();
        added.push_back(Subscribe<ChangeThenNestPayload>(
            [&](ChangeThenNestPayload q) { trace.push_back("added " + std::to_string(q.value)); }));
        MorvaPipe::Publish(ChangeThenNestPayload{1});
    });
    second = Subscribe<ChangeThenNestPayload>(
        [&](ChangeThenNestPayload p) { trace.push_back("second " + std::to_string(p.value)); });

    EXPECT_TRUE(MorvaPipe::Publish(ChangeThenNestPayload{0}));
    std::sort(trace.begin(), trace.end());
    // The outer publish still reaches the removed handler; the nested one reaches the added one
    // and not the removed one; the outer one never reaches the added one.
    EXPECT_EQ(trace, (std::vector<std::string>{"added 1", "first 0", "first 1", "second 0"}));
    trace.clear();
    EXPECT_TRUE(MorvaPipe::Publish(ChangeThenNestPayload{2}));
    std::sort(trace.begin(), trace.end());
    EXPECT_EQ(trace, (std::vector<std::string>{"added 2", "first 2"}));
}

} // namespace
