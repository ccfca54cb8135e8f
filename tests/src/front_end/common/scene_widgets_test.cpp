// The small scene widgets: the frame counter, the battery gauge, the tilt and the button sounds.
#include "tests/support/EngineFixture.h"

#include "content/audio/AudioContent.h"
#include "src/core/sound/SoundManager.h"
#include "src/front_end/common/BatterySystem.h"
#include "src/front_end/common/FPSMonitor.h"
#include "src/front_end/common/RotateObjectWithGyro.h"
#include "src/front_end/common/SfxButton.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using Velk21::Common::SfxButton;

// Puts each small widget into a bare scene, feeds it frame times, battery levels, accelerations or
// pointer events, and reads back the text, colour, rotation or recorded sound. The formatting of
// the frame counter and the target of the tilt are also checked directly, apart from the frame
// loop. Battery level, acceleration and gyroscope support are set through the engine's device
// state, and the battery level has to be in place before the gauge wakes. The button tests also
// need a running sound manager, which their setup creates.
class SceneWidgetsTest : public TestSupport::EngineTest {};

TEST_F(SceneWidgetsTest, TheFrameCounterShowsWholeFramesAndNeverDividesByZero) {
    struct Case {
        float dt;
        const char* text;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Fractions are cut off, so 1 / 0.016 = 62.5 shows 62. For 1e-12 the quotient is far beyond
    // the range of int, and the result stops at 2147483520, the largest float below 2^31. Zero,
    // negative and NaN times show dashes.
    for (const Case& c : std::vector<Case>{{0.02f, "50 FPS"},
                                           {0.05f, "20 FPS"},
                                           {1.0f / 144, "144 FPS"},
                                           {0.5f, "2 FPS"},
                                           {0.016f, "62 FPS"},
                                           {1e-12f, "2147483520 FPS"},
                                           {0.0f, "-- FPS"},
                                           {-0.01f, "-- FPS"},
                                           {nan, "-- FPS"}}) {
        SCOPED_TRACE(c.dt);
        EXPECT_EQ(FPSMonitor::FormatFPS(c.dt), c.text);
    }
    auto* monitor = Eng::CreateUIObject("FPS")->AddComponent<FPSMonitor>();
    monitor->txtFPS = monitor->gameObject().AddComponent<Eng::Text>();
    Frame(0.05f);
    EXPECT_EQ(monitor->txtFPS->text(), "20 FPS");
    // The counter follows the latest frame alone. An average over both frames, 0.035 s, would show
    // 28.
    Frame(0.02f);
    EXPECT_EQ(monitor->txtFPS->text(), "50 FPS");
}

class BatteryTest : public SceneWidgetsTest {
protected:
    BatterySystem* MakeGauge() {
        Eng::GameObject* go = Eng::CreateUIObject("Battery");
        // The gauge is wired while inactive, because it reads the level and draws itself as soon
        // as it is activated.
        go->SetActive(false);
        auto* gauge = go->AddComponent<BatterySystem>();
        gauge->txtPercent = go->AddComponent<Eng::Text>();
        gauge->imgBatteryPercent = Eng::CreateUIObject("Bar", &go->transform())->AddComponent<Eng::Image>();
        // Runs from red at 0 to green at 1, so the green part equals the level and the red part is
        // the rest: 0.456 gives 0.456 green and 0.544 red.
        gauge->gradientColorBatteryPercent = Eng::Gradient({{0, Eng::Color::red()}, {1, Eng::Color::green()}});
        go->SetActive(true);
        return gauge;
    }
};

TEST_F(BatteryTest, TheGaugeShowsTheLevelAsAPercentBarAndColour) {
    struct Case {
        float level;
        const char* text;
        float fill;
    };
    // The percentage is cut off, not rounded: 0.456 shows 45%. A level outside 0 to 1 on either
    // side counts as unknown and shows dashes with an empty bar.
    for (const Case& c : std::vector<Case>{{0.456f, "45%", 0.456f},
                                           {1.0f, "100%", 1.0f},
                                           {0.0f, "0%", 0.0f},
                                           {-1.0f, "--", 0.0f},  // the device cannot tell
                                           {1.5f, "--", 0.0f}}) {
        SCOPED_TRACE(c.level);
        Eng::Screen::SetBatteryLevel(c.level);
        BatterySystem* gauge = MakeGauge();
        EXPECT_EQ(gauge->txtPercent->text(), c.text);
        EXPECT_FLOAT_EQ(gauge->imgBatteryPercent->fillAmount(), c.fill);
        const Eng::Color colour = gauge->imgBatteryPercent->color();
        EXPECT_NEAR(colour.g, c.fill, 1e-5f) << "the gradient at the level shown";
        EXPECT_NEAR(colour.r, 1 - c.fill, 1e-5f);
    }
}

TEST_F(BatteryTest, AChangeIsPickedUpAtTheNextFixedStepAndAnUnchangedLevelRedrawsNothing) {
    Eng::Screen::SetBatteryLevel(0.8f);
    BatterySystem* gauge = MakeGauge();
    EXPECT_EQ(gauge->txtPercent->text(), "80%");
    // Overwrites the text behind the gauge's back, so that any redraw would show by replacing the
    // marker.
    gauge->txtPercent->SetText("marker");
    Frames(3, 0.02f);
    EXPECT_EQ(gauge->txtPercent->text(), "marker") << "the same level is not shown again";
    Eng::Screen::SetBatteryLevel(0.79f);
    Frame(0.02f);
    EXPECT_EQ(gauge->txtPercent->text(), "79%");
    Eng::Screen::SetBatteryLevel(-1.0f);
    Frame(0.02f);
    EXPECT_EQ(gauge->txtPercent->text(), "--");
    EXPECT_FLOAT_EQ(gauge->imgBatteryPercent->fillAmount(), 0.0f);
}

TEST_F(SceneWidgetsTest, TheTiltFollowsTheAccelerationWithinItsLimitsOnlyWithAGyroscope) {
    Eng::InputState& input = Eng::Input::State();
    auto* tilt = Eng::GameObject::Create("Tilted")->AddComponent<RotateObjectWithGyro>();
    // Sideways acceleration turns about y at 12 degrees per unit and is held to 10, while the
    // other axis turns about x at 6 degrees per unit and is held to 4. The input of 2 and 1
    // therefore gives 10 and 4.
    const Eng::Quat target = tilt->TargetRotation({2, 1, 0});  // 24 and 6 degrees, clamped
    EXPECT_LT(Eng::Quat::Angle(target, Eng::Quat::Euler(4, 10, 0)), 0.01f);
    // Within the limits the values are only scaled: -0.5 * 6 = -3 and -0.5 * 12 = -6.
    EXPECT_LT(Eng::Quat::Angle(tilt->TargetRotation({-0.5f, -0.5f, 0}), Eng::Quat::Euler(-3, -6, 0)), 0.01f);

    // No gyroscope: nothing moves.
    Eng::Input::SetAcceleration({2, 1, 0});
    Frames(10);
    EXPECT_FALSE(tilt->gyroEnabled);
    EXPECT_LT(Eng::Quat::Angle(tilt->transform().rotation(), Eng::Quat::identity()), 1e-4f);

    input.gyro.supported = true;
    // Made after the gyroscope is reported as supported, and it switches the gyroscope on for
    // itself.
    auto* leaning = Eng::GameObject::Create("Leaning")->AddComponent<RotateObjectWithGyro>();
    Frame();
    EXPECT_TRUE(leaning->gyroEnabled);
    EXPECT_TRUE(Eng::Input::gyro().enabled);
    const float first = Eng::Quat::Angle(leaning->transform().rotation(), Eng::Quat::identity());
    // The target is about 10.8 degrees away, so the first frame turns by about 0.54.
    EXPECT_NEAR(first, 0.05f * Eng::Quat::Angle(Eng::Quat::identity(), target), 0.05f) << "5 % of the way each frame";
    // Each frame leaves 95 % of the remaining angle, so after 200 more frames far less than a
    // thousandth of it is left.
    Frames(200);
    EXPECT_LT(Eng::Quat::Angle(leaning->transform().rotation(), target), 0.1f);
}

class ButtonSoundsTest : public SceneWidgetsTest {
protected:
    void SetUp() override {
        // The template must be registered before it can be instantiated, and without a manager no
        // button sound would be played.
        Content::RegisterAudioContent();
        Eng::Instantiate(*Eng::Assets::GetTemplate(Content::kSoundManagerTemplate));
        Frame();
        Eng::GameObject* canvas = Eng::CreateUIObject("Canvas");
        canvas->AddComponent<Eng::Canvas>();
        Eng::GameObject* go = Eng::CreateUIObject("Button", &canvas->transform());
        auto* rect = go->transformAs<Eng::RectTransform>();
        rect->SetSizeDelta({200, 100});
        // Tap presses at this same point, so the two have to change together.
        rect->SetPosition({400, 300, 0});
        go->AddComponent<Eng::Image>();
        button = go->AddComponent<Eng::Button>();
        sounds = go->AddComponent<SfxButton>();
        sounds->sfxDown = Eng::AudioClip::Create("test_down", Eng::AudioSynth::Tone(440, 0.05f));
        sounds->sfxUp = Eng::AudioClip::Create("test_up", Eng::AudioSynth::Tone(660, 0.05f));
        Frame();
        // Drops the theme that the manager has started, so that the tests count only the sounds of
        // their own taps.
        out().Clear();
    }
    Eng::NullAudioOutput& out() { return *Eng::AudioModule::Get().nullOutput(); }
    void Tap() {
        // Press and release are queued in separate frames, so the button handles the press before
        // the release arrives.
        Eng::Input::QueuePointerDown(0, {400, 300});
        Frame();
        Eng::Input::QueuePointerUp(0, {400, 300});
        Frame();
    }

    Eng::Button* button = nullptr;
    SfxButton* sounds = nullptr;
};

TEST_F(ButtonSoundsTest, APressAndAReleasePlayTheirClipsOnTheEffectsChannel) {
    EXPECT_EQ(sounds->_button.get(), button) << "the button on the same object is taken";
    Tap();
    ASSERT_EQ(out().plays().size(), 2u);
    EXPECT_EQ(out().plays()[0].clipName, "test_down");
    EXPECT_EQ(out().plays()[1].clipName, "test_up");
    EXPECT_EQ(out().plays()[0].groupName, "SFX");
}

TEST_F(ButtonSoundsTest, ANonInteractableButtonOrAMissingClipPlaysNothing) {
    button->SetInteractable(false);
    Tap();
    EXPECT_TRUE(out().plays().empty());
    button->SetInteractable(true);
    // Only the press loses its clip, so the release still sounds. No default sound steps in here,
    // unlike a null clip given to PlayButtonUpAudio.
    sounds->sfxDown = nullptr;
    Tap();
    ASSERT_EQ(out().plays().size(), 1u);
    EXPECT_EQ(out().plays()[0].clipName, "test_up");
}

} // namespace
