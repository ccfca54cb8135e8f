// The battle camera (tracking, drag within bounds, shake) and the touch widgets (pointers and
// joysticks), driven through the headless engine and the bus.
#include "src/battle/camera/CameraDraging.h"
#include "src/battle/camera/CameraShake.h"
#include "src/battle/camera/CameraTracking.h"
#include "src/battle/input/JoystickBase.h"
#include "src/battle/input/MonoPointer.h"
#include "src/core/message/MorvaPipe.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <functional>

#include <cmath>
#include <string>
#include <vector>

using namespace MorvaGames::CameraBehaviours;
using namespace MorvaGames::InputControl;
using MorvaMessage::MorvaPipe;
using Eng::Input;
using Eng::Vec2;
using Eng::Vec3;

namespace {

// ---------------------------------------------------------------- camera tracking

class CameraTrackingTest : public TestSupport::EngineTest {
protected:
    // The offset table and the fallback offset are filled in before the zero-length frame, so the
    // rig starts with them in place. Tests publish only after that frame, because before it the
    // rig has no subscription to hear them with.
    void SetUp() override {
        rig = Eng::GameObject::Create("CameraRig")->AddComponent<CameraTracking>();
        rig->cameraOffSetData = {
            {CameraOffsetType::Middle, {0, 0, -10}},
            {CameraOffsetType::Bottom, {0, 2, -10}},
            {CameraOffsetType::LeftMiddle, {4, 0, -10}},
            {CameraOffsetType::Bottom, {9, 9, 9}}, // a second entry of a kind is never used
        };
        // This value equals none of the table entries, so an offset that matches a table row after
        // a request can only have come from the lookup.
        rig->offset = {1, 1, -5};
        target = &Eng::GameObject::Create("Gun")->transform();
        target->SetPosition({10, 0, 0});
        Frame(0.0f); // the rig starts and subscribes
    }

    // The request goes over the bus rather than through a call on the rig. The handler runs inside
    // Publish: tests read rig->offset straight after this call, with no frame in between.
    void Track(CameraOffsetType kind, bool releaseWhenSnap) {
        MorvaPipe::Publish(CameraTrackingPayload{Eng::Ref<Eng::Transform>(target), releaseWhenSnap, kind});
    }
    Vec3 RigPosition() const { return rig->transform().position(); }

    CameraTracking* rig = nullptr;
    Eng::Transform* target = nullptr;
};

// The lookup takes the first entry of the requested kind, so Bottom gives (0, 2, -10) and not the
// later (9, 9, 9). A kind without an entry still starts the tracking, with whatever offset the
// previous request left.
TEST_F(CameraTrackingTest, EachRequestKindPicksItsFirstOffsetAndAnUnknownKindKeepsTheLast) {
    struct Row {
        CameraOffsetType kind;
        Vec3 offset;
    };
    // The order of the rows matters. Top has no entry and expects Bottom's offset from the row
    // above it; RightBottom likewise expects LeftMiddle's. Moving a row changes what these two
    // should see.
    const Row rows[] = {
        {CameraOffsetType::Middle, {0, 0, -10}},
        {CameraOffsetType::Bottom, {0, 2, -10}},
        {CameraOffsetType::Top, {0, 2, -10}}, // no entry: the offset stays
        {CameraOffsetType::LeftMiddle, {4, 0, -10}},
        {CameraOffsetType::RightBottom, {4, 0, -10}},
    };
    rig->interpolationFactor = 50; // t = 50 * 0.1 is clamped to 1: the rig lands in one frame
    for (const auto& r : rows) {
        Track(r.kind, false);
        EXPECT_EQ(rig->offset, r.offset) << static_cast<int>(r.kind);
        Frame(0.1f);
        EXPECT_EQ(RigPosition(), target->position() + r.offset) << static_cast<int>(r.kind);
    }
}

// In both modes a step covers the share t = factor * dt of the remaining way, with t limited to 1.
// In fixed mode a 0.1 s frame holds five steps of 0.02 s, each with t = 5 * 0.02 = 0.1. What
// remains is 0.9^5 = 0.59, so about 0.41 of the way is covered and x goes from 0 to about 4.1.
TEST_F(CameraTrackingTest, FollowsInFixedStepsOrAfterTheFrameAsConfigured) {
    struct Row {
        const char* name;
        CameraTracking::TypeUpdate type;
        float frameDt;
        float coveredShare; // of the way from the start to the desired point after one frame
    };
    const Row rows[] = {
        {"late: t = 5 * 0.1", CameraTracking::TypeUpdate::LateUpdate, 0.1f, 0.5f},
        {"late: t clamped to 1", CameraTracking::TypeUpdate::LateUpdate, 0.3f, 1.0f},
        {"fixed: five steps of t = 0.1", CameraTracking::TypeUpdate::FixedUpdate, 0.1f, static_cast<float>(1.0f - std::pow(0.9f, 5))},
        {"fixed: no step in a short frame", CameraTracking::TypeUpdate::FixedUpdate, 0.01f, 0.0f}, // last: it leaves 0.01 s behind
    };
    // The rig is one object shared by the rows, so mode, factor and position are set again each
    // time. Time left over in the fixed-step clock is not reset, which is why the row that leaves
    // some comes last.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        rig->typeUpdate = r.type;
        rig->interpolationFactor = 5;
        // The rig starts at the depth it should end at, so just x has a distance to cover: 10
        // units. The z check then shows that the depth is held during the move.
        rig->transform().SetPosition({0, 0, -10});
        Track(CameraOffsetType::Middle, false);
        const Vec3 start = RigPosition();
        const Vec3 desired = target->position() + Vec3{0, 0, -10};
        Frame(r.frameDt);
        const Vec3 expected = start + (desired - start) * r.coveredShare;
        EXPECT_NEAR(RigPosition().x, expected.x, 1e-4f);
        EXPECT_NEAR(RigPosition().z, expected.z, 1e-4f);
    }
}

