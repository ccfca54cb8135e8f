#pragma once
#include "src/battle/input/MonoPointer.h"

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>

namespace MorvaGames::InputControl {

// Restricts a joystick's input to one axis.
enum class AxisOptions : int32_t { Both = 0, Horizontal = 1, Vertical = 2 };

// An on-screen joystick: a ring (`background`) and a knob (`handle`) inside the component's own
// rectangle. A press or drag puts the input at the pointer's offset from the ring's centre in ring
// radii; input up to `deadZone` reads zero and input beyond the ring is cut to length 1. The knob
// follows the input, `handleRange` radii at most. Each axis may be restricted (`axisOptions`) and
// its read-out snapped to -1, 0 or 1 in eight directions (`snapX`, `snapY`).
class JoystickBase : public MonoPointer {
public:
    float handleRange = 1.0f;
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    Eng::Ref<Eng::RectTransform> background;
    Eng::Ref<Eng::RectTransform> handle;
    Eng::Ref<Eng::RectTransform> baseRect; // taken when it starts
    Eng::Ref<Eng::Canvas> canvas;          // the nearest parent canvas, taken when it starts
    Eng::Ref<Eng::Camera> cam;             // the canvas's camera in screen-space-camera mode
    Eng::Vec2 input{};
    bool isActive = false;
    bool touchfirst = false; // not used

    float Horizontal() const;
    float Vertical() const;
    Eng::Vec2 Direction() const { return {Horizontal(), Vertical()}; }
    bool Idle() const { return Horizontal() == 0.0f && Vertical() == 0.0f; }
    // atan2(Vertical, Horizontal) in degrees minus 90: 0 straight up, -90 straight right.
    float Angle() const;
    // A rotation of Angle() about the depth axis.
    Eng::Quat QuaternionAngle() const { return Eng::Quat::Euler(0.0f, 0.0f, Angle()); }
    bool IsActive() const { return isActive; }

    float HandleRange() const { return handleRange; }
    void SetHandleRange(float value);
    float DeadZone() const { return deadZone; }
    void SetDeadZone(float value);
    bool SnapX() const { return snapX; }
    void SetSnapX(bool value) { snapX = value; }
    bool SnapY() const { return snapY; }
    void SetSnapY(bool value) { snapY = value; }
    void SetAxisOptions(AxisOptions value) { axisOptions = value; }

    // Press: flags, the drag step, active.
    void OnPointerDown(Eng::PointerEventData& eventData) override;
    // The drag step: input from the pointer, dead zone, ring, knob.
    void OnDrag(Eng::PointerEventData& eventData) override;
    // Release: flags cleared, input and knob back to zero, inactive.
    void OnPointerUp(Eng::PointerEventData& eventData) override;

    // Applies the axis restriction to the stored input.
    void FormatInput();
    // A screen point in `baseRect`'s space, shifted by the ring's anchors and the rect's pivot;
    // zero when the point cannot be mapped.
    Eng::Vec2 ScreenPointToAnchoredPosition(Eng::Vec2 screenPosition) const;

    // Input magnitudes below this count as no direction.
    static constexpr float kMagnitudeEpsilon = 0.00001f;

protected:
    void Start() override;
    // Dead zone and ring: input becomes zero up to `deadZone`, the normalised input beyond 1.
    virtual void HandleInput(float magnitude, Eng::Vec2 normalised, Eng::Vec2 radius, const Eng::Camera* cam);

private:
    // Snaps one read-out (`axis` Horizontal or Vertical) to -1, 0 or 1.
    float SnapFloat(float value, AxisOptions axis) const;
};

// A joystick whose ring jumps under the thumb at each press and goes back to where it was placed
// on release; its optional panel (`joystickControlUI`) fades in on press and hides on release.
class JoystickFlexiable : public JoystickBase {
public:
    Eng::Ref<Eng::CanvasGroup> joystickControlUI; // may be empty
    Eng::Vec2 originPosition{};                   // the ring's anchored position when it wakes

    void OnPointerDown(Eng::PointerEventData& eventData) override;
    void OnPointerUp(Eng::PointerEventData& eventData) override;

    static constexpr float kFadeInDuration = 0.2f;

protected:
    void Awake() override;

private:
    Eng::Tweener _fade;
};

} // namespace MorvaGames::InputControl
