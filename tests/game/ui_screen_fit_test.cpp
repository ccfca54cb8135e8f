// Screen fit: the safe-area fitters, the canvas-scale matcher, the size scaler, the frame-rate
// initialiser and the orientation follower, on stand-in screens.
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/UI.h"
#include "src/ui/screen_fit/ApplicationGraphicManager.h"
#include "src/ui/screen_fit/ApplicationOrientation.h"
#include "src/ui/screen_fit/CanvasScalerMatcher.h"
#include "src/ui/screen_fit/SafeAreaPadding.h"
#include "src/ui/screen_fit/SafePadding.h"
#include "src/ui/screen_fit/UIDynamicScale.h"
#include "tests/engine/EngineFixture.h"

#include <functional>

using namespace Eng;
using namespace MorvaGames;
using MorvaGames::SafePadding::SafeAreaPadding;
using SafePaddingFitter = MorvaGames::SafePadding::SafePadding;
using TestSupport::EngineTest;

namespace {

class ScreenFitTest : public EngineTest {
protected:
    void TearDown() override {
        // Both events are static, and the tests' listeners capture local counters by reference; a
        // listener left behind would write to a dead stack frame when a later test triggers an
        // update.
        SafePaddingFitter::OnUpdate.RemoveAllListeners();
        SafeAreaPadding::OnUpdate.RemoveAllListeners();
    }

    // A panel under a canvas with component T, which `setup` edits before it wakes.
    template <class T>
    T* Fitted(std::function<void(T&)> setup = {}) {
        // The canvas is shared by all calls within a test, while each call adds a new panel.
        // Panels of earlier cases stay alive, and the panel member points to the newest one only.
        if (!canvas) {
            canvas = CreateUIObject("canvas");
            canvas->AddComponent<Canvas>();
        }
        GameObject* go = CreateUIObject("panel", &canvas->transform());
        go->SetActive(false);
        panel = go->transformAs<RectTransform>();
        // A size that is not zero tells the two fitters apart: SafeAreaPadding must clear the
        // offsets, SafePadding must keep them.
        panel->SetSizeDelta({30, 20});
        T* c = go->AddComponent<T>();
        if (setup) setup(*c);
        go->SetActive(true);
        return c;
    }

    static void ExpectAnchors(const RectTransform& rt, Vec2 min, Vec2 max) {
        EXPECT_NEAR(rt.anchorMin().x, min.x, 1e-6f);
        EXPECT_NEAR(rt.anchorMin().y, min.y, 1e-6f);
        EXPECT_NEAR(rt.anchorMax().x, max.x, 1e-6f);
        EXPECT_NEAR(rt.anchorMax().y, max.y, 1e-6f);
    }

    GameObject* canvas = nullptr;
    RectTransform* panel = nullptr;
};

// One screen and the anchors expected on it. The safe rectangle is x, y, width and height in
// pixels, so the right inset is w - x - width: {100, 0, 2300, 1080} on a 2400 wide screen has 100
// on the left and 0 on the right.
struct FitCase {
    const char* name;
    int w, h;
    Rect safe;
    bool conformX, conformY;
    Vec2 min, max;
};

} // namespace