// Both kinds of request run through the same approach from 10 units away. They differ in what
// happens once the rig is within kSnapDistance: one drops the target and clears its flag, the
// other goes on following.
TEST_F(CameraTrackingTest, ReleaseOnSnapLetsGoWithin001WhileAPlainRequestKeepsFollowing) {
    for (bool release : {true, false}) {
        SCOPED_TRACE(release ? "release when snapped" : "keep following");
        rig->transform().SetPosition({0, 0, -10});
        target->SetPosition({10, 0, 0});
        Track(CameraOffsetType::Middle, release);
        const Vec3 desired{10, 0, -10};
        int frames = 0;
        // The cap of 40 frames ends the loop for the plain request, which keeps its target. The
        // releasing request leaves earlier: 10 / 2^9 is about 0.0195, still too far, and 10 / 2^10
        // is about 0.0098, which is close enough.
        while (rig->Target() && frames < 40) {
            Frame(0.1f); // halves the distance each frame
            ++frames;
            const float d = Vec3::Distance(RigPosition(), desired);
            // While a releasing request still holds its target, the rig must not yet be within the
            // snap distance; once the target is gone, it must be. Together the two branches pin
            // the release to the very frame that crosses the limit. For a plain request the first
            // check holds trivially.
            if (rig->Target()) EXPECT_TRUE(!release || d >= CameraTracking::kSnapDistance) << d;
            else EXPECT_LT(d, CameraTracking::kSnapDistance);
        }
        if (release) {
            EXPECT_EQ(frames, 10); // 10 * 0.5^10 < 0.01 <= 10 * 0.5^9
            EXPECT_FALSE(rig->IsReleaseWhenSnap());
            const Vec3 resting = RigPosition();
            // Moving the target after the release shows that the rig has really let go. A rig
            // still following would cover half of the new distance in the next frame.
            target->SetPosition({20, 0, 0});
            Frame(0.1f);
            EXPECT_EQ(RigPosition(), resting);
        } else {
            EXPECT_EQ(rig->Target(), target);
            target->SetPosition({20, 0, 0});
            // Thirty halvings shrink the remaining distance of about 10 units to far below the
            // tolerance of 0.001.
            Frames(30, 0.1f);
            EXPECT_NEAR(RigPosition().x, 20.0f, 1e-3f);
            EXPECT_EQ(rig->Target(), target);
        }
    }
}

// Rotation and position follow have separate switches. With t = 5 * 0.1 = 0.5, a target turned by
// 90 degrees brings the rig to 45, while the position stays at the origin although the target
// stands at x = 10.
TEST_F(CameraTrackingTest, RotationFollowTurnsByTheSameShareAndALostTargetStopsTheRig) {
    rig->rotationFollow = true;
    rig->positionFollow = false;
    target->SetRotation(Eng::Quat::Euler(0, 0, 90));
    Track(CameraOffsetType::Middle, false);
    Frame(0.1f); // t = 0.5
    EXPECT_NEAR(Eng::Quat::Angle(rig->transform().rotation(), Eng::Quat::Euler(0, 0, 45)), 0.0f, 0.05f);
    EXPECT_EQ(RigPosition(), Vec3::zero());

    // Position follow is switched on before the target is destroyed. Left off, the rig would stand
    // still anyway and the last check would prove nothing about a lost target.
    rig->positionFollow = true;
    Eng::Destroy(target->gameObject());
    Frame(0.1f);
    EXPECT_EQ(rig->Target(), nullptr);
    EXPECT_EQ(RigPosition(), Vec3::zero());
}

// ---------------------------------------------------------------- camera shake

class CameraShakeTest : public TestSupport::EngineTest {
protected:
    // The shake settings differ in both duration and strength, so a mixed-up intensity shows in
    // the timing or in the amplitude. The reach of 5 is what the trigger positions in the tests
    // are measured against, from a shake object resting at the origin.
    void SetUp() override {
        shake = Eng::GameObject::Create("Shake")->AddComponent<CameraShake>();
        shake->mediumShake = {0.2f, 0.2f};
        shake->strongShake = {0.35f, 0.5f};
        shake->ultraShake = {0.5f, 1.0f};
        shake->maxLengthEffectShake = 5.0f;
        Frame(0.0f); // starts and subscribes
    }
    Vec3 Local() const { return shake->transform().localPosition(); }

    CameraShake* shake = nullptr;
    // A power of two is exact in binary floating point, so adding up frame times brings no
    // rounding drift into the elapsed time that the duration checks compare.
    static constexpr float kDt = 1.0f / 64.0f;
};

