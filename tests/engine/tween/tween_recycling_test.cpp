// Tween memory is recycled: a handle kept past the end of its tween stays safe while new tweens
// come and go, and callbacks of any capture size run (small ones are kept in place, large ones on
// the heap), also when a sequence copies them.
#include "engine/tween/Tween.h"
#include "tests/support/EngineFixture.h"

#include <array>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

class Dial : public Behaviour {
public:
    float value = 0;
};

Tweener Turn(Dial& dial, float to, float duration) {
    Ref<Dial> d(dial);
    return Tween::To(d, [d] { return d->value; }, [d](float v) { d->value = v; }, to, duration);
}

Task<void> AwaitAndCount(Tweener tween, int* resumed) {
    co_await tween;
    ++*resumed;
}

class TweenRecyclingTest : public EngineTest {
protected:
    Dial& NewDial() { return *GameObject::Create("dial")->AddComponent<Dial>(); }
};

} // namespace

TEST_F(TweenRecyclingTest, AnEndedTweensHandleNeverReachesTheTweensMadeAfterIt) {
    Dial& first = NewDial();
    Dial& second = NewDial();
    Tweener completed = Turn(first, 1.0f, 0.1f);
    Tweener killed = Turn(second, 5.0f, 10.0f);
    Frames(2, 0.1f);
    killed.Kill();
    ASSERT_TRUE(completed.IsComplete());
    ASSERT_FALSE(killed.IsActive());

    // Many tweens made and ended after them, then some that keep running.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 20; ++i) Turn(NewDial(), 1.0f, 0.05f);
        Frames(2, 0.1f);
    }
    std::vector<Dial*> dials;
    std::vector<Tweener> running;
    for (int i = 0; i < 20; ++i) {
        dials.push_back(&NewDial());
        running.push_back(Turn(*dials.back(), 10.0f, 1.0f));
    }
    Frame(0.1f);
    std::vector<float> before;
    for (Dial* d : dials) before.push_back(d->value);
    const float secondBefore = second.value;

    for (Tweener* old : {&completed, &killed}) {
        old->Kill(true);
        old->Complete();
        old->OnComplete([] { ADD_FAILURE() << "a callback set on an ended tween ran"; });
    }
    EXPECT_TRUE(completed.IsComplete());
    EXPECT_FALSE(killed.IsComplete());
    EXPECT_FALSE(completed.IsActive() || killed.IsActive());
    EXPECT_FLOAT_EQ(first.value, 1.0f);
    EXPECT_FLOAT_EQ(second.value, secondBefore);
    for (size_t i = 0; i < running.size(); ++i) {
        EXPECT_TRUE(running[i].IsActive()) << i;
        EXPECT_GT(dials[i]->value, 0.0f) << i;
        EXPECT_FLOAT_EQ(dials[i]->value, before[i]) << i;
    }
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 20);

    int resumed = 0;
    Task<void> awaitCompleted = AwaitAndCount(completed, &resumed);
    Task<void> awaitKilled = AwaitAndCount(killed, &resumed);
    EXPECT_EQ(resumed, 2) << "awaiting an ended tween completes at once";
    Frames(12, 0.1f);
    for (auto& t : running) EXPECT_TRUE(t.IsComplete());
}

TEST_F(TweenRecyclingTest, CallbacksOfEverySizeRunInTheirOrderAndSequencesCopyThemIntact) {
    std::vector<std::string> events;
    std::array<int, 64> big{};
    std::iota(big.begin(), big.end(), 1); // sums to 2080: far larger than what is kept in place
    std::function<void()> wrapped = [&events] { events.push_back("wrapped"); };
    std::function<void()> empty;

    Dial& dial = NewDial();
    Turn(dial, 1.0f, 0.1f)
        .OnUpdate([&events, big] {
            if (events.empty() || events.back() != "update") events.push_back(big[0] == 1 ? "update" : "?");
        })
        .OnComplete([&events, big] { events.push_back("complete " + std::to_string(std::accumulate(big.begin(), big.end(), 0))); })
        .OnKill(wrapped);
    Turn(dial, 2.0f, 0.1f).OnComplete(empty).OnKill(nullptr); // no callbacks: nothing runs, nothing fails

    Sequence::Create()
        .AppendCallback([&events, big] { events.push_back("seq big " + std::to_string(big[63])); })
        .AppendInterval(0.1f)
        .AppendCallback([&events] { events.push_back("seq small"); })
        .InsertCallback(0.05f, wrapped);

    Frames(4, 0.1f);
    // Creation order: the first tween (it completes in its first update), then the sequence.
    const std::vector<std::string> expected{"update", "complete 2080", "wrapped", "seq big 64", "wrapped", "seq small"};
    EXPECT_EQ(events, expected);
}
