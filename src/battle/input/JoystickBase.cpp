/*
 * Turns pointer positions into a stick input and a matching knob position. Presses and drags share
 * one path: the pointer's offset from the ring's centre is scaled to ring radii, restricted to the
 * chosen axis, passed through HandleInput, and then used to place the knob. Snapping happens only
 * when the axes are read, so the stored input and the knob stay smooth. The flexible variant runs
 * the same press first, then moves the ring to the pointer and starts again from zero.
 */
#include "src/battle/input/JoystickBase.h"

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace MorvaGames::InputControl {

namespace {
const Eng::Vec2 kCentre{0.5f, 0.5f};

// Zero would give -1, so SnapFloat returns early for it.
float SignOf(float v) { return v > 0.0f ? 1.0f : -1.0f; }
} // namespace

void JoystickBase::SetHandleRange(float value) { handleRange = std::fabs(value); }
void JoystickBase::SetDeadZone(float value) { deadZone = std::fabs(value); }

float JoystickBase::Horizontal() const { return snapX ? SnapFloat(input.x, AxisOptions::Horizontal) : input.x; }
float JoystickBase::Vertical() const { return snapY ? SnapFloat(input.y, AxisOptions::Vertical) : input.y; }

// Results lie between -270 and 90 degrees: straight left is 90, straight down -180. An idle stick
// reads -90, the same as straight right, so check Idle() to tell them apart.
float JoystickBase::Angle() const {
    return Eng::Mathf::Atan2(Vertical(), Horizontal()) * Eng::Mathf::Rad2Deg - 90.0f;
}

void JoystickBase::Start() {
    // Passing the fields through their setters turns negative editor values positive.
    SetHandleRange(handleRange);
    SetDeadZone(deadZone);
    baseRect = gameObject().transformAs<Eng::RectTransform>();
    canvas = gameObject().GetComponentInParent<Eng::Canvas>();
    // OnDrag takes the ring's position as its centre, which holds only with a centred pivot; the
    // knob's centred anchors likewise make anchored position zero the middle of the ring.
    if (auto* bg = background.get()) bg->SetPivot(kCentre);
    if (auto* knob = handle.get()) {
        knob->SetAnchors(kCentre, kCentre);
        knob->SetPivot(kCentre);
        knob->SetAnchoredPosition(Eng::Vec2::zero());
    }
}

void JoystickBase::OnPointerDown(Eng::PointerEventData& eventData) {
    MonoPointer::OnPointerDown(eventData);
    // The press counts as a first drag step, so the input is set before the pointer moves, and
    // isDrag is already true after a press.
    OnDrag(eventData);
    isActive = true;
}

void JoystickBase::OnDrag(Eng::PointerEventData& eventData) {
    Eng::Canvas* c = canvas.get();
    cam = (c && c->renderMode() == Eng::RenderMode::ScreenSpaceCamera) ? c->worldCamera() : nullptr;
    MonoPointer::OnDrag(eventData);
    Eng::RectTransform* bg = background.get();
    if (!c || !bg) return; // not set up (no canvas above, or no ring): nothing to steer

    const Eng::Vec2 centre = Eng::RectTransformUtility::WorldToScreenPoint(cam.get(), bg->position());
    const Eng::Vec2 radius = bg->sizeDelta() / 2.0f;
    const float scale = c->scaleFactor();
    // The offset is in screen pixels and the radius in canvas units, hence the scale factor. With
    // a ring 200 wide and a scale of 2, a pointer 100 pixels to the right gives 100 / (100 * 2) =
    // 0.5.
    const Eng::Vec2 offset = eventData.position - centre;
    // A ring of no size (or a canvas scaled to nothing) gives no direction rather than infinities.
    input = Eng::Vec2(radius.x * scale != 0.0f ? offset.x / (radius.x * scale) : 0.0f,
                      radius.y * scale != 0.0f ? offset.y / (radius.y * scale) : 0.0f);
    // Must come before the magnitude is taken, or movement along the disabled axis would count
    // towards the dead zone and the cut to length 1.
    FormatInput();
    const float magnitude = input.magnitude();
    const Eng::Vec2 normalised = magnitude > kMagnitudeEpsilon ? input / magnitude : Eng::Vec2::zero();
    HandleInput(magnitude, normalised, radius, cam.get());
    if (auto* knob = handle.get())
        knob->SetAnchoredPosition({input.x * radius.x * handleRange, input.y * radius.y * handleRange});
}

void JoystickBase::OnPointerUp(Eng::PointerEventData& eventData) {
    MonoPointer::OnPointerUp(eventData);
    input = Eng::Vec2::zero();
    if (auto* knob = handle.get()) knob->SetAnchoredPosition(Eng::Vec2::zero());
    isActive = false;
}

void JoystickBase::HandleInput(float magnitude, Eng::Vec2 normalised, Eng::Vec2, const Eng::Camera*) {
    // A magnitude equal to the dead zone still reads zero. Above it the input is kept unscaled up
    // to 1; (3, 4), of length 5, becomes (0.6, 0.8).
    if (magnitude > deadZone) {
        if (magnitude > 1.0f) input = normalised;
    } else {
        input = Eng::Vec2::zero();
    }
}

void JoystickBase::FormatInput() {
    if (axisOptions == AxisOptions::Horizontal) input = Eng::Vec2(input.x, 0.0f);
    else if (axisOptions == AxisOptions::Vertical) input = Eng::Vec2(0.0f, input.y);
}

float JoystickBase::SnapFloat(float value, AxisOptions axis) const {
    if (value == 0.0f) return 0.0f;
    if (axisOptions != AxisOptions::Both) return SignOf(value);
    // Both axes are judged by the same angle from straight up, which gives eight 45-degree
    // sectors. Input (0.3, 0.9) lies about 18 degrees from up, so it reads 0 across and 1 up;
    // (0.5, 0.5) lies at 45 degrees and reads 1 on both.
    const float angle = Eng::Vec2::Angle(input, Eng::Vec2::up()); // 0 for an input of no length
    if (axis == AxisOptions::Horizontal) {
        if (angle < 22.5f || angle > 157.5f) return 0.0f;
        return SignOf(value);
    }
    if (axis == AxisOptions::Vertical) {
        if (angle > 67.5f && angle < 112.5f) return 0.0f;
        return SignOf(value);
    }
    return value;
}

Eng::Vec2 JoystickBase::ScreenPointToAnchoredPosition(Eng::Vec2 screenPosition) const {
    const Eng::RectTransform* rect = baseRect.get();
    const Eng::RectTransform* bg = background.get();
    if (!rect || !bg) return Eng::Vec2::zero();
    Eng::Vec2 local;
    if (!Eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screenPosition, cam.get(), local))
        return Eng::Vec2::zero();
    const Eng::Vec2 size = rect->sizeDelta();
    const Eng::Vec2 pivotOffset = Eng::Vec2::Scale(rect->pivot(), size);
    // For a 400 by 300 rectangle with a centred pivot and the ring's anchorMax at (0, 0), the
    // middle point maps to (200, 150), its distance from the lower left corner.
    return local - Eng::Vec2::Scale(bg->anchorMax(), size) + pivotOffset;
}

