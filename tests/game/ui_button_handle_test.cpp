// ButtonHandle: press feedback, the per-button cooldown and the repeat rule shared by every
// handled button, driven by pointer events through the engine's frames.
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "src/ui/widgets/ButtonHandle.h"
#include "tests/engine/EngineFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Eng;
using MorvaGames::Core::UINavigator::ButtonHandle;
using TestSupport::EngineTest;

namespace {

// One button under test with the parts the tests read. The click listener keeps a raw pointer to
// this record, so it must stay at one address for as long as the button can be clicked.
struct HandledButton {
    GameObject* go = nullptr;
    Button* button = nullptr;
    Image* image = nullptr;
    ButtonHandle* handle = nullptr;
    Vec2 at;
    int clicks = 0;
};

class ButtonHandleTest : public EngineTest {
protected:
    void SetUp() override {
        // The stamp is static and outlives each fixture, so a tap in one test would block the
        // first tap of the next unless it is cleared here and in TearDown.
        ButtonHandle::s_lastTimeStampTriggerAction = 0.0f;
        canvas = CreateUIObject("canvas");
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override { ButtonHandle::s_lastTimeStampTriggerAction = 0.0f; }

    // A 100 x 100 button centred on `at` with a ButtonHandle; `setup` edits the handle's editor
    // fields before it wakes.
    HandledButton& Make(const char* name, Vec2 at, std::function<void(ButtonHandle&)> setup = {}) {
        // Each record is held by a unique_ptr so that growth of the vector moves only the
        // pointers: references returned earlier and the listener's captured pointer stay valid.
        auto& b = *_buttons.emplace_back(std::make_unique<HandledButton>());
        GameObject* go = CreateUIObject(name, &canvas->transform());
        // Built while inactive, so the handle wakes only at SetActive(true), once its selectable
        // and the fields edited by setup are in place.
        go->SetActive(false);
        go->transformAs<RectTransform>()->SetSizeDelta({100, 100});
        go->transform().SetPosition({at.x, at.y, 0});
        b.go = go;
        b.at = at;
        b.image = go->AddComponent<Image>();
        b.button = go->AddComponent<Button>();
        b.handle = go->AddComponent<ButtonHandle>();
        b.handle->selectableController = b.button;
        if (setup) setup(*b.handle);
        HandledButton* self = &b;
        b.button->onClick.AddListener([self] { ++self->clicks; });
        go->SetActive(true);
        return b;
    }

    // Lets earlier cooldowns run out, then taps (press and release in one frame) at game time t.
    void TapAt(HandledButton& b, float t, int pointer = 0) {
        // Five frames of 0.1 s outlast the 0.4 s image cooldown. The clock is set after them
        // because they move it too, and the zero-length frame then delivers both events at exactly
        // t.
        Frames(5, 0.1f);
        Time::SetTime(t);
        Input::QueuePointerDown(pointer, b.at);
        Input::QueuePointerUp(pointer, b.at);
        Frame(0.0f);
    }

    GameObject* canvas = nullptr;
    std::vector<std::unique_ptr<HandledButton>> _buttons;
};

} // namespace

TEST_F(ButtonHandleTest, SharedRuleBlocksReleasesWithinTheWindowOfTheLastAcceptedOne) {
    struct Tap {
        int button; // 0 = A, 1 = B, 2 = C (spam protection off)
        float time;
        bool clicks;
        // The shared stamp expected after the tap; it equals the tap's own time only when the
        // release was accepted and the button takes part in the rule.
        float stampAfter;
    };
    struct Case {
        const char* name;
        std::vector<Tap> taps;
    };
    // In the second case 1.25 is 0.25 s after the accepted 1.0, so it is blocked and the stamp
    // stays 1.0. Then 1.45 is 0.45 s later and passes; had the blocked tap moved the stamp, 1.45
    // would be only 0.2 s after it and blocked too.
    const Case cases[] = {
        {"the stamp starts at 0: the first 0.3 s are blocked",
         {{0, 0.2f, false, 0.0f}, {1, 0.3f, false, 0.0f}, {0, 0.31f, true, 0.31f}}},
        {"a blocked release keeps the stamp, so a later one is measured from the accepted one",
         {{0, 1.0f, true, 1.0f}, {1, 1.25f, false, 1.0f}, {0, 1.45f, true, 1.45f}}},
        {"exactly 0.3 s later is blocked, 0.31 s is accepted",
         {{0, 0.5f, true, 0.5f}, {1, 0.8f, false, 0.5f}, {1, 1.0f, true, 1.0f}, {0, 1.3f, false, 1.0f},
          {0, 1.31f, true, 1.31f}}},
        {"without spam protection never blocked and never stamps",
         {{2, 0.1f, true, 0.0f}, {2, 0.15f, true, 0.0f}, {0, 0.5f, true, 0.5f}, {2, 0.6f, true, 0.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called by hand so that each case gets a zero stamp and a fresh canvas; gtest itself runs
        // it once for the whole test.
        SetUp();
        HandledButton* buttons[] = {&Make("A", {200, 200}), &Make("B", {400, 200}),
                                    &Make("C", {600, 200}, [](ButtonHandle& h) { h.isPreventSpamClick = false; })};
        for (const Tap& tap : c.taps) {
            SCOPED_TRACE(testing::Message() << "tap at " << tap.time);
            HandledButton& b = *buttons[tap.button];
            // The count is compared as a difference because a button can be tapped several times
            // within one case.
            const int before = b.clicks;
            TapAt(b, tap.time);
            EXPECT_EQ(b.clicks - before, tap.clicks ? 1 : 0);
            EXPECT_EQ(ButtonHandle::s_lastTimeStampTriggerAction, tap.stampAfter);
            // A blocked release switches the button off for that frame, which is what stops the
            // click. Button C is outside the rule and stays on.
            EXPECT_EQ(b.button->interactable(), tap.clicks || tap.button == 2);
            Frame(0.0f);
            EXPECT_TRUE(b.button->interactable()) << "interactable again the frame after";
        }
        // Takes the three buttons along with the canvas; the next case puts its own at the same
        // points, where leftovers would compete for the taps.
        Destroy(canvas);
        Frame();
    }
}

TEST_F(ButtonHandleTest, ImageIgnoresHitsForTheCooldownAlsoWhenTheReleaseEndsElsewhere) {
    HandledButton& a = Make("A", {200, 200});
    // Press on the button, release outside it: no click, but both rules apply.
    Frames(5, 0.1f);
    // Two seconds after the zero stamp, so the shared rule accepts this release.
    Time::SetTime(2.0f);
    Input::QueuePointerDown(0, a.at);
    // The button covers 150 to 250 on both axes, so this point is well outside it and the button
    // sees no click, yet the handle still processes the release.
    Input::QueuePointerUp(0, {900, 900});
    Frame(0.0f);
    EXPECT_EQ(a.clicks, 0);
    EXPECT_EQ(ButtonHandle::s_lastTimeStampTriggerAction, 2.0f);
    EXPECT_FALSE(a.image->raycastTarget());

    // 0.35 s later the image still lets the pointer through: a tap reaches nothing.
    Frames(7, 0.05f);
    Input::QueuePointerDown(0, a.at);
    Input::QueuePointerUp(0, a.at);
    Frame(0.0f);
    EXPECT_EQ(a.clicks, 0);
    EXPECT_FALSE(a.image->raycastTarget());
    // The zero-length frame above added no time, so this step takes the cooldown from 0.35 s to
    // 0.4 s.
    Frame(0.05f); // 0.4 s of update-phase time
    EXPECT_TRUE(a.image->raycastTarget());

    // Controls destroyed during their cooldowns are left alone: one in its image cooldown, one
    // blocked for a frame by the shared rule.
    HandledButton& b = Make("B", {400, 200});
    TapAt(a, 10.0f);
    EXPECT_FALSE(a.image->raycastTarget());
    // B is released 0.1 s after A's accepted tap, inside the 0.3 s window. TapAt would not do
    // here: its 0.5 s of frames would end A's image cooldown before B is pressed.
    Time::SetTime(10.1f);
    Input::QueuePointerDown(0, b.at);
    Input::QueuePointerUp(0, b.at);
    Frame(0.0f);
    EXPECT_FALSE(b.button->interactable());
    Destroy(a.go);
    Destroy(b.go);
    // One second of frames runs past both pending waits, so a callback that still touched a
    // destroyed control would show up as a logged error.
    Frames(10, 0.1f);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(ButtonHandleTest, TwoFingersShrinkOnceAndOnlyTheLastReleaseRestoresAndCounts) {
    HandledButton& a = Make("A", {200, 200}, [](ButtonHandle& h) { h.isPlayScaleEffect = true; });
    Frames(5, 0.1f);
    Time::SetTime(5.0f);
    Input::QueuePointerDown(0, a.at);
    Frame(0.0f);
    Input::QueuePointerDown(1, a.at + Vec2{10, 10});
    Frames(3, 0.1f);
    EXPECT_EQ(a.handle->pointerDownCurrentlyActiveCount, 2);
    // A second shrink on top of the first would give 0.9 * 0.9 = 0.81.
    EXPECT_NEAR(a.go->transform().localScale().x, 0.9f, 1e-5f) << "only the first press shrinks";

    Input::QueuePointerUp(0, a.at);
    Frames(3, 0.1f);
    EXPECT_NEAR(a.go->transform().localScale().x, 0.9f, 1e-5f);
    EXPECT_EQ(ButtonHandle::s_lastTimeStampTriggerAction, 0.0f) << "not the last release";
    EXPECT_TRUE(a.image->raycastTarget());

    Input::QueuePointerUp(1, a.at + Vec2{10, 10});
    Frame(0.1f);
    // Read after the frame, since the release is stamped with the time of the frame that delivers
    // it.
    const float releasedAt = Time::time();
    EXPECT_EQ(ButtonHandle::s_lastTimeStampTriggerAction, releasedAt);
    EXPECT_FALSE(a.image->raycastTarget());
    Frames(2, 0.1f);
    EXPECT_EQ(a.go->transform().localScale().x, 1.0f) << "restored over 0.2 s";
    EXPECT_EQ(a.handle->pointerDownCurrentlyActiveCount, 0);
}

TEST_F(ButtonHandleTest, PressSwapsTheSpriteAndANonInteractableReleaseKeepsThePressedState) {
    Sprite* normal = Sprite::MakeRect("normal", {1, 1});
    Sprite* pressed = Sprite::MakeRect("pressed", {1, 1});
    Image* jump = nullptr;
    // The setup gives the image its normal sprite but leaves normalColorEffect alone: the handle
    // fills that in from jumpImg when it wakes.
    HandledButton& a = Make("A", {200, 200}, [&](ButtonHandle& h) {
        h.isPlayScaleEffect = true;
        jump = h.gameObject().GetComponent<Image>();
        jump->SetSprite(normal);
        h.jumpImg = jump;
        h.touchColorEffect = pressed;
    });
    EXPECT_EQ(a.handle->normalColorEffect.get(), normal);
    Frames(5, 0.1f);
    Input::QueuePointerDown(0, a.at);
    Frames(3, 0.1f);
    EXPECT_EQ(jump->sprite(), pressed);
    // The button turns non-interactable while held: the release changes nothing.
    a.button->SetInteractable(false);
    Input::QueuePointerUp(0, a.at);
    Frames(3, 0.1f);
    EXPECT_EQ(jump->sprite(), pressed);
    EXPECT_NEAR(a.go->transform().localScale().x, 0.9f, 1e-5f);
    // Its next press takes the pressed scale as the rest size.
    a.button->SetInteractable(true);
    Input::QueuePointerDown(0, a.at);
    Frames(3, 0.1f);
    EXPECT_NEAR(a.handle->defaultSize.x, 0.9f, 1e-5f);
    // The press multiplies the rest size it has just read: 0.9 * 0.9 = 0.81.
    EXPECT_NEAR(a.go->transform().localScale().x, 0.81f, 1e-5f);
}

TEST_F(ButtonHandleTest, ButtonHiddenWhileHeldStartsOverWhenShownAgain) {
    Sprite* normal = Sprite::MakeRect("normal", {1, 1});
    Sprite* pressed = Sprite::MakeRect("pressed", {1, 1});
    HandledButton& a = Make("A", {200, 200}, [&](ButtonHandle& h) {
        h.isPlayScaleEffect = true;
        auto* img = h.gameObject().GetComponent<Image>();
        img->SetSprite(normal);
        h.jumpImg = img;
        h.touchColorEffect = pressed;
    });
    Frames(5, 0.1f);
    Input::QueuePointerDown(0, a.at);
    Frame(0.1f);
    // Hidden mid-press (its release never arrives), then shown again.
    a.go->SetActive(false);
    // The button is inactive, so this release never reaches the handle and cannot lower its press
    // count; the reset has to come from hiding or showing the button.
    Input::QueuePointerUp(0, a.at);
    Frames(3, 0.1f);
    a.go->SetActive(true);
    EXPECT_EQ(a.handle->pointerDownCurrentlyActiveCount, 0);
    EXPECT_EQ(a.go->transform().localScale().x, 1.0f);
    EXPECT_EQ(a.image->sprite(), normal);
    Frames(3, 0.1f);
    EXPECT_EQ(a.go->transform().localScale().x, 1.0f) << "no shrink tween left running";

    // The next tap is a full first press and last release again.
    const int before = a.clicks;
    // If the lost press were still counted, this press would be the second and its release not the
    // last, so neither the stamp nor the image cooldown would follow.
    TapAt(a, 20.0f);
    EXPECT_EQ(a.clicks, before + 1);
    EXPECT_EQ(ButtonHandle::s_lastTimeStampTriggerAction, 20.0f);
    EXPECT_FALSE(a.image->raycastTarget()) << "the cooldown applies again";
}