// Medium, Strong and Ultra take their values from the component. The zeros in the first two
// payloads and the nines in the third would show at once if the payload were used instead. None,
// and a value outside the enumeration, fall back to the duration and strength in the payload.
TEST_F(CameraShakeTest, IntensityPicksTheConfiguredDurationAndStrength) {
    struct Row {
        ShakeIntensity intensity;
        float payloadDuration, payloadStrength;
        float duration, strength;
    };
    const Row rows[] = {
        {ShakeIntensity::Medium, 0, 0, 0.2f, 0.2f},
        {ShakeIntensity::Strong, 0, 0, 0.35f, 0.5f},
        {ShakeIntensity::Ultra, 9, 9, 0.5f, 1.0f},
        {ShakeIntensity::None, 0.15f, 0.3f, 0.15f, 0.3f},
        {static_cast<ShakeIntensity>(7), 0.1f, 0.25f, 0.1f, 0.25f},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.intensity));
        // The trigger (3, 4, 0) is exactly 5 units from the origin, so these shakes are accepted
        // at the very edge of the reach.
        MorvaPipe::Publish(CameraShakePayload{r.payloadDuration, r.payloadStrength, r.intensity, {3, 4, 0}});
        EXPECT_EQ(shake->ShakeCount(), 1);
        float elapsed = 0, largest = 0;
        // The shake is timed in whole frames, so it ends at the first frame at or past its
        // duration. For 0.35 s that is 0.35 * 64 = 22.4, hence 23 frames or about 0.359 s, which
        // the window of one extra frame below allows. The limit of 2 s keeps a shake that does not
        // end from hanging the test.
        while (shake->ShakeCount() > 0 && elapsed < 2.0f) {
            Frame(kDt);
            elapsed += kDt;
            // Strength bounds x and y separately, so the largest single component is recorded
            // rather than the length of the displacement, which may be greater.
            largest = std::max({largest, std::fabs(Local().x), std::fabs(Local().y)});
            EXPECT_EQ(Local().z, 0.0f);
        }
        EXPECT_GE(elapsed, r.duration - 1e-4f);
        EXPECT_LE(elapsed, r.duration + kDt + 1e-4f);
        EXPECT_GT(largest, 0.0f);
        EXPECT_LE(largest, r.strength + 1e-4f);
        // Twenty frames are about 0.31 s, longer than the return takes. The next row therefore
        // starts from rest with no shake counted.
        Frames(20, kDt); // back to rest over 0.2 s
        EXPECT_EQ(Local(), Vec3::zero());
    }
}

TEST_F(CameraShakeTest, OnlyExplosionsWithinReachShakeMeasuredInThreeDimensions) {
    struct Row {
        Vec3 trigger;
        bool shakes;
    };
    const Row rows[] = {
        {{3, 4, 0}, true},      // exactly at the reach
        {{3, 4.01f, 0}, false}, // just beyond
        {{0, 0, 5}, true},
        {{0, 0, -5.01f}, false}, // depth counts
        {{1, 1, 1}, true},
    };
    for (const auto& r : rows) {
        MorvaPipe::Publish(CameraShakePayload{0, 0, ShakeIntensity::Strong, r.trigger});
        EXPECT_EQ(shake->ShakeCount(), r.shakes ? 1 : 0) << r.trigger.x << "," << r.trigger.y << "," << r.trigger.z;
        // Forty frames are 0.625 s, enough for the strong shake of 0.35 s and its return of 0.2 s,
        // so a row is not measured from a displaced position.
        Frames(40, kDt); // finish and rest
        EXPECT_EQ(shake->ShakeCount(), 0);
    }
}

// Two shakes run side by side, each with its own end. The return to rest belongs to the moment the
// count reaches zero, not to the end of the first shake.
TEST_F(CameraShakeTest, OverlappingShakesRestOnlyAfterTheLast) {
    shake->transform().SetLocalPosition({0.5f, 0, 0}); // displaced before: the rest is (0, 0, 0)
    MorvaPipe::Publish(CameraShakePayload{0, 0, ShakeIntensity::Strong, {}}); // 0.35 s
    Frames(6, kDt);                                                            // ~0.09 s
    MorvaPipe::Publish(CameraShakePayload{0, 0, ShakeIntensity::Ultra, {}});  // 0.5 s, to ~0.59 s
    EXPECT_EQ(shake->ShakeCount(), 2);
    Frames(20, kDt); // ~0.41 s: the first has ended
    EXPECT_EQ(shake->ShakeCount(), 1);
    Frames(14, kDt); // ~0.63 s: the second has ended
    EXPECT_EQ(shake->ShakeCount(), 0);
    // The return has run for only about 0.03 s of its 0.2 s here: 40 frames make 0.625 s and the
    // second shake ended near 0.594 s. A position already at zero would mean a jump instead of a
    // gradual return.
    EXPECT_NE(Local(), Vec3::zero());
    Frames(14, kDt); // 0.2 s of return
    EXPECT_EQ(Local(), Vec3::zero());
}

// ---------------------------------------------------------------- UI: a canvas and pointers

