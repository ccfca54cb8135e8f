// Pointer stream, touches, mouse-style queries, captures, the screen and camera conversions.
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineFixture.h"

#include <tuple>
#include <vector>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

// Reads the mouse-style queries from Update, as game code does.
class MouseProbe : public Behaviour {
public:
    // Frame numbers are kept instead of flags, so a test can check after the run in exactly which
    // frames each query answered true, and that it answered false in the others.
    std::vector<int> downFrames, upFrames, heldFrames;

protected:
    void Update() override {
        if (Input::GetMouseButtonDown(0)) downFrames.push_back(Time::frameCount());
        if (Input::GetMouseButtonUp(0)) upFrames.push_back(Time::frameCount());
        if (Input::GetMouseButton(0)) heldFrames.push_back(Time::frameCount());
    }
};

// Captures every pointer that goes down and keeps the events it receives.
class Grabber : public Behaviour {
public:
    std::vector<PointerEvent> received;
    // With the default 0 each touch id is taken, while the right mouse button, which is pointer
    // -2, is left alone.
    int captureFrom = 0; // only pointers with ids >= this

protected:
    void Update() override {
        // Capturing comes before reading. EventsFor then already knows the new owner, so the Down
        // that led to the capture is received too; read first, it would be asked for before the
        // capture exists.
        for (const auto& e : Input::Pointers())
            if (e.type == PointerEventType::Down && e.pointerId >= captureFrom) Input::CapturePointer(e.pointerId, *this);
        for (const auto& e : Input::EventsFor(*this)) received.push_back(e);
    }
};

// Reduces the current frame's events to id and type, in arrival order, so one comparison checks
// both content and order. Call it after Frame() and before the next one, because the list covers a
// single frame.
std::vector<std::pair<int, PointerEventType>> Stream() {
    std::vector<std::pair<int, PointerEventType>> out;
    for (const auto& e : Input::Pointers()) out.emplace_back(e.pointerId, e.type);
    return out;
}

using Ev = std::pair<int, PointerEventType>;

} // namespace

class InputTest : public EngineTest {};

