/*
 * Turns pointer drags on an object into a move, a rotation or a resize of its target rectangle.
 * Start picks the camera used for viewport conversion and fixes the limits for moves. Each drag
 * event then disables the linked button, calls the subscribers and, if the effect is on, applies
 * the selected kind of drag. Pointer up, or being disabled, ends the gesture by forgetting the
 * last direction and giving the button back.
 */
#include "src/ui/widgets/UIDragItem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

using namespace Eng;

namespace {

// Lower bound wins when the bounds cross.
float ClampLowWins(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

// A rectangle's size in screen pixels (its rect size times its world scale).
Vec2 PixelSize(const RectTransform& rt) {
    const Vec3 s = rt.lossyScale();
    return Vec2::Scale(rt.rect().size(), {std::abs(s.x), std::abs(s.y)});
}

} // namespace

void UIDragItem::Subscribe(DragCallback callback) {
    if (!callback) return;
    // Removing an equal callback first keeps one entry per callback; subscribing again moves it to
    // the end.
    UnSubscribe(callback);
    _callbacks.value.push_back(std::move(callback));
}

void UIDragItem::UnSubscribe(const DragCallback& callback) {
    auto& list = _callbacks.value;
    auto it = std::find(list.begin(), list.end(), callback);
    if (it != list.end()) list.erase(it);
}

// Reads the rectangle's actual size, while ResetSize writes the size delta; the two agree when the
// anchors coincide.
Vec2 UIDragItem::Scale() const { return dragObj->rect().size(); }
void UIDragItem::ResetSize(Vec2 size) { dragObj->SetSizeDelta(size); }

void UIDragItem::SetMinMaxSize(float min, float max) {
    minSize = min;
    maxSize = max;
}

void UIDragItem::SetObjectDrag(RectTransform* obj) { dragObj = obj; }

void UIDragItem::Start() {
    Camera* cam = nullptr;
    if (!cameraName.empty())
        if (GameObject* go = GameObject::Find(cameraName)) cam = go->GetComponent<Camera>();
    // Reached when no name is set, no such object is found, or the object has no camera.
    if (!cam) cam = Camera::main();
    _cameraViewport = cam;

    if (limitOnCanvas) {
        const Vec3 p3 = canvas->position();
        const Vec2 p{p3.x, p3.y};
        const Vec2 s = PixelSize(*canvas);
        const Vec2 d = PixelSize(*dragObj);
        // The limits apply to the item's position, so half its size is taken off each side. With
        // central pivots, a canvas 1000 wide centred at 500, an item 100 wide and an offset of 10,
        // x runs from 60 to 940.
        _minCanvasPosition = p - s / 2 + d / 2 + offset;
        _maxCanvasPosition = p + s / 2 - d / 2 - offset;
    }
}

void UIDragItem::OnPointerDown(PointerEventData&) {}

void UIDragItem::OnDrag(PointerEventData& data) {
    if (Button* b = buttonDisableWhenDrag.get()) {
        b->SetInteractable(false);
        _buttonHeld = true;
    }
    // Iterates over a copy, so a callback may subscribe or unsubscribe during the call without
    // upsetting the loop.
    auto snapshot = _callbacks.value;
    for (auto& cb : snapshot) cb(data);
    if (!isEffectUIDrag) return;
    switch (dragType) {
    case DragType::MOVE: Move(data); break;
    case DragType::ROTATE: Rotate(data); break;
    case DragType::SCALE: Resize(data); break;
    }
}

void UIDragItem::Move(const PointerEventData& data) {
    const int bits = static_cast<int>(dirType);
    // The direction is a bit mask: 1 allows x, 2 allows y and 3 allows both.
    const float dx = (bits & 1) ? data.delta.x * ratio : 0.0f;
    const float dy = (bits & 2) ? data.delta.y * ratio : 0.0f;
    Vec3 pos = dragObj->position() + Vec3{dx, dy, 0};
    if (limitOnCanvas) {
        // An item larger than the canvas makes the limits cross, and it then rests at the minimum.
        pos.x = ClampLowWins(pos.x, _minCanvasPosition.x, _maxCanvasPosition.x);
        pos.y = ClampLowWins(pos.y, _minCanvasPosition.y, _maxCanvasPosition.y);
        pos.z = 0;
    }
    dragObj->SetPosition(pos);
}

Vec3 UIDragItem::ToViewport(Vec3 screen) const {
    if (Camera* cam = _cameraViewport.get()) return cam->ScreenToViewportPoint(screen);
    // No camera in the scene: the whole screen is the viewport.
    return {screen.x / static_cast<float>(Screen::width()), screen.y / static_cast<float>(Screen::height()), screen.z};
}

void UIDragItem::Rotate(const PointerEventData& data) {
    const Vec3 pointer = ToViewport({data.position.x, data.position.y, 0});
    const Vec3 object = ToViewport(dragObj->position());
    const float dx = pointer.x - object.x;
    const float dy = pointer.y - object.y;
    // Taking dx first measures the angle clockwise from straight up, and the minus sign makes it a
    // counter-clockwise z rotation. A pointer directly to the right gives atan2(1, 0) = 90
    // degrees, so -90, which points the object's up side at it.
    const float angle = -std::atan2(dx, dy) * Mathf::Rad2Deg;
    dragObj->SetRotation(Quat::Euler(0, 0, angle));
}

void UIDragItem::Resize(const PointerEventData& data) {
    const Vec3 pointer = ToViewport({data.position.x, data.position.y, 0});
    const Vec3 object = ToViewport(dragObj->position());
    const Vec3 dir = pointer - object;
    // The stored direction is zero at the start of a gesture, so the first event passes. After a
    // crossing it is left as it was, so resizing resumes only when the pointer returns to its
    // earlier side.
    if (_prevDir.x * dir.x < 0 || _prevDir.y * dir.y < 0) return; // crossed to the other side
    // The signs make movement away from the object grow it on either side: at the left, a delta of
    // -10 times -1 adds 10.
    const float sx = dir.x > 0 ? 1.0f : -1.0f;
    const float sy = dir.y > 0 ? 1.0f : -1.0f;
    // The pointer moves in pixels; the size is in the rectangle's own units.
    const Vec3 scale = dragObj->lossyScale();
    // A 20 pixel move at a world scale of 2 becomes 10 units; a zero scale skips the division.
    const Vec2 delta{scale.x != 0 ? data.delta.x / std::abs(scale.x) : data.delta.x,
                     scale.y != 0 ? data.delta.y / std::abs(scale.y) : data.delta.y};
    Vec2 size = dragObj->sizeDelta();
    if (isContrain) {
        // The axis that moved further drives both sides by the same amount, so 100 by 50 with a
        // change of 10 becomes 110 by 60. The difference between the sides is kept, not their
        // ratio.
        const float e = std::abs(delta.x) > std::abs(delta.y) ? sx * delta.x : sy * delta.y;
        size.x += e;
        size.y += e;
    } else {
        size.x += sx * delta.x;
        size.y += sy * delta.y;
    }
    size.x = ClampLowWins(size.x, minSize, maxSize);
    size.y = ClampLowWins(size.y, minSize, maxSize);
    dragObj->SetSizeDelta(size);
    _prevDir = dir;
}

void UIDragItem::OnPointerUp(PointerEventData&) {
    _prevDir = Vec3{};
    if (!buttonDisableWhenDrag.WasAssigned()) return;
    _buttonHeld = false;
    // Waiting a frame leaves the button disabled for the rest of the frame in which the drag ends.
    EnableNextFrame(buttonDisableWhenDrag).Forget();
}

void UIDragItem::OnDisable() {
    _prevDir = Vec3{};
    if (!_buttonHeld) return;
    _buttonHeld = false;
    // Restored at once, since the pointer up that normally does this may not arrive after a
    // disable.
    if (Button* b = buttonDisableWhenDrag.get()) b->SetInteractable(true);
}

Task<void> UIDragItem::EnableNextFrame(Ref<Button> button) {
    co_await Tasks::NextFrame();
    button->SetInteractable(true); // a button destroyed meanwhile fails here, and it is reported
}
