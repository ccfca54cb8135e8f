// The animation-sequence player: steps in order or joined, intervals, callbacks, and a
// completion that runs exactly once per play.
#include "engine/anim/AnimationSequencePlayer.h"
#include "engine/ui/UI.h"
#include "tests/engine/EngineFixture.h"

#include <functional>
#include <string>
#include <vector>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

using Step = AnimationSequencePlayer::Step;
using StepType = AnimationSequencePlayer::StepType;
using Property = AnimationSequencePlayer::Property;

// Receives callback steps bound as (receiver, method).
class Marker : public Behaviour {
public:
    // Not owned, and Mark uses it unchecked, so it must point to a live list before a callback
    // step runs.
    std::vector<std::string>* log = nullptr;
    void Mark() { log->push_back("mark@" + std::to_string(Time::frameCount())); }
};

// The members are public so that the lambdas in the case table can reach player and a through a
// SequencePlayerTest&.
class SequencePlayerTest : public EngineTest {
public:
    // Also called by hand for each case of the completion test: it makes new objects and
    // overwrites the pointers, but neither destroys the old objects nor clears events.
    void SetUp() override {
        root = CreateUIObject("canvas");
        root->AddComponent<Canvas>();
        playerGo = CreateUIObject("player", &root->transform());
        player = playerGo->AddComponent<AnimationSequencePlayer>();
        a = CreateUIObject("a", &root->transform())->AddComponent<CanvasGroup>();
        b = CreateUIObject("b", &root->transform());
        marker = playerGo->AddComponent<Marker>();
        marker->log = &events;
    }

    // With useFrom set the fade starts at `from`, whatever alpha the group has by then.
    static Step Fade(CanvasGroup* g, float from, float to, float duration, bool join = false) {
        Step s;
        s.target = Ref<Object>(g);
        s.property = Property::CanvasGroupAlpha;
        s.useFrom = true;
        s.from = {from, 0, 0};
        s.to = {to, 0, 0};
        s.duration = duration;
        s.ease = Ease::Linear;
        s.join = join;
        return s;
    }
    // Gives no start value, so the scale runs from what the object has: from 1 to 2 it is 1.5 half
    // way.
    static Step Scale(GameObject* go, float to, float duration, bool join) {
        Step s;
        s.target = Ref<Object>(go);
        s.property = Property::LocalScale;
        s.to = {to, to, to};
        s.duration = duration;
        s.ease = Ease::Linear;
        s.join = join;
        return s;
    }
    static Step Interval(float seconds) {
        Step s;
        s.type = StepType::Interval;
        s.duration = seconds;
        return s;
    }
    // Binds receiver and method as a pair instead of a lambda, so that a copied player can call
    // the copy's own marker.
    Step Call() {
        Step s;
        s.type = StepType::Callback;
        s.onCall.AddListener(Delegate<void()>::Bind(marker, &Marker::Mark));
        return s;
    }

    GameObject* root = nullptr;
    GameObject* playerGo = nullptr;
    AnimationSequencePlayer* player = nullptr;
    CanvasGroup* a = nullptr;
    GameObject* b = nullptr;
    Marker* marker = nullptr;
    std::vector<std::string> events;
};

} // namespace

// The joined pair takes 0 to 0.2 s, the pause lasts until 0.3, the callback takes no time and the
// last fade ends at 0.4.
TEST_F(SequencePlayerTest, StepsRunInOrderJoinsRunTogetherIntervalsWaitAndCallbacksFire) {
    // fade a 0 -> 1 (0.2 s) with b's scale to 2 joined; 0.1 s pause; a callback; fade a 1 -> 0.5.
    player->steps = {Fade(a, 0, 1, 0.2f), Scale(b, 2, 0.2f, true), Interval(0.1f), Call(), Fade(a, 1, 0.5f, 0.1f)};
    int completions = 0;
    player->Play([&] { events.push_back("done@" + std::to_string(Time::frameCount())); ++completions; });
    EXPECT_TRUE(player->IsPlaying());
    Frame(0.1f); // t = 0.1
    EXPECT_NEAR(a->alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(b->transform().localScale().x, 1.5f, 1e-4f) << "the joined step runs alongside";
    Frame(0.1f); // t = 0.2
    EXPECT_EQ(a->alpha(), 1.0f);
    EXPECT_EQ(b->transform().localScale().x, 2.0f);
    Frame(0.05f); // t = 0.25: inside the pause
    EXPECT_EQ(a->alpha(), 1.0f);
    EXPECT_TRUE(events.empty());
    Frame(0.1f); // t = 0.35: the callback at 0.3, then the last fade
    EXPECT_EQ(events, (std::vector<std::string>{"mark@4"}));
    // The 0.05 s left after the callback go to the last fade. That is half of its 0.1 s, so alpha
    // is 1 - 0.25 = 0.75.
    EXPECT_NEAR(a->alpha(), 0.75f, 1e-4f);
    Frame(0.05f); // t = 0.4: the end
    EXPECT_EQ(a->alpha(), 0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"mark@4", "done@5"}));
    Frames(5, 0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(player->IsPlaying());
}