// ---------------------------------------------------------------- JoystickFlexiable

void JoystickFlexiable::Awake() {
    // Taken before a press can move the ring, so the release has a place to return it to.
    if (auto* bg = background.get()) originPosition = bg->anchoredPosition();
}

void JoystickFlexiable::OnPointerDown(Eng::PointerEventData& eventData) {
    // Runs first because it refreshes cam, which the mapping below needs. The input it computes is
    // relative to the ring's old place and is cleared at the end.
    JoystickBase::OnPointerDown(eventData);
    Eng::RectTransform* bg = background.get();
    Eng::RectTransform* rect = baseRect.get();
    Eng::Vec2 local;
    if (bg && rect &&
        Eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, eventData.position, cam.get(), local)) {
        // The ring is a child of this rectangle: its local position is the point itself.
        const float z = bg->localPosition().z;
        bg->SetLocalPosition({local.x, local.y, z});
    }
    if (auto* group = joystickControlUI.get()) {
        // Stops an earlier fade so that two tweens never drive the same alpha.
        _fade.Kill();
        Eng::Ref<Eng::CanvasGroup> g(group);
        _fade = Eng::Tween::To<float>(
            g, [g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, 1.0f, kFadeInDuration);
    }
    if (auto* knob = handle.get()) knob->SetAnchoredPosition(Eng::Vec2::zero());
    input = Eng::Vec2::zero();
}

void JoystickFlexiable::OnPointerUp(Eng::PointerEventData& eventData) {
    JoystickBase::OnPointerUp(eventData);
    if (auto* group = joystickControlUI.get()) {
        // Hidden at once; a fade-in still running from a short tap must not bring it back.
        _fade.Kill();
        group->SetAlpha(0.0f);
    }
    if (auto* bg = background.get()) bg->SetAnchoredPosition(originPosition);
}

} // namespace MorvaGames::InputControl