TEST_F(InputTest, TwoFingersPressedInOneFrameEachGetTheirOwnDownAndUp) {
    auto* probe = GameObject::Create("probe")->AddComponent<MouseProbe>();
    Input::QueuePointerDown(0, {100, 100});
    Input::QueuePointerDown(1, {500, 300});
    EXPECT_EQ(Input::touchCount(), 0) << "queued events wait for the next input phase";
    // Frame() runs the input phase first and then Update, so the probe sees the press in the same
    // frame in which it leaves the queue.
    Frame(); // frame 1

    EXPECT_EQ(Stream(), (std::vector<Ev>{{0, PointerEventType::Down}, {1, PointerEventType::Down}}));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).position, (Vec2{500, 300}));
    EXPECT_EQ(Input::mousePosition(), (Vec3{100, 100, 0})) << "the first finger is the primary pointer";

    Frame(); // frame 2: nothing happens
    // The event list is empty in a quiet frame, but touches are state: both fingers are still
    // listed, now as Stationary.
    EXPECT_TRUE(Input::Pointers().empty());
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    // The release may come at a new place. The finger went down at x 500 and lifts at 510, so the
    // ended touch reports a delta of (10, 0) without any move event.
    Input::QueuePointerUp(1, {510, 300});
    Frame(); // frame 3: only the second finger lifts
    EXPECT_EQ(Stream(), (std::vector<Ev>{{1, PointerEventType::Up}}));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, (Vec2{10, 0}));
    EXPECT_TRUE(Input::GetMouseButton(0)) << "the primary finger is still down";

    // An ended touch stays listed for the frame of its release, where its Ended phase can be read,
    // and leaves in the next. The count therefore falls to 1 here and not in frame 3.
    Frame(); // frame 4
    EXPECT_EQ(Input::touchCount(), 1);
    Input::QueuePointerUp(0, {100, 100});
    Frame(); // frame 5
    EXPECT_EQ(Stream(), (std::vector<Ev>{{0, PointerEventType::Up}}));
    Frame(); // frame 6
    EXPECT_EQ(Input::touchCount(), 0);

    // Button 0 follows the primary finger only: the second finger's release in frame 3 leaves no
    // trace. The release frame 5 counts as up and no longer as held, so the held frames stop at 4.
    EXPECT_EQ(probe->downFrames, (std::vector<int>{1}));
    EXPECT_EQ(probe->upFrames, (std::vector<int>{5}));
    EXPECT_EQ(probe->heldFrames, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, MouseDownAndUpAreTrueOnlyInTheirFrame) {
    // One step is one frame. The three flags are independent: a click inside one frame sets down
    // and up together, yet held is false because the button is no longer pressed when the frame's
    // events have been applied.
    struct Step {
        std::vector<std::tuple<bool, int>> queue; // (down?, button)
        bool down, held, up;
    };
    // Right button: press, hold, release, idle; then a click inside one frame.
    const std::vector<Step> steps = {
        {{{true, 1}}, true, true, false},
        {{}, false, true, false},
        {{{false, 1}}, false, false, true},
        {{}, false, false, false},
        {{{true, 1}, {false, 1}}, true, false, true},
        {{}, false, false, false},
        {{{false, 1}}, false, false, false}, // a release without a press is dropped
    };
    // The steps share the button's state, so their order matters: the release in step 2 needs the
    // press from step 0, and the last release is dropped because step 4 already let the button go.
    for (size_t i = 0; i < steps.size(); ++i) {
        for (auto [down, b] : steps[i].queue) {
            if (down) Input::QueueMouseButtonDown(b, {40, 50});
            else Input::QueueMouseButtonUp(b, {40, 50});
        }
        Frame();
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(Input::GetMouseButtonDown(1), steps[i].down);
        EXPECT_EQ(Input::GetMouseButton(1), steps[i].held);
        EXPECT_EQ(Input::GetMouseButtonUp(1), steps[i].up);
        EXPECT_FALSE(Input::GetMouseButton(0));
    }
    // The in-frame click is in the stream as pointer -2, pressed and released.
    Input::QueueMouseButtonDown(1, {1, 2});
    Input::QueueMouseButtonUp(1, {3, 2});
    Frame();
    EXPECT_EQ(Stream(), (std::vector<Ev>{{-2, PointerEventType::Down}, {-2, PointerEventType::Up}}));
    // The second event is the release. It went from (1, 2) to (3, 2), so its delta is (2, 0),
    // measured from the press.
    EXPECT_EQ(Input::Pointers()[1].delta, (Vec2{2, 0}));
    EXPECT_EQ(Input::touchCount(), 0) << "the mouse is no touch";
}

TEST_F(InputTest, PointerDeltasAddUpWithinAFrameAndResetAfterIt) {
    Input::QueuePointerDown(3, {10, 10});
    Frame();
    Input::QueuePointerMove(3, {15, 12});
    Input::QueuePointerMove(3, {20, 20});
    Input::QueuePointerMove(9, {0, 0}); // a finger that is not down: dropped
    Frame();
    ASSERT_EQ(Input::Pointers().size(), 2u);
    EXPECT_EQ(Input::Pointers()[0].type, PointerEventType::Drag);
    // Each event carries only its own step: (10, 10) to (15, 12) is (5, 2), and on to (20, 20) is
    // (5, 8). The touch and the pointer state below report the sum for the frame, (10, 10).
    EXPECT_EQ(Input::Pointers()[0].delta, (Vec2{5, 2}));
    EXPECT_EQ(Input::Pointers()[1].delta, (Vec2{5, 8}));
    // The press position stays where the finger went down, however many drags follow.
    EXPECT_EQ(Input::Pointers()[1].pressPosition, (Vec2{10, 10}));
    const Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, (Vec2{10, 10}));
    EXPECT_EQ(Input::GetPointer(3)->delta, (Vec2{10, 10}));
    // The only finger down is the primary pointer even though its id is 3, so the mouse position
    // follows it.
    EXPECT_EQ(Input::mousePosition(), (Vec3{20, 20, 0}));

    // Without new events the delta returns to zero, but the pointer is still down and
    // GetPointer(3) still finds it.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{}));
    EXPECT_EQ(Input::GetPointer(3)->delta, (Vec2{}));
}