TEST_F(ScreenFitTest, SafeAreaPaddingStretchesOverTheSafeAreaAndEvensWideLandscapeInsets) {
    // In landscape, when the side insets differ by more than 50 px, the larger one goes to both
    // sides. {0, 40, 2280, 1040} has 0 on the left and 120 on the right, so x runs from 120 / 2400
    // to 2280 / 2400, while y runs from 40 / 1080 to (40 + 1040) / 1080 = 1. With 30 against 0 the
    // difference is too small, and the left anchor is simply 30 / 2400 = 0.0125.
    const FitCase cases[] = {
        {"L 100, R 0: both sides 100", 2400, 1080, {100, 0, 2300, 1080}, true, true, {100 / 2400.f, 0}, {2300 / 2400.f, 1}},
        {"L 30, R 0: within 50 px, unchanged", 2400, 1080, {30, 0, 2370, 1080}, true, true, {0.0125f, 0}, {1, 1}},
        {"L 0, R 120 and a bottom bar", 2400, 1080, {0, 40, 2280, 1040}, true, true, {120 / 2400.f, 40 / 1080.f},
         {2280 / 2400.f, 1}},
        {"portrait never evens the sides", 1080, 2400, {100, 0, 980, 2400}, true, true, {100 / 1080.f, 0}, {1, 1}},
        {"ConformX off: full width", 2400, 1080, {100, 30, 2300, 1000}, false, true, {0, 30 / 1080.f},
         {1, 1030 / 1080.f}},
        {"ConformY off: full height", 2400, 1080, {100, 30, 2300, 1000}, true, false, {100 / 2400.f, 0},
         {2300 / 2400.f, 1}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen must be set before the panel is made: the fitter applies at wake and no frame
        // runs before the checks.
        Screen::SetSize(c.w, c.h);
        Screen::SetSafeArea(c.safe);
        Fitted<SafeAreaPadding>([&](SafeAreaPadding& p) {
            p.ConformX = c.conformX;
            p.ConformY = c.conformY;
        });
        ExpectAnchors(*panel, c.min, c.max);
        EXPECT_EQ(panel->offsetMin(), Vec2{});
        EXPECT_EQ(panel->offsetMax(), Vec2{});
        // The remembered area is the raw one from the screen, not the evened one used for the
        // anchors; changes are detected against the raw value.
        EXPECT_EQ(SafeAreaPadding::CurrentSafeArea(), c.safe);
    }
}

TEST_F(ScreenFitTest, SafePaddingMirrorsOneSidedInsetsAndFollowsTwoSidedOnes) {
    // An inset on one side only is mirrored: a right inset of 80 gives 80 / 2400 and 2320 / 2400.
    // With insets on both sides the right anchor is the safe area's own edge, (100 + 2240) / 2400
    // = 2340 / 2400.
    const FitCase cases[] = {
        {"L 100, R 0", 2400, 1080, {100, 0, 2300, 1080}, true, true, {100 / 2400.f, 0}, {2300 / 2400.f, 1}},
        {"L 0, R 80", 2400, 1080, {0, 0, 2320, 1080}, true, true, {80 / 2400.f, 0}, {2320 / 2400.f, 1}},
        // Both sides: each side keeps its own inset (not L on the left and L + 2R on the right).
        {"L 100, R 60", 2400, 1080, {100, 0, 2240, 1080}, true, true, {100 / 2400.f, 0}, {2340 / 2400.f, 1}},
        {"vertical insets", 2400, 1080, {0, 50, 2400, 980}, true, true, {0, 50 / 1080.f}, {1, 1030 / 1080.f}},
        {"ConformX off", 2400, 1080, {100, 50, 2240, 980}, false, true, {0, 50 / 1080.f}, {1, 1030 / 1080.f}},
        {"ConformY off", 2400, 1080, {100, 50, 2300, 980}, true, false, {100 / 2400.f, 0}, {2300 / 2400.f, 1}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetSize(c.w, c.h);
        Screen::SetSafeArea(c.safe);
        Fitted<SafePaddingFitter>([&](SafePaddingFitter& p) {
            p.ConformX = c.conformX;
            p.ConformY = c.conformY;
        });
        ExpectAnchors(*panel, c.min, c.max);
        EXPECT_EQ(panel->sizeDelta(), (Vec2{30, 20})) << "offsets are left alone";
        EXPECT_EQ(SafePaddingFitter::CurrentSA, c.safe);
    }
}

TEST_F(ScreenFitTest, FittersApplyOnlyWhenTheSafeAreaChanges) {
    int safePaddingApplies = 0, safeAreaApplies = 0;
    // Subscribed before the components exist, so that an apply during wake is counted as well.
    SafePaddingFitter::OnUpdate.AddListener([&] { ++safePaddingApplies; });
    SafeAreaPadding::OnUpdate.AddListener([&] { ++safeAreaApplies; });
    Screen::SetSize(2400, 1080);
    Screen::SetSafeArea({0, 0, 0, 0});
    auto* sp = Fitted<SafePaddingFitter>();
    // The next Fitted call points panel at its own object, so the first one is saved for the
    // anchor check below.
    RectTransform* spPanel = panel;
    Fitted<SafeAreaPadding>();
    EXPECT_EQ(safePaddingApplies, 0) << "a first read of (0, 0, 0, 0) equals the last applied one";
    EXPECT_EQ(safeAreaApplies, 1) << "applied once at wake in any case";
    Frames(3);
    EXPECT_EQ(safePaddingApplies, 0);
    EXPECT_EQ(safeAreaApplies, 1);

    // A rotation or a new cutout moves the panels in the next frame, once.
    Screen::SetSafeArea({100, 0, 2300, 1080});
    // A single frame is enough because the fitters poll the safe area; the three frames further
    // down show that an unchanged area causes no second apply.
    Frame();
    EXPECT_EQ(safePaddingApplies, 1);
    EXPECT_EQ(safeAreaApplies, 2);
    EXPECT_EQ(sp->LastSafeArea, (Rect{100, 0, 2300, 1080}));
    ExpectAnchors(*spPanel, {100 / 2400.f, 0}, {2300 / 2400.f, 1});
    Frames(3);
    EXPECT_EQ(safePaddingApplies, 1);
    EXPECT_EQ(safeAreaApplies, 2);
}

TEST_F(ScreenFitTest, FittersWithoutARectTransformRemoveThemselves) {
    // The Ref turns false once its object is destroyed, which lets the test ask about the object
    // after the frame without touching freed memory.
    Ref<GameObject> a(GameObject::Create("plain a"));
    a->AddComponent<SafePaddingFitter>();
    Frame();
    EXPECT_FALSE(a) << "SafePadding destroys its object";
    EXPECT_EQ(log.CountContaining("Cannot apply safe area - no RectTransform found on plain a"), 1);

    GameObject* b = GameObject::Create("plain b");
    b->AddComponent<SafeAreaPadding>();
    Frame();
    EXPECT_TRUE(IsAlive(b));
    EXPECT_EQ(b->GetComponent<SafeAreaPadding>(), nullptr) << "SafeAreaPadding removes only itself";
    // Still the one error from SafePadding: SafeAreaPadding takes itself off without logging an
    // error.
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

TEST_F(ScreenFitTest, DynamicScaleUsesTheAxisThatDiffersMoreFromTheReference) {
    struct Case {
        const char* name;
        int w, h;
        Vec2 reference;
        Vec2 expected;
    };
    // Each axis gives screen / reference, and the ratio further from 1 scales both sides. In the
    // first case 2400 / 1080 = 2.222 is 1.222 away and 1080 / 1920 = 0.5625 only 0.4375, so 100 x
    // 50 becomes 222.2 x 111.1. In the last the width ratio is 1 and the height ratio 1.5, giving
    // 150 x 75.
    const Case cases[] = {
        {"portrait reference on a landscape screen", 2400, 1080, {1080, 1920}, {222.2222f, 111.1111f}},
        {"landscape reference", 2400, 1080, {1920, 1080}, {125, 62.5f}},
        {"the height differs more", 1920, 1620, {1920, 1080}, {150, 75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetSize(c.w, c.h);
        auto* s = Fitted<UIDynamicScale>([&](UIDynamicScale& d) {
            d.thisRect = d.gameObject().transformAs<RectTransform>();
            // Replaces the fixture's 30 x 20 before wake, when the component records the size it
            // scales from.
            d.thisRect->SetSizeDelta({100, 50});
            d.defaultScreenSize = c.reference;
            d.onStart = true;
        });
        EXPECT_EQ(panel->sizeDelta(), (Vec2{100, 50})) << "only at start";
        Frame();
        EXPECT_NEAR(panel->sizeDelta().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(panel->sizeDelta().y, c.expected.y, 1e-3f);
        // A repeated call must not compound: in the 1.25 case, scaling the already scaled 125
        // again would give 156.25.
        s->Scale();
        EXPECT_NEAR(panel->sizeDelta().x, c.expected.x, 1e-3f) << "always from the size at wake";
    }
}

TEST_F(ScreenFitTest, CanvasScalerMatcherMatchesHeightOnWiderScreens) {
    struct Case {
        int w, h;
        float match;
    };
    // The reference is 16:9, about 1.778. 2400 / 1080 = 2.222 is wider and matches height (1);
    // 1600 / 1200 = 1.333 is narrower and matches width (0). An equal ratio also gives 0, whatever
    // the resolution.
    const Case cases[] = {{2400, 1080, 1}, {1600, 1200, 0}, {1920, 1080, 0}, {3840, 2160, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        Screen::SetSize(c.w, c.h);
        GameObject* go = CreateUIObject("canvas");
        go->SetActive(false);
        auto* scaler = go->AddComponent<CanvasScaler>();
        scaler->SetReferenceResolution({1920, 1080});
        // Starts at a value that no case expects, so the check passes only if the matcher wrote
        // its own.
        scaler->SetMatchWidthOrHeight(0.5f);
        go->AddComponent<CanvasScalerMatcher>();
        go->SetActive(true);
        EXPECT_EQ(scaler->matchWidthOrHeight(), c.match);
    }
}

TEST_F(ScreenFitTest, FrameRateFollowsTheDisplayAndFallsBackTo60) {
    struct Case {
        const char* name;
        RefreshRate rate; // a zero numerator: the display reports nothing
        int fps;
    };
    // The rate is a fraction: 60000 / 1001 = 59.94 is truncated to 59, not rounded to 60. A rate
    // of 0 / 1 takes the fallback of 60.
    const Case cases[] = {
        {"60 Hz", {60, 1}, 60}, {"120 Hz", {120, 1}, 120}, {"59.94 Hz is cut down", {60000, 1001}, 59},
        {"unknown", {0, 1}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetRefreshRate(c.rate);
        // Clears the rate set by the previous case, so that a component that did nothing could not
        // pass on a leftover value.
        engine.SetTargetFrameRate(-1);
        auto* m = GameObject::Create("graphics")->AddComponent<ApplicationGraphicManager>();
        EXPECT_EQ(static_cast<int>(m->fpsEnum), c.fps);
        EXPECT_EQ(engine.targetFrameRate(), c.fps);
    }
    ApplicationGraphicManager::SetFPS(144);
    EXPECT_EQ(engine.targetFrameRate(), 144);
}

TEST_F(ScreenFitTest, OrientationFollowsTheDeviceOnlyIntoLandscape) {
    struct Case {
        DeviceOrientation device;
        ScreenOrientation before, after;
    };
    // Each landscape row starts from the opposite side, so a follower that did nothing would fail
    // it. Portrait and FaceUp must leave the screen as it was.
    const Case cases[] = {
        {DeviceOrientation::LandscapeLeft, ScreenOrientation::LandscapeRight, ScreenOrientation::LandscapeLeft},
        {DeviceOrientation::LandscapeRight, ScreenOrientation::LandscapeLeft, ScreenOrientation::LandscapeRight},
        {DeviceOrientation::Portrait, ScreenOrientation::LandscapeRight, ScreenOrientation::LandscapeRight},
        {DeviceOrientation::FaceUp, ScreenOrientation::LandscapeLeft, ScreenOrientation::LandscapeLeft},
    };
    auto* follower = GameObject::Create("orientation")->AddComponent<ApplicationOrientation>();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.device));
        Screen::SetOrientation(c.before);
        Input::SetDeviceOrientation(c.device);
        Frame();
        EXPECT_EQ(Screen::orientation(), c.after);
    }
    // With the flag off, the inputs of the first case, which turned the screen to LandscapeLeft,
    // must now change nothing.
    follower->horizontalOrientation = false;
    Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    Input::SetDeviceOrientation(DeviceOrientation::LandscapeLeft);
    Frame();
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeRight);
}
