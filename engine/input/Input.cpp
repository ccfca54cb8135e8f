/*
 * Turns queued touch and mouse events into the input that game code reads during one frame. The
 * Queue functions only append to one shared queue. Pump then clears last frame's edges and events,
 * retires finished pointers and touches, and replays the queue in arrival order through the Apply
 * functions. Those update two parallel views, the pointer map with its event stream and the touch
 * records, and they also drive the mouse button bits, which a primary touch can hold too. The
 * static Input functions forward to the InputState of the current engine, and State hooks Pump
 * into the engine's input phase on first use.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Eng {

// ---- InputState ------------------------------------------------------------------------------

void InputState::QueueTouch(PointerEventType type, int id, Vec2 pos) {
    _queue.push_back({Raw::Touch, type, id, pos});
}

// The button number is stored unchecked; ApplyMouseButton drops one that is out of range.
void InputState::QueueMouseButton(bool down, int button, Vec2 pos) {
    _queue.push_back({Raw::MouseButton, down ? PointerEventType::Down : PointerEventType::Up, button, pos});
}

void InputState::QueueMouseMove(Vec2 pos) { _queue.push_back({Raw::MouseMove, PointerEventType::Move, 0, pos}); }

void InputState::Pump() {
    // Polling comes before the queue is taken, so events the poll queues are applied in this same
    // pump.
    if (platformPoll) platformPoll();
    _frame = Time::frameCount();
    _events.clear();
    _mouseDown.fill(false);
    _mouseUp.fill(false);

    // Pointers released last frame leave (and so do their captures); the others start still.
    for (auto it = _pointers.begin(); it != _pointers.end();) {
        // A released pointer survives for its whole release frame, so its state and capture owner
        // can still be read next to its Up or Cancel event.
        if (!it->second.state.pressed) {
            it = _pointers.erase(it);
        } else {
            it->second.state.delta = Vec2{};
            ++it;
        }
    }

    // Touches that ended last frame leave; a touch that went down and up in one frame reports
    // its end now, so that its Began is never lost.
    std::erase_if(_touches, [](const TouchRec& r) {
        // A record with endPending still has its end to report, so it must stay. A finger that
        // goes down and up in frame 10 shows Began in 10, Ended in 11, and is gone in 12.
        return !r.endPending && (r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled);
    });
    for (auto& r : _touches) {
        r.touch.deltaPosition = Vec2{};
        if (r.endPending) {
            r.touch.phase = r.pendingPhase;
            r.endPending = false;
        } else {
            // Stationary is only the starting value; a Drag or a release replayed below replaces
            // it.
            r.touch.phase = TouchPhase::Stationary;
        }
    }

    // The queue is moved to a local before the replay, and the clear puts the moved-from member
    // back into a known empty state.
    auto queue = std::move(_queue);
    _queue.clear();
    for (const Raw& e : queue) {
        switch (e.kind) {
        case Raw::Touch: ApplyTouch(e); break;
        case Raw::MouseButton: ApplyMouseButton(e); break;
        case Raw::MouseMove: ApplyMouseMove(e.pos); break;
        }
    }
    // Must follow the replay, because readers get this copy and not the records themselves.
    RebuildTouchView();
}

// Finds the record of a finger that is still down. Finished records are skipped because a finger
// id can be reused within a frame: down, up, down leaves two records with the same id, and later
// moves belong to the second.
InputState::TouchRec* InputState::FindActiveTouch(int id) {
    for (auto& r : _touches) {
        if (r.touch.fingerId != id || r.endPending) continue;
        if (r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled) continue;
        return &r;
    }
    return nullptr;
}

bool InputState::AnyActiveTouch() const {
    for (auto& r : _touches) {
        if (r.endPending) continue;
        if (r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled) continue;
        return true;
    }
    return false;
}

// Takes position and press position from the record, so callers update the state first. The delta
// is a separate argument because state.delta holds the sum for the frame, while an event carries
// only its own step.
void InputState::Emit(const PointerRec& rec, PointerEventType type, Vec2 delta) {
    const auto& s = rec.state;
    _events.push_back({s.pointerId, type, s.source, s.button, s.position, delta, s.pressPosition});
}

void InputState::ApplyTouch(const Raw& e) {
    const int id = e.id;
    auto it = _pointers.find(id);
    const bool pressed = it != _pointers.end() && it->second.state.pressed;
    switch (e.type) {
    case PointerEventType::Down: {
        if (pressed) { // a second press of a finger that is down: only its position counts
            // Replayed as a Drag, so the original press position, the capture and the Began phase
            // are kept.
            ApplyTouch({Raw::Touch, PointerEventType::Drag, id, e.pos});
            return;
        }
        // Asked before the new record is added, or the finger would count itself and could never
        // become primary.
        const bool otherTouches = AnyActiveTouch();
        PointerRec rec;
        rec.state = {id, PointerSource::Touch, 0, e.pos, e.pos, Vec2{}, true, _frame};
        // Replaces any record left from a release earlier in this frame, and its capture with it.
        _pointers[id] = rec;
        Emit(rec, PointerEventType::Down, Vec2{});
        TouchRec t;
        t.touch = {id, e.pos, Vec2{}, e.pos, TouchPhase::Began};
        _touches.push_back(t);
        // Only a finger that lands while no other is down becomes primary. When it lifts, fingers
        // still down are not promoted; the button stays up until a new finger lands alone.
        if (simulateMouseWithTouches && !_primaryTouch && !otherTouches) {
            _primaryTouch = id;
            _mousePosition = e.pos;
            PressMouse(0, kHeldByTouch);
        }
        return;
    }
    case PointerEventType::Drag:
    case PointerEventType::Move: {
        if (!pressed) return; // a move of a finger that is not down
        auto& rec = it->second;
        const Vec2 delta = e.pos - rec.state.position;
        rec.state.position = e.pos;
        // Summed over the frame: steps of 3 and 4 pixels give two Drag events but one state delta
        // of 7.
        rec.state.delta += delta;
        Emit(rec, PointerEventType::Drag, delta);
        if (TouchRec* t = FindActiveTouch(id)) {
            t->touch.deltaPosition += delta;
            t->touch.position = e.pos;
            // A finger that lands and moves in the same frame keeps Began, so its start stays
            // visible.
            if (t->touch.phase != TouchPhase::Began) t->touch.phase = TouchPhase::Moved;
        }
        if (_primaryTouch == id) _mousePosition = e.pos;
        return;
    }
    case PointerEventType::Up:
    case PointerEventType::Cancel: {
        if (!pressed) return; // a release of a finger that is not down
        auto& rec = it->second;
        const Vec2 delta = e.pos - rec.state.position;
        rec.state.position = e.pos;
        rec.state.delta += delta;
        rec.state.pressed = false;
        Emit(rec, e.type, delta);
        const TouchPhase endPhase = e.type == PointerEventType::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        if (TouchRec* t = FindActiveTouch(id)) {
            t->touch.position = e.pos;
            t->touch.deltaPosition += delta;
            // The touch view holds one phase per record, so the end is put off to the next pump.
            // The pointer stream has no such limit and already carries both Down and Up in this
            // frame.
            if (t->touch.phase == TouchPhase::Began) {
                t->endPending = true;
                t->pendingPhase = endPhase;
            } else {
                t->touch.phase = endPhase;
            }
        }
        // Tests only the stored id, not the simulation setting, so switching the setting off
        // during a press still releases button 0.
        if (_primaryTouch == id) {
            _primaryTouch.reset();
            _mousePosition = e.pos;
            ReleaseMouse(0, kHeldByTouch);
        }
        return;
    }
    }
}

void InputState::ApplyMouseButton(const Raw& e) {
    const int b = e.id;
    if (!Valid(b)) return;
    const int pid = Input::MousePointerId(b);
    // Looks at the mouse's own bit alone, so a button 0 held by a touch does not block a real
    // press.
    const bool heldByMouse = (_mouseHolders[static_cast<size_t>(b)] & kHeldByMouse) != 0;
    if (e.type == PointerEventType::Down) {
        if (heldByMouse) return; // already down
        _rawMousePosition = e.pos;
        _mousePosition = e.pos;
        PointerRec rec;
        rec.state = {pid, PointerSource::Mouse, b, e.pos, e.pos, Vec2{}, true, _frame};
        _pointers[pid] = rec;
        Emit(rec, PointerEventType::Down, Vec2{});
        PressMouse(b, kHeldByMouse);
    } else {
        if (!heldByMouse) return; // a release without a press
        _rawMousePosition = e.pos;
        _mousePosition = e.pos;
        auto it = _pointers.find(pid);
        if (it != _pointers.end() && it->second.state.pressed) {
            auto& rec = it->second;
            const Vec2 delta = e.pos - rec.state.position;
            rec.state.position = e.pos;
            rec.state.delta += delta;
            rec.state.pressed = false;
            Emit(rec, PointerEventType::Up, delta);
        }
        ReleaseMouse(b, kHeldByMouse);
    }
}

// Sends one Drag per button the mouse holds, each measured from that pointer's own last position,
// or a single Move when none is held.
void InputState::ApplyMouseMove(Vec2 pos) {
    // Measured from the raw position, which touches never write. With the mouse at (10,10) and a
    // primary touch at (500,300), a move to (12,10) still gives (2,0).
    const Vec2 hoverDelta = pos - _rawMousePosition;
    _rawMousePosition = pos;
    _mousePosition = pos;
    bool anyHeld = false;
    for (int b = 0; b < kMouseButtons; ++b) {
        if (!(_mouseHolders[static_cast<size_t>(b)] & kHeldByMouse)) continue;
        auto it = _pointers.find(Input::MousePointerId(b));
        if (it == _pointers.end() || !it->second.state.pressed) continue;
        anyHeld = true;
        auto& rec = it->second;
        const Vec2 delta = pos - rec.state.position;
        rec.state.position = pos;
        rec.state.delta += delta;
        Emit(rec, PointerEventType::Drag, delta);
    }
    if (!anyHeld) {
        _events.push_back({Input::MousePointerId(0), PointerEventType::Move, PointerSource::Mouse, 0, pos, hoverDelta, pos});
    }
}

// The down edge fires only when the first holder arrives. If the mouse presses button 0 and a
// touch joins, the bits go 0, 1, 3 with one edge; releasing the mouse leaves 2, and the up edge
// comes when the touch lifts and the bits reach 0.
void InputState::PressMouse(int b, int bit) {
    auto& holders = _mouseHolders[static_cast<size_t>(b)];
    if (holders == 0) _mouseDown[static_cast<size_t>(b)] = true;
    holders |= bit;
}

void InputState::ReleaseMouse(int b, int bit) {
    auto& holders = _mouseHolders[static_cast<size_t>(b)];
    // A source that does not hold the button must not raise an up edge.
    if (!(holders & bit)) return;
    holders &= ~bit;
    if (holders == 0) _mouseUp[static_cast<size_t>(b)] = true;
}

void InputState::RebuildTouchView() {
    _touchView.clear();
    _touchView.reserve(_touches.size());
    for (auto& r : _touches) _touchView.push_back(r.touch);
}

std::vector<PointerEvent> InputState::Filter(const PointerFilter& f) const {
    std::vector<PointerEvent> out;
    for (const auto& e : _events) {
        if (e.source == PointerSource::Touch && !f.touches) continue;
        if (e.source == PointerSource::Mouse && !f.mouse) continue;
        if (e.type == PointerEventType::Move && !f.hover) continue;
        if (f.pointerId && *f.pointerId != e.pointerId) continue;
        if (f.uncapturedOnly || f.capturedBy) {
            // Ownership is looked up at the time of the call, so an object that captures a pointer
            // after its Down still finds that Down here. Move counts as unowned: it shares id -1
            // with the left button, whose capture may outlast a release earlier in this frame.
            const Object* owner = e.type == PointerEventType::Move ? nullptr : CaptureOwner(e.pointerId);
            if (f.uncapturedOnly && owner) continue;
            if (f.capturedBy && owner != f.capturedBy) continue;
        }
        out.push_back(e);
    }
    return out;
}

// The map is ordered by id, so mouse pointers, with negative ids, come before touches.
std::vector<PointerState> InputState::ActivePointers() const {
    std::vector<PointerState> out;
    out.reserve(_pointers.size());
    for (auto& [id, rec] : _pointers) out.push_back(rec.state);
    return out;
}

std::optional<PointerState> InputState::GetPointer(int id) const {
    auto it = _pointers.find(id);
    if (it == _pointers.end()) return std::nullopt;
    return it->second.state;
}

bool InputState::Capture(int id, Object& owner) {
    auto it = _pointers.find(id);
    if (it == _pointers.end() || !it->second.state.pressed) return false;
    // Capturing again with the same owner succeeds; a different live owner is refused.
    Object* current = it->second.owner.get();
    if (current && current != &owner) return false;
    it->second.owner = Ref<Object>(owner);
    return true;
}

// Does not require the pointer to be pressed, so an owner can also let go during the release
// frame.
bool InputState::Release(int id, const Object& owner) {
    auto it = _pointers.find(id);
    if (it == _pointers.end() || it->second.owner.get() != &owner) return false;
    it->second.owner.Reset();
    return true;
}

const Object* InputState::CaptureOwner(int id) const {
    auto it = _pointers.find(id);
    return it == _pointers.end() ? nullptr : it->second.owner.get();
}

// ---- Input -------------------------------------------------------------------------------------

InputState& Input::State() {
    Engine& engine = Engine::Current();
    auto& state = engine.Service<InputState>();
    if (!state.hookInstalled) {
        state.hookInstalled = true;
        // Keep whatever another module put in the input phase, and run it first.
        auto previous = std::move(engine.hooks().pumpInput);
        // The hook keeps a raw pointer, so the state must stay at this address for as long as the
        // hook can run.
        InputState* s = &state;
        engine.hooks().pumpInput = [previous = std::move(previous), s] {
            if (previous) previous();
            s->Pump();
        };
    }
    return state;
}

void Input::QueuePointerDown(int fingerId, Vec2 p) { State().QueueTouch(PointerEventType::Down, fingerId, p); }
// Queued as Drag because a finger has no hover; ApplyTouch ignores it when the finger is not down.
void Input::QueuePointerMove(int fingerId, Vec2 p) { State().QueueTouch(PointerEventType::Drag, fingerId, p); }
void Input::QueuePointerUp(int fingerId, Vec2 p) { State().QueueTouch(PointerEventType::Up, fingerId, p); }
void Input::QueuePointerCancel(int fingerId, Vec2 p) { State().QueueTouch(PointerEventType::Cancel, fingerId, p); }
void Input::QueueMouseButtonDown(int button, Vec2 p) { State().QueueMouseButton(true, button, p); }
void Input::QueueMouseButtonUp(int button, Vec2 p) { State().QueueMouseButton(false, button, p); }
void Input::QueueMouseMove(Vec2 p) { State().QueueMouseMove(p); }
void Input::SetPlatformPoll(std::function<void()> poll) { State().platformPoll = std::move(poll); }

int Input::touchCount() { return static_cast<int>(State().touches().size()); }
Touch Input::GetTouch(int index) {
    const auto& t = State().touches();
    if (index < 0 || index >= static_cast<int>(t.size()))
        throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " is outside the " +
                                std::to_string(t.size()) + " touches of this frame");
    return t[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::touches() { return State().touches(); }

bool Input::GetMouseButtonDown(int b) { return State().mouseDown(b); }
bool Input::GetMouseButton(int b) { return State().mouseHeld(b); }
bool Input::GetMouseButtonUp(int b) { return State().mouseUp(b); }
Vec3 Input::mousePosition() { return Vec3(State().mousePosition()); }
bool Input::simulateMouseWithTouches() { return State().simulateMouseWithTouches; }
void Input::SetSimulateMouseWithTouches(bool v) { State().simulateMouseWithTouches = v; }

// Returns the live list, which the next Pump clears and refills; copy it to keep events across
// frames.
const std::vector<PointerEvent>& Input::Pointers() { return State().events(); }
std::vector<PointerEvent> Input::Pointers(const PointerFilter& f) { return State().Filter(f); }
std::vector<PointerEvent> Input::EventsFor(const Object& owner) {
    PointerFilter f;
    f.capturedBy = &owner;
    return State().Filter(f);
}
std::vector<PointerState> Input::ActivePointers() { return State().ActivePointers(); }
std::optional<PointerState> Input::GetPointer(int id) { return State().GetPointer(id); }
bool Input::CapturePointer(int id, Object& owner) { return State().Capture(id, owner); }
bool Input::ReleasePointer(int id, const Object& owner) { return State().Release(id, owner); }
const Object* Input::PointerCaptureOwner(int id) { return State().CaptureOwner(id); }

Vec3 Input::acceleration() { return State().acceleration; }
void Input::SetAcceleration(Vec3 g) { State().acceleration = g; }
DeviceOrientation Input::deviceOrientation() { return State().deviceOrientation; }
void Input::SetDeviceOrientation(DeviceOrientation o) { State().deviceOrientation = o; }
Gyroscope Input::gyro() { return State().gyro; }
// Without gyroscope support a request to enable leaves the flag false.
void Input::SetGyroEnabled(bool enabled) { State().gyro.enabled = enabled && State().gyro.supported; }

} // namespace Eng
