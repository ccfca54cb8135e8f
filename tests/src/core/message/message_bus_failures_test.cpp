// The message bus: failing handlers, and subscriptions tied to a component's or a scene's life.
#include "tests/src/core/message/MessageBusFixture.h"

using namespace MorvaMessage;

namespace {

using namespace BusTesting;

// ---- failing handlers -------------------------------------------------------------------------

template <int N>
struct ThrowPayload { int value; };

// Shares no base with std::exception, so throwing it reaches the bus's fallback report, "unknown
// exception", where there is no what() text to quote.
struct NotAnException {};

// Each N makes ThrowPayload a distinct type with its own broker, so the two calls cannot see each
// other's handlers. The log passed in must hold no errors yet, because its whole content is
// compared with the one expected line.
template <int N, class Thrower>
void ExpectFailingHandlerIsReportedAndDropped(const LogLines& log, Thrower thrower, const std::string& message) {
    int good1 = 0, good2 = 0, bad = 0;
    auto h1 = MorvaPipe::Subscriber<ThrowPayload<N>>([&](ThrowPayload<N>) { ++good1; });
    auto h2 = MorvaPipe::Subscriber<ThrowPayload<N>>([&](ThrowPayload<N>) {
        ++bad;
        thrower();
    });
    // One good handler is subscribed before the failing one and one after. If a throw ended the
    // walk, delivery in subscription order or its reverse would leave one of the two counts at 0.
    auto h3 = MorvaPipe::Subscriber<ThrowPayload<N>>([&](ThrowPayload<N>) { ++good2; });

    // One failure does not make the publish false as long as another handler completes.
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
    // Two good handlers over three publishes, 2 * 3 = 6.
    EXPECT_EQ(good1 + good2, 6);
    // These were subscribed directly on MorvaPipe, so the fixture's tear-down does not know them.
    // They capture locals by reference and must leave before this function returns.
    h1->Dispose();
    h3->Dispose();
}

TEST_F(MessageBus, AFailingHandlerIsReportedOnceAndRemovedWhileTheOthersRun) {
    {
        SCOPED_TRACE("std::exception");
        ExpectFailingHandlerIsReportedAndDropped<1>(log, [] { throw std::runtime_error("boom"); }, "boom");
    }
    // The fixture's log already holds the "boom" line, so the second round needs a listener that
    // starts empty.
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
    // Removing a failed handler empties the broker but does not drop it, unlike Unsubscriber. The
    // second publish is therefore false with a broker present.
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
    // Kept as one Handler so that both subscriptions copy the same closure and compare equal.
    // Passing the lambda twice would make two unrelated entries, and a stale handle could not hit
    // the later one anyway.
    Handler<LifePayload> closure = [&otherCalls](LifePayload) { ++otherCalls; };
    auto early = Subscribe<LifePayload>(closure);
    DisposableExtensions::DisposeOnDestroy(early, other);
    early->Dispose();
    auto later = Subscribe<LifePayload>(closure);

    EXPECT_TRUE(MorvaPipe::Publish(LifePayload{1}));
    EXPECT_EQ(l->calls, 1);
    Eng::Destroy(l->gameObject());
    Eng::Destroy(other->gameObject());
    // Destroy only marks the objects; the tied handles are disposed when the frame's teardown
    // runs.
    engine.Step(1.0f / 60.0f);

    // The component's entry is gone and the early handle was disposed a second time, which leaves
    // just the later entry. It ran in both publishes, hence 2 calls below.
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
    // There is no teardown left to wait for, so the handle is disposed within this call and the
    // publish right after finds no handler.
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
    // The handle is not stored anywhere else, not even in the fixture, so only the tie to this
    // component can end the subscription.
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
    // The load is not awaited; the frames stepped next let it finish and wake the listener before
    // the publish.
    Eng::SceneManager::LoadSceneAsync("BusTestBattle").task.Forget();
    engine.StepFrames(2);
    EXPECT_TRUE(MorvaPipe::Publish(SceneLifePayload{1}));

    Eng::SceneManager::LoadSceneAsync("BusTestHome").task.Forget();
    engine.StepFrames(2);
    EXPECT_FALSE(MorvaPipe::Publish(SceneLifePayload{2}));
    // Count gives -1 when there is no broker, so 0 shows that the broker stayed and only its
    // handler left with the scene.
    EXPECT_EQ(Count<SceneLifePayload>(), 0);
}

} // namespace
