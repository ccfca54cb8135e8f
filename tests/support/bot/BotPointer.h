#pragma once
// The bot's hand on the screen: the primary mouse button for taps and drags, and a finger for
// holding the soldier panel's joystick. Gestures are queued through the engine's input stream,
// one step per frame, so they arrive exactly as a person's would.
#include "engine/math/Vec.h"

#include <deque>

namespace TestSupport {

class BotPointer {
public:
    // True while a queued gesture still has steps to play.
    bool Busy() const { return !_steps.empty(); }
    // Queues a press at `at` and the release one frame later, on the same spot.
    void Tap(Eng::Vec2 at);
    // Queues a press at `at`; the button stays down until Release.
    void Press(Eng::Vec2 at);
    // Queues a move of the held button to `to`.
    void MoveTo(Eng::Vec2 to);
    // Queues the release of the held button where it is.
    void Release();
    // Queues `frames` frames without input.
    void Wait(int frames);
    // Where the primary button is (or was last).
    Eng::Vec2 Position() const { return _position; }
    bool Held() const { return _held; }

    // Puts a finger down at `at` (or moves it there when it is down already).
    void HoldFinger(int fingerId, Eng::Vec2 at);
    // Lifts the finger where it is.
    void LiftFinger(int fingerId, Eng::Vec2 at);

    // Hands this frame's step to the engine's input queue: call once before each frame.
    void Play();

private:
    enum class Kind { Down, Move, Up, Wait };
    struct StepItem {
        Kind kind;
        Eng::Vec2 at;
    };
    std::deque<StepItem> _steps;
    Eng::Vec2 _position{};
    Eng::Vec2 _queuedPosition{};
    bool _held = false;
    bool _queuedHeld = false;
};

} // namespace TestSupport
