/*
 * Moves a content rectangle inside a viewport, with the content's anchoredPosition as the one
 * store of the scroll offset. Dragging, inertia, normalised positions and direct calls all go
 * through SetScrollOffset, which clamps, writes the position and raises the event. OnDrag measures
 * a velocity while the pointer moves, and LateUpdate spends it once the drag has ended.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Eng {

void ScrollRect::SetContent(RectTransform* content) {
    _content = content;
    if (!content) return;
    // Read before the anchors change, because a stretched content takes part of its size from
    // them. With both anchors on one point, sizeDelta alone is the size.
    const Vec2 size = content->rect().size();
    content->SetAnchors({0, 1}, {0, 1});
    content->SetPivot({0, 1});
    content->SetSizeDelta(size);
    content->SetAnchoredPosition({0, 0});
    _lastOffset = {};
}

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = _viewport.get()) return v;
    return gameObject().transformAs<RectTransform>();
}

Vec2 ScrollRect::maxScrollOffset() const {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v) return {};
    const Vec2 cs = c->rect().size();
    const Vec2 vs = v->rect().size();
    return {std::max(0.0f, cs.x - vs.x), std::max(0.0f, cs.y - vs.y)};
}

Vec2 ScrollRect::scrollOffset() const {
    RectTransform* c = content();
    if (!c) return {};
    const Vec2 p = c->anchoredPosition();
    // Content moved left has a negative x, and content moved up a positive y, so only x changes
    // sign.
    return {-p.x, p.y};
}

Vec2 ScrollRect::ClampOffset(Vec2 offset) const {
    const Vec2 max = maxScrollOffset();
    // A switched-off axis is held at 0 for calls from code as well as for drags.
    if (!horizontal) offset.x = 0;
    if (!vertical) offset.y = 0;
    return {std::clamp(offset.x, 0.0f, max.x), std::clamp(offset.y, 0.0f, max.y)};
}

void ScrollRect::SetScrollOffset(Vec2 offset) {
    RectTransform* c = content();
    if (!c) return;
    const Vec2 before = scrollOffset();
    const Vec2 clamped = ClampOffset(offset);
    // Raising no event for an unchanged offset also ends the recursion when a listener sets the
    // same offset again.
    if (clamped == before) return;
    c->SetAnchoredPosition({-clamped.x, clamped.y});
    _lastOffset = clamped;
    onValueChanged.Invoke(normalizedPosition());
}

Vec2 ScrollRect::normalizedPosition() const {
    const Vec2 max = maxScrollOffset();
    const Vec2 o = scrollOffset();
    // The vertical value is flipped: offset 100 of 400 gives 0.75. Content that fits reports the
    // left and top ends, which avoids dividing by zero.
    return {max.x > 0 ? o.x / max.x : 0.0f, max.y > 0 ? 1.0f - o.y / max.y : 1.0f};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    const Vec2 max = maxScrollOffset();
    SetScrollOffset({Mathf::Clamp01(p.x) * max.x, (1.0f - Mathf::Clamp01(p.y)) * max.y});
}

float ScrollRect::PixelsPerUnit() const {
    RectTransform* c = content();
    const Transform* space = c ? c->parent() : nullptr;
    const float s = space ? std::abs(space->lossyScale().y) : 1.0f;
    // A parent scaled to zero counts as 1, since OnDrag divides by this.
    return s > 0 ? s : 1.0f;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { _velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled()) return;
    _dragging = true;
    _dragPointer = e.pointerId;
    _velocity = {};
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!_dragging || e.pointerId != _dragPointer || !isActiveAndEnabled()) return;
    const Vec2 units = e.delta / PixelsPerUnit();
    // Dragging up (positive y) moves the content up: the offset grows.
    const Vec2 before = scrollOffset();
    SetScrollOffset(before + Vec2{-units.x, units.y});
    const float dt = Time::unscaledDeltaTime();
    if (dt > 0) {
        // Measured after clamping, so pushing against an end lowers the velocity instead of
        // building it up.
        const Vec2 moved = scrollOffset() - before;
        // Smoothed like a finger's speed: the newest motion counts most.
        _velocity = Vec2::Lerp(_velocity, moved / dt, 0.5f);
    }
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.pointerId != _dragPointer) return;
    _dragging = false;
    if (!inertia) _velocity = {};
}

void ScrollRect::LateUpdate() {
    if (_dragging || (_velocity.x == 0 && _velocity.y == 0)) return;
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0) return;
    const Vec2 before = scrollOffset();
    SetScrollOffset(before + _velocity * dt);
    // Stop at an end, and once the motion is too slow to see.
    const Vec2 moved = scrollOffset() - before;
    if (std::abs(moved.x) < 1e-4f && std::abs(moved.y) < 1e-4f) {
        _velocity = {};
        return;
    }
    // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135, a speed
    // of 1000 is 135 after one second, however many frames that took.
    _velocity *= std::pow(decelerationRate, dt);
    if (_velocity.magnitude() < 1.0f) _velocity = {};
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = {};
}

} // namespace Eng