// An overlay canvas on the default 1920 x 1080 screen, with helpers to place panels and to send
// pointer events through the engine's input stream.
class PointerUITest : public TestSupport::EngineTest {
protected:
    // No frame runs here. Derived fixtures and tests add their widgets first and then run the
    // frame that starts them and lays the canvas out.
    void SetUp() override {
        auto* go = Eng::CreateUIObject("Canvas");
        canvas = go->AddComponent<Eng::Canvas>();
    }

    // A panel of `size` canvas units at `anchored` from the parent's centre; a ray-cast target
    // unless `hit` is false.
    Eng::RectTransform* Panel(const std::string& name, Eng::Transform* parent, Vec2 size, Vec2 anchored = {},
                              bool hit = true) {
        // A null parent places the panel directly on the canvas, so its position counts from the
        // middle of the screen.
        auto* go = Eng::CreateUIObject(name, parent ? parent : &canvas->transform());
        auto* rt = go->transformAs<Eng::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(anchored);
        if (hit) go->AddComponent<Eng::Image>();
        return rt;
    }
    // No camera is passed because an overlay canvas is drawn straight to the screen, so the result
    // is in the same pixels that the pointer events use.
    static Vec2 ScreenOf(const Eng::Transform& t) { return Eng::RectTransformUtility::WorldToScreenPoint(nullptr, t.position()); }

    // These helpers only queue an event. A widget reacts when the next Frame() delivers it, so
    // tests run a frame before reading any state. Events queued before the same frame arrive
    // together.
    void Down(int finger, Vec2 p) { Input::QueuePointerDown(finger, p); }
    void Move(int finger, Vec2 p) { Input::QueuePointerMove(finger, p); }
    void Up(int finger, Vec2 p) { Input::QueuePointerUp(finger, p); }

    Eng::Canvas* canvas = nullptr;
};

// ---------------------------------------------------------------- pointer widgets and joysticks

class JoystickTest : public PointerUITest {
protected:
    // A joystick area on the left with a ring of 200 units (100 radius) and its knob; a hold
    // button on the right. The canvas scale is 2, so a ring radius is 200 pixels.
    template <class TJoystick = JoystickBase>
    TJoystick* Build(float scale = 2.0f, std::function<void(TJoystick&)> configure = nullptr) {
        // At scale 2 the 1920 x 1080 screen is 960 x 540 canvas units. The area reaches from x =
        // -450 to -50 and the button from 275 to 425, so they do not overlap and both fit on the
        // screen.
        canvas->SetScaleFactor(scale);
        area = Panel("JoystickArea", nullptr, {400, 400}, {-250, 0});
        // The ring sits off the centre of the area, so measuring from the wrong centre would show
        // in the read-outs. Ring and knob are not ray-cast targets; presses go to the area. That
        // area is large enough to catch a press 1.5 radii right of or below the ring's centre.
        ring = Panel("Background", area, {200, 200}, {20, -10}, false);
        knob = Panel("Handle", ring, {80, 80}, {10, 10}, false);
        // Set up while inactive, as a copied template would be, then woken.
        area->gameObject().SetActive(false);
        auto* stick = area->gameObject().AddComponent<TJoystick>();
        stick->background = ring;
        stick->handle = knob;
        stick->deadZone = -0.2f; // stored as its absolute value when the stick starts
        // Extra settings go in before the object is activated, so the stick finds them when it
        // wakes.
        if (configure) configure(*stick);
        area->gameObject().SetActive(true);
        joystick = stick;
        auto* buttonRect = Panel("FireButton", nullptr, {150, 150}, {350, 0});
        button = buttonRect->gameObject().AddComponent<MonoPointerCallback>();
        button->OnPointer += [this](PointerType t) { phases.push_back(t); };
        Frame(); // start, and lay the canvas out
        return stick;
    }
    Vec2 RingCentre() const { return ScreenOf(*ring); }
    float RadiusPx() const { return 100.0f * canvas->scaleFactor(); }
    // A point `share` ring radii from the ring's centre, at `degreesFromUp` (clockwise).
    Vec2 Push(float share, float degreesFromUp) const {
        // The angle runs clockwise from up, so sine gives x and cosine gives y. Push(0.5, 90) at
        // scale 2 is 0.5 * 200 = 100 pixels to the right of the ring's centre.
        const float a = degreesFromUp * Eng::Mathf::Deg2Rad;
        return RingCentre() + Vec2(std::sin(a), std::cos(a)) * (share * RadiusPx());
    }

    Eng::RectTransform* area = nullptr;
    Eng::RectTransform* ring = nullptr;
    Eng::RectTransform* knob = nullptr;
    JoystickBase* joystick = nullptr;
    MonoPointerCallback* button = nullptr;
    std::vector<PointerType> phases;
};