TEST_F(InputTest, ATapInsideOneFrameStillBeginsThenEnds) {
    Input::QueuePointerDown(0, {7, 7});
    Input::QueuePointerUp(0, {7, 7});
    Frame();
    EXPECT_EQ(Stream(), (std::vector<Ev>{{0, PointerEventType::Down}, {0, PointerEventType::Up}}));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // A touch has a single phase per frame, so the tap is spread over two: Began in the first,
    // Ended in this one. The event stream and the mouse queries do not wait; they reported both
    // press and release in the first frame.
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::Pointers().empty());
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, CapturedPointersReachOnlyTheirOwner) {
    auto* grabber = GameObject::Create("stick")->AddComponent<Grabber>();
    grabber->captureFrom = 1; // finger 0 stays free
    Input::QueuePointerDown(0, {0, 0});
    Input::QueuePointerDown(1, {50, 50});
    Frame();
    EXPECT_EQ(Input::PointerCaptureOwner(1), grabber);
    EXPECT_EQ(Input::PointerCaptureOwner(0), nullptr);
    PointerFilter free;
    free.uncapturedOnly = true;
    // The grabber captured finger 1 during Update, after its Down had entered the stream. The
    // filter goes by the capture as it stands now, so that Down is hidden and only finger 0 is
    // left.
    ASSERT_EQ(Input::Pointers(free).size(), 1u);
    EXPECT_EQ(Input::Pointers(free)[0].pointerId, 0);

    Input::QueuePointerMove(0, {5, 0});
    Input::QueuePointerMove(1, {60, 50});
    Input::QueuePointerUp(1, {60, 55});
    // In this first frame the owner still receives the Drag and the Up. The second frame is needed
    // to see the capture end.
    Frame();
    Frame();
    EXPECT_EQ(Input::PointerCaptureOwner(1), nullptr) << "the capture ends after the release frame";

    std::vector<Ev> got;
    for (auto& e : grabber->received) got.emplace_back(e.pointerId, e.type);
    EXPECT_EQ(got, (std::vector<Ev>{{1, PointerEventType::Down}, {1, PointerEventType::Drag}, {1, PointerEventType::Up}}));

    // A destroyed owner lets go at once; the next press can be taken by someone else.
    Input::QueuePointerDown(2, {1, 1});
    Frame();
    EXPECT_EQ(Input::PointerCaptureOwner(2), grabber);
    Destroy(grabber);
    // No frame runs between Destroy and this check, so a dead owner cannot be handed out even for
    // the rest of the frame. Pointer 2 itself is still down, which is why another object can take
    // it below.
    EXPECT_EQ(Input::PointerCaptureOwner(2), nullptr);
    auto* other = GameObject::Create("other")->AddComponent<Grabber>();
    EXPECT_TRUE(Input::CapturePointer(2, *other));
    EXPECT_FALSE(Input::CapturePointer(7, *other)) << "a pointer that is not down cannot be captured";
}

TEST_F(InputTest, ScreenDefaultsAndStandIns) {
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1920, 1080));
    Screen::SetSize(2400, 1080);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 2400, 1080)) << "the safe area follows the size until set";
    Screen::SetSafeArea(Rect(100, 0, 2300, 1080));
    EXPECT_EQ(Screen::safeArea(), Rect(100, 0, 2300, 1080));

    RefreshRate r;
    EXPECT_TRUE(Screen::TryGetRefreshRate(r));
    Screen::SetRefreshRate({60000, 1001});
    // The rate is kept as a fraction: 60000 / 1001 is about 59.94.
    EXPECT_NEAR(Screen::currentRefreshRate().value(), 59.94, 1e-3);
    Screen::SetRefreshRateUnknown();
    EXPECT_FALSE(Screen::TryGetRefreshRate(r));
    EXPECT_EQ(Screen::currentRefreshRate().value(), 60.0) << "unknown rates fall back to 60";

    EXPECT_EQ(Input::acceleration(), Vec3{});
    EXPECT_FALSE(Input::gyro().supported);
    Input::SetGyroEnabled(true);
    EXPECT_FALSE(Input::gyro().enabled) << "no gyroscope to enable on the desktop";
}

// ---- Camera --------------------------------------------------------------------------------------

