/*
 * Gesture calls only append steps to a queue, and Play sends the oldest one to the engine as mouse
 * input. The queued position therefore runs ahead of the played one until the queue empties. The
 * finger calls skip the queue and reach the input stream at once.
 */
#include "tests/support/bot/BotPointer.h"

#include "engine/input/Input.h"

namespace TestSupport {

void BotPointer::Tap(Eng::Vec2 at) {
    Press(at);
    Release();
}

void BotPointer::Press(Eng::Vec2 at) {
    _steps.push_back({Kind::Down, at});
    _queuedPosition = at;
    _queuedHeld = true;
}

void BotPointer::MoveTo(Eng::Vec2 to) {
    _steps.push_back({Kind::Move, to});
    _queuedPosition = to;
}

void BotPointer::Release() {
    // Uses the last queued position: after Press at (10, 10) and MoveTo (10, 40), the button comes
    // up at (10, 40).
    _steps.push_back({Kind::Up, _queuedPosition});
    _queuedHeld = false;
}

void BotPointer::Wait(int frames) {
    for (int i = 0; i < frames; ++i) _steps.push_back({Kind::Wait, _queuedPosition});
}

void BotPointer::HoldFinger(int fingerId, Eng::Vec2 at) {
    // A finger already down moves; the stream turns a second down of one finger into a move.
    Eng::Input::QueuePointerDown(fingerId, at);
}

void BotPointer::LiftFinger(int fingerId, Eng::Vec2 at) { Eng::Input::QueuePointerUp(fingerId, at); }

void BotPointer::Play() {
    if (_steps.empty()) return;
    const StepItem step = _steps.front();
    _steps.pop_front();
    switch (step.kind) {
    case Kind::Down:
        // Moves first, so the pointer is already there when the button goes down.
        Eng::Input::QueueMouseMove(step.at);
        Eng::Input::QueueMouseButtonDown(0, step.at);
        _held = true;
        break;
    case Kind::Move: Eng::Input::QueueMouseMove(step.at); break;
    case Kind::Up:
        Eng::Input::QueueMouseButtonUp(0, step.at);
        _held = false;
        break;
    case Kind::Wait: break;
    }
    _position = step.at;
}

} // namespace TestSupport
