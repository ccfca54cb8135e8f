// The window's events as the game sees them: mouse and fingers in the pointer stream (pixels,
// origin bottom-left, high-DPI scaled), application pause on focus loss, quit on close.
#include "tests/support/EngineFixture.h"

#include "engine/backend/sdl/SdlEventPump.h"
#include "engine/input/Input.h"

#include <vector>

using namespace Eng;
using Eng::Sdl::SdlEventPump;

namespace {

// Keeps every pause notification in arrival order, so a test can check how often the callback ran
// as well as its last value.
class PauseRecorder : public Behaviour {
public:
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

// Fills the button part of the event union, so it suits button presses and releases only.
// Coordinates are window units with y growing downwards; `which` tells a real mouse from the copy
// made for a finger.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Finger coordinates are fractions of the window from 0 to 1, with y growing downwards, unlike the
// mouse's window units.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

class SdlEventsTest : public TestSupport::EngineTest {
protected:
    // 1280x720 pixels over a 640x360 window gives a scale of 2 on both axes, which the expected
    // mouse positions rest on.
    void SetUp() override { pump.SetMetrics(1280, 720, 640, 360); } // a high-DPI window
    SdlEventPump pump{engine, nullptr};
};

TEST_F(SdlEventsTest, TheMouseIsOnePointerInPixelsFromTheBottomLeft) {
    pump.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    pump.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_TOUCH_MOUSEID)); // a finger's copy: ignored
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // x is 100 * 2 = 200 and y is 720 - 50 * 2 = 620. Had the finger's copy counted, the pointer
    // would be at (600, 120).
    EXPECT_EQ(Input::mousePosition(), (Vec3{200, 620, 0}));
    EXPECT_EQ(Input::touchCount(), 0);
    pump.Handle(Mouse(SDL_MOUSEBUTTONUP, 110, 50));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlEventsTest, EachFingerIsAPointerOfItsOwnAndIdsAreReused) {
    pump.Handle(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f));
    pump.Handle(Finger(SDL_FINGERDOWN, 12, 0.75f, 0.25f));
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // Fractions scale by the pixel size directly: 0.25 * 1280 = 320 and (1 - 0.5) * 720 = 360.
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{320, 360}));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, (Vec2{960, 540}));

    // Lifting finger 77 frees id 0 while finger 12 stays down and holds id 1.
    pump.Handle(Finger(SDL_FINGERUP, 77, 0.25f, 0.5f));
    pump.Handle(Finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f)); // never went down: ignored
    Frame();
    pump.Handle(Finger(SDL_FINGERDOWN, 99, 0.1f, 0.1f));
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    bool reused = false;
    // Searches by id, so the order of the touches doesn't matter. The expected place is 0.1 * 1280
    // = 128 and 720 - 72 = 648.
    for (const Touch& t : Input::touches())
        if (t.fingerId == 0) reused = t.position == Vec2{128, 648};
    EXPECT_TRUE(reused) << "the new finger takes the smallest free id";
}

TEST_F(SdlEventsTest, FocusLossPausesOnceItsReturnResumesAndClosingQuits) {
    auto* recorder = GameObject::Create("recorder")->AddComponent<PauseRecorder>();
    Frame();
    pump.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    pump.Handle(Window(SDL_WINDOWEVENT_MINIMIZED));
    // Two events must give a single pause. No frame runs in between, so the callback has to happen
    // inside Handle.
    EXPECT_EQ(recorder->calls, std::vector<bool>{true});
    pump.Handle(Window(SDL_WINDOWEVENT_RESTORED));
    pump.Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(recorder->calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(engine.quitRequested());
    pump.Handle(Window(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(engine.quitRequested());
}

} // namespace