// Where a row ends the play early, two frames of 0.25 s have brought the 1 s fade from 1 to 0.5.
// Kill keeps that 0.5 and Complete jumps to 0, both running the completion before they return; the
// Destroy rows expect it in the frames that follow.
TEST_F(SequencePlayerTest, CompletionRunsExactlyOncePerPlayHoweverThePlayEnds) {
    struct Case {
        const char* name;
        bool empty;
        // Ends the play (after one frame of it); nothing: it runs to its end.
        std::function<void(SequencePlayerTest&)> end;
        int completionsInsideEnd; // -1: not checked
        float alphaAfter;
    };
    const Case cases[] = {
        {"runs to the end", false, nullptr, -1, 0.0f},
        {"empty list", true, nullptr, -1, 1.0f},
        {"Kill", false, [](SequencePlayerTest& t) { t.player->Kill(); }, 1, 0.5f},
        {"Complete", false, [](SequencePlayerTest& t) { t.player->Complete(); }, 1, 0.0f},
        {"a new Play", false, [](SequencePlayerTest& t) { t.player->Play(); }, 1, 1.0f},
        {"player destroyed", false, [](SequencePlayerTest& t) { Destroy(t.player); }, 0, 0.5f},
        {"a step's target destroyed", false, [](SequencePlayerTest& t) { Destroy(&t.a->gameObject()); }, 0, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        player->steps.clear();
        if (!c.empty) player->steps = {Fade(a, 1, 0, 1.0f)};
        else a->SetAlpha(1);
        int completions = 0;
        // One row destroys the player. The Ref then tests false, which skips the last IsPlaying
        // check, where the raw pointer could not tell.
        const Ref<AnimationSequencePlayer> playerRef(player);
        player->Play([&] { ++completions; });
        EXPECT_EQ(completions, 0) << "never inside Play";
        if (c.end) {
            Frames(2, 0.25f);
            c.end(*this);
            if (c.completionsInsideEnd >= 0) {
                EXPECT_EQ(completions, c.completionsInsideEnd);
            }
            if (std::string(c.name) != "a new Play") {
                EXPECT_NEAR(a->alpha(), c.alphaAfter, 1e-4f);
            }
        }
        // Three seconds outlast the 1 s fade, even one started anew, so a late or repeated
        // completion would be counted. The second Play passes no callback and adds nothing.
        Frames(30, 0.1f);
        EXPECT_EQ(completions, 1);
        if (!c.end) {
            EXPECT_EQ(a->alpha(), c.alphaAfter);
        }
        if (playerRef) {
            EXPECT_FALSE(playerRef->IsPlaying());
        }
        EXPECT_EQ(log.Count(LogType::Error), 0);
        // Skips what the row has already destroyed; the frame after it lets the destruction finish
        // before the next SetUp.
        for (GameObject* go : {root, playerGo})
            if (IsAlive(go)) Destroy(go);
        Frame();
    }
}

// Even with no steps the task is still open right after the call and completes one frame later.
TEST_F(SequencePlayerTest, EmptyListCompletesInTheNextTweenPhaseAndPlayAsyncAwaitsIt) {
    Task<void> task = player->PlayAsync();
    EXPECT_FALSE(task.IsCompleted());
    Frame();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(SequencePlayerTest, PlaysOnWhileItsObjectsAreInactive) {
    player->steps = {Fade(a, 0, 1, 0.2f)};
    bool done = false;
    player->Play([&] { done = true; });
    playerGo->SetActive(false);
    a->gameObject().SetActive(false);
    Frames(2, 0.1f);
    EXPECT_TRUE(done);
    EXPECT_EQ(a->alpha(), 1.0f);
}

// The original still has its callback pending when it is copied, so a running state carried over
// would show in IsPlaying.
TEST_F(SequencePlayerTest, ACopyOfThePlayerStartsIdleAndCallsItsOwnReceivers) {
    player->steps = {Call()};
    player->Play();
    GameObject* copy = Instantiate(*playerGo, &root->transform());
    auto* copied = copy->GetComponent<AnimationSequencePlayer>();
    EXPECT_FALSE(copied->IsPlaying());
    std::vector<std::string> copyEvents;
    // Separate lists tell the two markers apart. Were the copied step still bound to the original
    // marker, events would hold two entries and copyEvents none.
    copy->GetComponent<Marker>()->log = &copyEvents;
    copied->Play();
    Frame();
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(copyEvents.size(), 1u) << "the copy's callback step targets the copy's marker";
}
