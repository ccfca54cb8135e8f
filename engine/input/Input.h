#pragma once
// Pointer input: touches and the mouse as one stream of pointers, several at once.
//
// Platform events (from the backend, or from tests) are queued with Input::Queue... and pumped
// into the per-engine InputState in phase 2 of the frame, so everything read during a frame
// describes the events that arrived before it started. Screen coordinates are pixels with the
// origin at the bottom-left corner, y up.
//
// Pointer ids: touches keep the finger id the platform gives (0 and up); mouse buttons are the
// pointers -1 (left), -2 (right) and -3 (middle), see Input::MousePointerId.
#include "engine/core/Object.h"
#include "engine/math/Vec.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace Eng {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger on the screen, as seen in this frame.
struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition; // movement since the previous frame
    Vec2 pressPosition; // where the finger went down
    TouchPhase phase = TouchPhase::Began;
};

enum class PointerSource { Touch = 0, Mouse = 1 };

// Down, Drag (moved while pressed), Move (mouse moved with no button held), Up, Cancel.
enum class PointerEventType { Down = 0, Drag = 1, Move = 2, Up = 3, Cancel = 4 };

// One event of this frame's pointer stream.
struct PointerEvent {
    int pointerId = 0;
    PointerEventType type = PointerEventType::Down;
    PointerSource source = PointerSource::Touch;
    int button = 0;     // mouse button (0 left, 1 right, 2 middle); 0 for touches
    Vec2 position;      // where the event happened
    Vec2 delta;         // movement since this pointer's previous event
    Vec2 pressPosition; // where the pointer went down (the position itself for a Move)
};

// A pointer that is pressed, or was released in this frame.
struct PointerState {
    int pointerId = 0;
    PointerSource source = PointerSource::Touch;
    int button = 0;
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;           // total movement in this frame
    bool pressed = false; // false in the frame of its release
    int pressFrame = 0;   // frame in which it went down
};

// Selects events of the stream; every condition left at its default lets everything through.
struct PointerFilter {
    bool touches = true;
    bool mouse = true;
    bool hover = true;                   // Move events of a mouse with no button held
    std::optional<int> pointerId;        // only this pointer
    bool uncapturedOnly = false;         // only pointers nobody has captured
    const Object* capturedBy = nullptr;  // only pointers captured by this object
};

enum class DeviceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6
};

// The gyroscope; the desktop has none.
struct Gyroscope {
    bool supported = false;
    bool enabled = false;
};

// The per-engine input state (Engine::Service<InputState>()). Use it through Input.
class InputState {
public:
    static constexpr int kMouseButtons = 3;

    // Moves the queued platform events into the state: runs once per frame, in phase 2.
    void Pump();

    // ---- queueing (backend and tests) ----
    void QueueTouch(PointerEventType type, int id, Vec2 pos);
    void QueueMouseButton(bool down, int button, Vec2 pos);
    void QueueMouseMove(Vec2 pos);

    // ---- per-frame state ----
    const std::vector<Touch>& touches() const { return _touchView; }
    bool mouseDown(int b) const { return Valid(b) && _mouseDown[b]; }
    bool mouseHeld(int b) const { return Valid(b) && _mouseHolders[b] != 0; }
    bool mouseUp(int b) const { return Valid(b) && _mouseUp[b]; }
    Vec2 mousePosition() const { return _mousePosition; }
    const std::vector<PointerEvent>& events() const { return _events; }
    std::vector<PointerEvent> Filter(const PointerFilter& filter) const;
    std::vector<PointerState> ActivePointers() const;
    std::optional<PointerState> GetPointer(int id) const;

    // ---- capture ----
    bool Capture(int id, Object& owner);
    bool Release(int id, const Object& owner);
    const Object* CaptureOwner(int id) const;

    // ---- settings and stand-ins ----
    bool simulateMouseWithTouches = true;
    Vec3 acceleration{};
    DeviceOrientation deviceOrientation = DeviceOrientation::Unknown;
    Gyroscope gyro{};
    // Called at the start of every pump (the backend polls its window events here).
    std::function<void()> platformPoll;