class CameraTest : public EngineTest {
protected:
    // The orthographic size is half of the visible height: size 5 at y = 3 shows y from -2 to 8.
    // Without a tag the camera can be Camera::main() only as a fallback.
    Camera* MakeCamera(Vec3 position, float size, const char* tag = nullptr) {
        auto* go = GameObject::Create("Camera");
        if (tag) go->SetTag(tag);
        go->transform().SetPosition(position);
        auto* cam = go->AddComponent<Camera>();
        cam->orthographicSize = size;
        return cam;
    }
};

TEST_F(CameraTest, OrthographicConversionsFollowSizeAspectAndPosition) {
    Camera* cam = MakeCamera({2, 3, -10}, 5);
    // Half of the visible width is the size times the aspect, here about 8.89 world units.
    const float halfWidth = 5.0f * 1920.0f / 1080.0f;
    EXPECT_FLOAT_EQ(cam->aspect(), 1920.0f / 1080.0f);

    // The z of a screen point is the distance in front of the camera: with the camera at z = -10,
    // depth 10 lands on world z = 0.
    struct Case {
        Vec3 screen;
        Vec3 world;
    };
    const std::vector<Case> cases = {
        {{960, 540, 10}, {2, 3, 0}},                  // centre, on the plane z = 0
        {{1920, 1080, 10}, {2 + halfWidth, 8, 0}},    // top-right corner
        {{0, 0, 10}, {2 - halfWidth, -2, 0}},         // bottom-left corner (the origin)
        {{480, 810, 0}, {2 - halfWidth / 2, 5.5f, -10}}, // depth 0: the camera's own plane
    };
    // Each pair is checked in both directions. In the last one x 480 is a quarter of the width, so
    // half a half-width left of centre, and y 810 is three quarters of the height, so 3 + 2.5 =
    // 5.5.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "screen " << c.screen);
        EXPECT_EQ(cam->ScreenToWorldPoint(c.screen), c.world) << cam->ScreenToWorldPoint(c.screen);
        const Vec3 back = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(back.x, c.screen.x, 1e-2);
        EXPECT_NEAR(back.y, c.screen.y, 1e-2);
        EXPECT_NEAR(back.z, c.screen.z, 1e-4);
    }
    EXPECT_EQ(cam->ScreenToViewportPoint({480, 270, 3}), (Vec3{0.25f, 0.25f, 3}));
    EXPECT_EQ(cam->ViewportToWorldPoint({1, 0.5f, 10}), (Vec3{2 + halfWidth, 3, 0}));

    // The drag delta of the battle camera: a pointer delta in world units.
    const Vec3 d = cam->ScreenToWorldPoint({108, 0, 0.3f}) - cam->ScreenToWorldPoint({0, 0, 0.3f});
    // The camera position and the equal depth cancel in the subtraction. What remains is pixels
    // times world width over screen width: 108 * 17.78 / 1920, about 1 unit.
    EXPECT_NEAR(d.x, 108.0f * (2 * halfWidth) / 1920.0f, 1e-4);

    // A square screen: the aspect follows it, and a zoomed-out camera sees more.
    Screen::SetSize(1000, 1000);
    cam->orthographicSize = 10;
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    EXPECT_EQ(cam->ScreenToWorldPoint({1000, 1000, 10}), (Vec3{12, 13, 0}));
    // A set aspect replaces the one taken from the screen: the half width becomes 10 * 2 = 20, so
    // the right edge is at 2 + 20 = 22, while the height is unchanged.
    cam->SetAspect(2);
    EXPECT_EQ(cam->ScreenToWorldPoint({1000, 500, 10}), (Vec3{22, 3, 0}));
}

TEST_F(CameraTest, MainIsTheFirstTaggedEnabledCameraElseTheFirst) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera({}, 5);
    Camera* b = MakeCamera({}, 5, "MainCamera");
    EXPECT_EQ(Camera::main(), b);
    // A disabled component and, below, an inactive object both take the tagged camera out of the
    // choice, and the untagged one steps in.
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), a);
    b->SetEnabled(true);
    b->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), a);
    Destroy(&a->gameObject());
    EXPECT_EQ(Camera::main(), nullptr) << "a destroyed camera counts as absent at once";
    Frame();
    b->gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), b);
}