// Build places the knob at (10, 10) and assigns neither the canvas nor the base rectangle. The
// centred knob and the two references are therefore the stick's own work when it starts.
TEST_F(JoystickTest, StartCentresTheKnobAndTakesAbsoluteSettings) {
    Build();
    EXPECT_FLOAT_EQ(joystick->DeadZone(), 0.2f);
    joystick->SetHandleRange(-1.5f);
    EXPECT_FLOAT_EQ(joystick->HandleRange(), 1.5f);
    EXPECT_EQ(knob->anchoredPosition(), Vec2::zero());
    EXPECT_EQ(knob->anchorMin(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(knob->anchorMax(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(joystick->canvas.get(), canvas);
    EXPECT_EQ(joystick->baseRect.get(), area);
    EXPECT_TRUE(joystick->Idle());
}

// Snapping changes the read-out but not the knob. At 30 degrees with snapX, Horizontal reads 1
// although the raw push is 0.8 * sin 30 = 0.4, and the knob stays 0.8 radii out. Near the other
// axis, as at 20 degrees, the snapped read-out is 0. An axis option does restrict the knob: in the
// last row it moves just 0.6 * sin 150 = 0.3 radii.
TEST_F(JoystickTest, ReadOutTableDeadZoneRingAxisAndSnapping) {
    Build();
    struct Row {
        const char* name;
        AxisOptions axis;
        bool snapX, snapY;
        float handleRange;
        float share, degreesFromUp; // where the press lands
        float horizontal, vertical; // read-outs
        float knobRadii;            // knob distance from the centre, in ring radii
    };
    const float s30 = std::sin(30 * Eng::Mathf::Deg2Rad);
    const Row rows[] = {
        {"inside the dead zone", AxisOptions::Both, false, false, 1, 0.15f, 90, 0, 0, 0},
        {"half way right", AxisOptions::Both, false, false, 1, 0.5f, 90, 0.5f, 0, 0.5f},
        {"beyond the ring: length 1, knob at the ring", AxisOptions::Both, false, false, 1, 1.5f, 90, 1, 0, 1},
        {"beyond the ring with a longer handle range", AxisOptions::Both, false, false, 1.5f, 1.5f, 180, 0, -1, 1.5f},
        {"horizontal only: a push straight up reads zero", AxisOptions::Horizontal, false, false, 1, 0.8f, 0, 0, 0, 0},
        {"vertical only: a push right reads zero", AxisOptions::Vertical, false, false, 1, 0.8f, 90, 0, 0, 0},
        {"snapX at 20 degrees from up", AxisOptions::Both, true, false, 1, 0.8f, 20, 0, 0.8f * std::cos(20 * Eng::Mathf::Deg2Rad), 0.8f},
        {"snapX at 30 degrees from up", AxisOptions::Both, true, false, 1, 0.8f, 30, 1, 0.8f * std::cos(30 * Eng::Mathf::Deg2Rad), 0.8f},
        {"snapX at 30 degrees to the left", AxisOptions::Both, true, false, 1, 0.8f, -30, -1, 0.8f * std::cos(30 * Eng::Mathf::Deg2Rad), 0.8f},
        {"snapY at 100 degrees from up", AxisOptions::Both, false, true, 1, 0.8f, 100, 0.8f * std::sin(100 * Eng::Mathf::Deg2Rad), 0, 0.8f},
        {"snapY at 60 degrees from up", AxisOptions::Both, false, true, 1, 0.8f, 60, 0.8f * std::sin(60 * Eng::Mathf::Deg2Rad), 1, 0.8f},
        {"snap on a restricted axis gives the sign", AxisOptions::Horizontal, true, false, 1, 0.6f, 150, 1, 0, 0.6f * s30},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        joystick->SetAxisOptions(r.axis);
        joystick->SetSnapX(r.snapX);
        joystick->SetSnapY(r.snapY);
        joystick->SetHandleRange(r.handleRange);
        // The settings are changed before the press, since the press itself computes the push that
        // is read below.
        Down(0, Push(r.share, r.degreesFromUp));
        Frame();
        EXPECT_TRUE(joystick->IsActive());
        EXPECT_NEAR(joystick->Horizontal(), r.horizontal, 1e-3f);
        EXPECT_NEAR(joystick->Vertical(), r.vertical, 1e-3f);
        // The knob position is in canvas units, where the ring radius is 100 at whatever scale the
        // canvas has.
        EXPECT_NEAR(knob->anchoredPosition().magnitude(), r.knobRadii * 100.0f, 0.1f);
        Up(0, Push(r.share, r.degreesFromUp));
        Frame();
        EXPECT_FALSE(joystick->IsActive());
        EXPECT_TRUE(joystick->Idle());
        EXPECT_EQ(knob->anchoredPosition(), Vec2::zero());
    }
}

TEST_F(JoystickTest, AngleOfAPushRightIsMinus90AndUpIsZero) {
    Build();
    struct Row {
        float degreesFromUp, angle;
    };
    // Angles grow counterclockwise, opposite to degreesFromUp. Straight down is expected as -180,
    // not 180, so the sign matters to callers that compare angles. The push of 0.7 is well outside
    // the dead zone of 0.2.
    for (const Row& r : {Row{90, -90}, Row{0, 0}, Row{-90, 90}, Row{180, -180}}) {
        Down(0, Push(0.7f, r.degreesFromUp));
        Frame();
        EXPECT_NEAR(joystick->Angle(), r.angle, 0.01f) << r.degreesFromUp;
        const Vec3 up = joystick->QuaternionAngle() * Vec3::up();
        // Turning the up vector by angle a gives x = -sin a. For a push to the right a is -90 and
        // x is 1, so the rotation points an upright object along the push.
        EXPECT_NEAR(up.x, -std::sin(r.angle * Eng::Mathf::Deg2Rad), 1e-4f);
        Up(0, RingCentre());
        Frame();
    }
}

// Each widget has to keep to the finger that pressed it. The frames mix the events of both fingers
// so that a widget reacting to the other one's move or release would show.
TEST_F(JoystickTest, TwoFingersSteerTheStickAndHoldTheButtonIndependently) {
    Build();
    const Vec2 buttonAt = ScreenOf(button->transform());
    // Frame 1: finger 0 pushes the stick half way right, finger 1 presses the button.
    Down(0, Push(0.5f, 90));
    Down(1, buttonAt);
    Frame();
    EXPECT_NEAR(joystick->Horizontal(), 0.5f, 1e-3f);
    EXPECT_TRUE(joystick->IsPointerDown());
    EXPECT_TRUE(joystick->IsDrag()); // the press runs the drag step
    // A press makes the button held at once but not dragged, unlike the stick. A drag is reported
    // only when the finger moves.
    EXPECT_TRUE(button->IsPointerDown() && button->IsHold() && !button->IsDrag());
    EXPECT_EQ(phases, (std::vector<PointerType>{PointerType::PointerDown}));

    // Frame 2: both move; the stick follows finger 0 only, the button reports a drag.
    Move(0, Push(0.8f, 0));
    Move(1, buttonAt + Vec2(30, 0));
    Frame();
    EXPECT_NEAR(joystick->Horizontal(), 0.0f, 1e-3f);
    EXPECT_NEAR(joystick->Vertical(), 0.8f, 1e-3f);
    EXPECT_TRUE(button->IsDrag());
    EXPECT_EQ(phases.back(), PointerType::Drag);

    // Frame 3: finger 1 lets go: None then PointerUp; the stick stays held.
    phases.clear();
    Up(1, buttonAt + Vec2(30, 0));
    Frame();
    EXPECT_EQ(phases, (std::vector<PointerType>{PointerType::None, PointerType::PointerUp}));
    EXPECT_FALSE(button->IsPointerDown() || button->IsHold() || button->IsDrag());
    EXPECT_TRUE(joystick->IsActive());
    EXPECT_NEAR(joystick->Vertical(), 0.8f, 1e-3f);

    // Frame 4: finger 0 lets go, released away from the stick.
    Up(0, Vec2(1900, 1000));
    // The release point is outside the area, which covers x 60 to 860 and y 140 to 940 in pixels.
    // The stick still has to end its push, because the release belongs to the widget that was
    // pressed and not to what lies under the finger.
    Frame();
    EXPECT_FALSE(joystick->IsActive());
    EXPECT_FALSE(joystick->IsPointerDown() || joystick->IsHold() || joystick->IsDrag());
    EXPECT_TRUE(joystick->Idle());
    EXPECT_EQ(knob->anchoredPosition(), Vec2::zero());
}

TEST_F(JoystickTest, ScaleFactorSetsHowManyPixelsARadiusIs) {
    for (float scale : {1.0f, 2.0f, 0.5f}) {
        // The first round has nothing to remove. Later rounds destroy the old widgets, with ring
        // and knob going along as children of the area, and run a frame before building anew, so
        // that an old area cannot take the press meant for the new one.
        if (area) {
            Eng::Destroy(area->gameObject());
            Eng::Destroy(button->gameObject());
            Frame();
        }
        Build(scale);
        // The press is 0.4 radii out in pixels: 40 at scale 1, 80 at scale 2 and 20 at scale 0.5.
        // Read-out and knob position must come out the same for the three, as the stick divides
        // the scale out.
        Down(0, RingCentre() + Vec2(0.4f * 100.0f * scale, 0));
        Frame();
        EXPECT_NEAR(joystick->Horizontal(), 0.4f, 1e-3f) << scale;
        EXPECT_NEAR(knob->anchoredPosition().x, 40.0f, 0.05f) << scale; // canvas units
        Up(0, RingCentre());
        Frame();
    }
}

TEST_F(JoystickTest, FlexibleStickJumpsUnderTheThumbAndGoesBackOnRelease) {
    auto* panelGo = Panel("JoystickPanel", nullptr, {10, 10}, {0, 400}, false);
    auto* group = panelGo->gameObject().AddComponent<Eng::CanvasGroup>();
    group->SetAlpha(0);
    // The panel group is handed over through the configure callback, so the stick has it before it
    // is activated.
    auto* stick = Build<JoystickFlexiable>(2.0f, [group](JoystickFlexiable& j) { j.joystickControlUI = group; });
    const Vec2 placed{20, -10};
    // The stick records where the ring was placed when it starts. This is the position that a
    // release goes back to.
    EXPECT_EQ(stick->originPosition, placed);

    // A press 120 units right of and 60 above the area's centre (scale 2: pixels twice that).
    const Vec2 areaCentre = ScreenOf(*area);
    const Vec2 pressAt = areaCentre + Vec2(240, 120);
    Down(0, pressAt);
    Frame(0.1f);
    EXPECT_NEAR(ScreenOf(*ring).x, pressAt.x, 0.01f);
    EXPECT_NEAR(ScreenOf(*ring).y, pressAt.y, 0.01f);
    // The ring's centre is moved to the press point, so the push is zero: the stick is active and
    // idle at the same time.
    EXPECT_EQ(knob->anchoredPosition(), Vec2::zero());
    EXPECT_TRUE(stick->Idle());
    EXPECT_TRUE(stick->IsActive());
    EXPECT_GT(group->alpha(), 0.0f); // fading in over 0.2 s
    EXPECT_LT(group->alpha(), 1.0f);
    // The total is now 0.25 s, past the 0.2 s fade, so the alpha has reached its end value.
    Frame(0.15f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);

    // The next drag steers from where the ring now sits.
    Move(0, pressAt + Vec2(0, 100)); // half a radius up (radius 200 px)
    Frame();
    // The 100 pixels upward read as 100 / 200 = 0.5 from the moved ring. Measured from the
    // original place, the horizontal read-out would not be zero.
    EXPECT_NEAR(stick->Vertical(), 0.5f, 1e-3f);
    EXPECT_NEAR(stick->Horizontal(), 0.0f, 1e-3f);

    Up(0, pressAt + Vec2(0, 100));
    Frame();
    // The ring and the panel return within the frame of the release; there is no fade out.
    EXPECT_EQ(ring->anchoredPosition(), placed);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);

    // A short tap: the fade-in still running at the release does not bring the panel back.
    Down(0, areaCentre);
    Frame(0.05f);
    Up(0, areaCentre);
    Frame(0.05f);
    // Half a second is longer than the whole fade-in. Had the fade survived the release, the panel
    // would be visible again by now.
    Frames(10, 0.05f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_EQ(ring->anchoredPosition(), placed);
}

// The steps build on one another and run in order on the same widget. The last press uses a
// different finger number and comes after a drag, so it also shows that the drag flag does not
// carry over into a new press.
TEST_F(PointerUITest, MonoPointerRecordsPressDragAndHoldPerPhase) {
    auto* rt = Panel("Hold", nullptr, {200, 200});
    auto* pointer = rt->gameObject().AddComponent<MonoPointer>();
    Frame();
    const Vec2 at = ScreenOf(*rt);
    struct Step {
        const char* what;
        std::function<void()> send;
        bool down, drag, hold;
    };
    const Step steps[] = {
        {"press", [&] { Down(3, at); }, true, false, true},
        {"drag", [&] { Move(3, at + Vec2(40, 0)); }, true, true, true},
        {"release", [&] { Up(3, at + Vec2(40, 0)); }, false, false, false},
        {"press again", [&] { Down(4, at); }, true, false, true},
    };
    for (const auto& s : steps) {
        s.send();
        Frame();
        EXPECT_EQ(pointer->IsPointerDown(), s.down) << s.what;
        EXPECT_EQ(pointer->IsDrag(), s.drag) << s.what;
        EXPECT_EQ(pointer->IsHold(), s.hold) << s.what;
    }
}

// ---------------------------------------------------------------- camera drag within bounds

class CameraDragTest : public PointerUITest {
protected:
    // The camera is tagged before the drag component starts, because the component is given no
    // camera and has to find the main one itself. Anchors from (0, 0) to (1, 1) with no extra size
    // stretch the surface over the whole canvas, so a press anywhere on the screen lands on it.
    void SetUp() override {
        PointerUITest::SetUp();
        auto* camGo = Eng::GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camera = camGo->AddComponent<Eng::Camera>();
        camera->orthographicSize = 5; // 10 world units over 1080 pixels
        camGo->transform().SetPosition({0, 0, -10});
        auto* surface = Panel("DragSurface", nullptr, {0, 0});
        surface->SetAnchors({0, 0}, {1, 1});
        drag = surface->gameObject().AddComponent<CameraDraging>();
        Frame();
    }
    Vec3 CameraAt() const { return camera->transform().position(); }
    // One drag of `pixels` with finger `finger`, pressed at the screen centre.
    void DragBy(Vec2 pixels, int finger = 0) {
        // Press, move and release get a frame each, and the finger is up at the end. Consecutive
        // drags therefore do not affect one another except through the camera position they leave.
        Down(finger, {960, 540});
        Frame();
        Move(finger, Vec2(960, 540) + pixels);
        Frame();
        Up(finger, Vec2(960, 540) + pixels);
        Frame();
    }

    Eng::Camera* camera = nullptr;
    CameraDraging* drag = nullptr;
    // An orthographic size is half the view height, so 5 gives 10 units over 1080 pixels, about
    // 0.00926 per pixel. This has to change together with the size set in SetUp.
    static constexpr float kUnitsPerPixel = 10.0f / 1080.0f;
};

TEST_F(CameraDragTest, DefaultsToTheMainCameraWithDragOnAndLimited) {
    EXPECT_EQ(drag->mainCamera.get(), camera);
    EXPECT_EQ(drag->targetToMove.get(), &camera->transform());
    EXPECT_TRUE(drag->IsActive());
    EXPECT_TRUE(drag->isLimited);
    EXPECT_EQ(drag->dragDirection, CameraDraging::DragDirection::Both);
    EXPECT_FLOAT_EQ(drag->speed, 1.0f);
}

// The camera moves opposite to the pointer, so the scene appears to follow the finger. In the
// clamped row, 300 pixels right and down ask for (-2.78, 2.78), which the bounds cut to (-0.5,
// 1.0). The first row reaches x = -0.93, beyond the same minimum, and is left alone because its
// limit is off.
TEST_F(CameraDragTest, DragMovesTheViewAgainstThePointerPerDirectionWithinBounds) {
    struct Row {
        const char* name;
        CameraDraging::DragDirection direction;
        bool limited;
        float speed;
        Vec2 pixels;
        Vec2 expected; // camera x, y afterwards (from 0, 0)
    };
    const float u = kUnitsPerPixel;
    const Row rows[] = {
        {"both axes", CameraDraging::DragDirection::Both, false, 1, {100, 50}, {-100 * u, -50 * u}},
        {"horizontal only", CameraDraging::DragDirection::Horizontal, false, 1, {100, 50}, {-100 * u, 0}},
        {"vertical only", CameraDraging::DragDirection::Vertical, false, 1, {100, 50}, {0, -50 * u}},
        {"speed doubles the movement", CameraDraging::DragDirection::Both, false, 2, {-100, 0}, {200 * u, 0}},
        {"clamped into the bounds", CameraDraging::DragDirection::Both, true, 1, {300, -300}, {-0.5f, 1.0f}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Drags add to the current position, so the camera is put back to the origin for the
        // expected values to hold.
        camera->transform().SetPosition({0, 0, -10});
        drag->dragDirection = r.direction;
        drag->isLimited = r.limited;
        drag->speed = r.speed;
        drag->minBounds = {-0.5f, -1.0f};
        drag->maxBounds = {5.0f, 1.0f};
        DragBy(r.pixels);
        EXPECT_NEAR(CameraAt().x, r.expected.x, 1e-4f);
        EXPECT_NEAR(CameraAt().y, r.expected.y, 1e-4f);
        EXPECT_FLOAT_EQ(CameraAt().z, -10.0f);
        EXPECT_FALSE(drag->IsDragging());
    }
}

// The view is checked right after Publish with no frame run, so the clamping has to happen in the
// message handler and not wait for the next drag.
TEST_F(CameraDragTest, BoundsRequestsSnapTheViewInsideAtOnce) {
    struct Row {
        const char* name;
        bool limited;
        Vec2 min, max;
        Vec3 from, expected;
    };
    // In the third row x has a minimum of 4 above a maximum of 1, and the view goes to 4. The last
    // row starts outside both the old and the requested bounds, so being moved by either would
    // show. It must also stay last, since the drag after the loop relies on the limit being off.
    const Row rows[] = {
        {"outside: snapped in", true, {0, 0}, {5, 2}, {10, 3, -10}, {5, 2, -10}},
        {"inside: unchanged", true, {0, 0}, {5, 2}, {1, 1, -10}, {1, 1, -10}},
        {"minimum above maximum: the minimum wins", true, {4, 0}, {1, 5}, {0, 3, -10}, {4, 3, -10}},
        {"unlimited: not moved, old bounds kept", false, {100, 100}, {200, 200}, {-7, 9, -10}, {-7, 9, -10}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        drag->minBounds = {-1, -1};
        drag->maxBounds = {1, 1};
        camera->transform().SetPosition(r.from);
        MorvaPipe::Publish(SetCameraBoundsPayload{r.limited, r.min, r.max});
        EXPECT_EQ(CameraAt(), r.expected);
        EXPECT_EQ(drag->isLimited, r.limited);
        EXPECT_EQ(drag->minBounds, r.limited ? r.min : Vec2(-1, -1));
    }
    // After an unlimited request a drag goes anywhere.
    camera->transform().SetPosition({0, 0, -10});
    // The drag is 864 * 10 / 1080 = 8 units, far outside the bounds of -1 to 1 that are still
    // stored.
    DragBy({-864, 0});
    EXPECT_NEAR(CameraAt().x, 8.0f, 1e-3f);
}

TEST_F(CameraDragTest, DisablingTheDragEndsOneInProgressAndABareDragDoesNothing) {
    // With the limit off, a camera that stays put can only mean that the drag was ignored, not
    // that the bounds held it.
    drag->isLimited = false;
    Down(0, {960, 540});
    Frame();
    EXPECT_TRUE(drag->IsDragging());
    MorvaPipe::Publish(EnableCameraDragPayload{false});
    EXPECT_FALSE(drag->IsDragging());
    // The finger is still down after the drag was disabled, so its further moves reach the widget
    // and must leave the camera where it is.
    Move(0, {1060, 540});
    Frame();
    EXPECT_EQ(CameraAt(), Vec3(0, 0, -10));
    Up(0, {1060, 540});
    Frame();
    // A press while disabled does not start a drag; enabling again needs a new press.
    Down(0, {960, 540});
    Frame();
    EXPECT_FALSE(drag->IsDragging());
    MorvaPipe::Publish(EnableCameraDragPayload{true});
    // The finger went down while dragging was disabled. Its move after the enable request must not
    // be taken up as a drag that began halfway.
    Move(0, {1060, 540});
    Frame();
    EXPECT_EQ(CameraAt(), Vec3(0, 0, -10));
    Up(0, {1060, 540});
    Frame();
    // A fresh press with another finger shows that the enable request did take effect: 108 pixels
    // are exactly 1 unit, to the left.
    DragBy({108, 0}, 1);
    EXPECT_NEAR(CameraAt().x, -1.0f, 1e-4f);
}

} // namespace