    bool hookInstalled = false;

private:
    struct Raw {
        enum Kind { Touch, MouseButton, MouseMove } kind;
        PointerEventType type; // Touch: Down/Drag/Up/Cancel; MouseButton: Down/Up
        int id;                // finger id or mouse button
        Vec2 pos;
    };
    struct TouchRec {
        Touch touch;
        bool endPending = false; // went down and up in one frame: Ended (or Canceled) next frame
        TouchPhase pendingPhase = TouchPhase::Ended;
    };
    struct PointerRec {
        PointerState state;
        Ref<Object> owner;
    };
    enum HolderBits { kHeldByMouse = 1, kHeldByTouch = 2 };

    static bool Valid(int b) { return b >= 0 && b < kMouseButtons; }
    void ApplyTouch(const Raw& e);
    void ApplyMouseButton(const Raw& e);
    void ApplyMouseMove(Vec2 pos);
    void PressMouse(int b, int bit);
    void ReleaseMouse(int b, int bit);
    TouchRec* FindActiveTouch(int id);
    bool AnyActiveTouch() const;
    void Emit(const PointerRec& rec, PointerEventType type, Vec2 delta);
    void RebuildTouchView();

    std::vector<Raw> _queue;
    std::vector<TouchRec> _touches;
    std::vector<Touch> _touchView;
    std::map<int, PointerRec> _pointers;
    std::vector<PointerEvent> _events;
    std::array<int, kMouseButtons> _mouseHolders{};
    std::array<bool, kMouseButtons> _mouseDown{};
    std::array<bool, kMouseButtons> _mouseUp{};
    Vec2 _mousePosition{};
    Vec2 _rawMousePosition{};
    std::optional<int> _primaryTouch;
    int _frame = 0;
};

// Static access to the current engine's input. The first use installs the pump in phase 2.
class Input {
public:
    static constexpr int MousePointerId(int button) { return -1 - button; }

    // ---- platform events (queued; they take effect in the next frame's input phase) ----
    static void QueuePointerDown(int fingerId, Vec2 screenPos);
    static void QueuePointerMove(int fingerId, Vec2 screenPos);
    static void QueuePointerUp(int fingerId, Vec2 screenPos);
    static void QueuePointerCancel(int fingerId, Vec2 screenPos);
    static void QueueMouseButtonDown(int button, Vec2 screenPos);
    static void QueueMouseButtonUp(int button, Vec2 screenPos);
    static void QueueMouseMove(Vec2 screenPos);
    // The backend's event poll, run at the start of every input phase.
    static void SetPlatformPoll(std::function<void()> poll);

    // ---- touches ----
    static int touchCount();
    // Throws std::out_of_range for an index outside [0, touchCount()).
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // ---- mouse-style queries: the mouse, and the primary touch as button 0 ----
    // Down and Up are true only in the frame of the press or release.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec3 mousePosition();
    // On by default: the first finger down (with no other finger down) acts as mouse button 0.
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool value);

    // ---- the pointer stream ----
    // This frame's events, in arrival order.
    static const std::vector<PointerEvent>& Pointers();
    static std::vector<PointerEvent> Pointers(const PointerFilter& filter);
    // This frame's events of the pointers `owner` has captured.
    static std::vector<PointerEvent> EventsFor(const Object& owner);
    // Pointers pressed now, plus those released in this frame, by id.
    static std::vector<PointerState> ActivePointers();
    static std::optional<PointerState> GetPointer(int pointerId);
    // Claims a pressed pointer for `owner`. False when the pointer is not pressed or another live
    // object holds it. The capture ends by itself after the pointer's release frame, or when the
    // owner is destroyed.
    static bool CapturePointer(int pointerId, Object& owner);
    static bool ReleasePointer(int pointerId, const Object& owner);
    static const Object* PointerCaptureOwner(int pointerId);

    // ---- sensors (stand-ins on the desktop) ----
    // Acceleration in units of gravity; zero on the desktop.
    static Vec3 acceleration();
    static void SetAcceleration(Vec3 g);
    static DeviceOrientation deviceOrientation();
    static void SetDeviceOrientation(DeviceOrientation o);
    static Gyroscope gyro();
    static void SetGyroEnabled(bool enabled);

    // The current engine's state (installs the input phase on first use).
    static InputState& State();
};

} // namespace Eng
