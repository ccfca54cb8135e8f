/*
 * Pointer events move a target transform against the drag, while bus messages switch dragging on
 * or off and set the bounds. Pointer down opens a drag only while dragging is active, pointer up
 * or a disabling message closes it, and movement outside an open drag is ignored. Drag steps and
 * new bounds go through the same clamp, which touches x and y only.
 */
#include "src/battle/camera/CameraDraging.h"

#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace MorvaGames::CameraBehaviours {

using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;

void CameraDraging::Awake() {
    if (!mainCamera) mainCamera = Eng::Camera::main();
    // Has to follow the camera default above, because the target falls back to that camera's
    // transform.
    if (!targetToMove && mainCamera) targetToMove = Eng::Ref<Eng::Transform>(&mainCamera->transform());
    DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<EnableCameraDragPayload>(this, &CameraDraging::OnEnableCameraDrag), *this);
    DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<SetCameraBoundsPayload>(this, &CameraDraging::OnSetCameraBounds), *this);
}

void CameraDraging::OnPointerDown(Eng::PointerEventData&) {
    if (isActive) _isDragging = true;
}

void CameraDraging::OnPointerUp(Eng::PointerEventData&) { _isDragging = false; }

void CameraDraging::OnDrag(Eng::PointerEventData& eventData) {
    if (!_isDragging || !isActive) return;
    Eng::Camera* cam = mainCamera.get();
    Eng::Transform* target = targetToMove.get();
    if (!cam || !target) return;

    // The pointer's movement in pixels as a movement in the world, at the near clip distance.
    const float near = cam->nearClipPlane;
    // Subtracting the world point of the screen origin cancels the camera's own position and
    // leaves only the movement.
    const Eng::Vec3 moved = cam->ScreenToWorldPoint({eventData.delta.x, eventData.delta.y, near}) -
                            cam->ScreenToWorldPoint({0.0f, 0.0f, near});
    Eng::Vec3 position = target->position();
    // With speed 1, a pointer movement of 0.5 to the right takes x from 10 to 9.5, so the scene
    // appears to follow the pointer.
    if (dragDirection == DragDirection::Both || dragDirection == DragDirection::Horizontal)
        position.x -= moved.x * speed;
    if (dragDirection == DragDirection::Both || dragDirection == DragDirection::Vertical)
        position.y -= moved.y * speed;
    if (isLimited) {
        position.x = ClampToBounds(position.x, minBounds.x, maxBounds.x);
        position.y = ClampToBounds(position.y, minBounds.y, maxBounds.y);
    }
    target->SetPosition(position); // depth unchanged
}

void CameraDraging::OnEnableCameraDrag(EnableCameraDragPayload payload) {
    isActive = payload.Enable;
    // Without this, a drag open at the time of disabling would go on after enabling again, with no
    // new pointer down.
    if (!isActive) _isDragging = false;
}

void CameraDraging::OnSetCameraBounds(SetCameraBoundsPayload payload) {
    isLimited = payload.IsLimited;
    // Lifting the limit keeps the stored bounds and leaves the target where it is.
    if (!isLimited) return;
    minBounds = payload.MinBounds;
    maxBounds = payload.MaxBounds;
    ClampTarget();
}

void CameraDraging::ClampTarget() {
    Eng::Transform* target = targetToMove.get();
    if (!target) return;
    Eng::Vec3 position = target->position();
    position.x = ClampToBounds(position.x, minBounds.x, maxBounds.x);
    position.y = ClampToBounds(position.y, minBounds.y, maxBounds.y);
    target->SetPosition(position);
}

// The lower bound is applied last: value 5 with lo 3 and hi 1 gives 1 from Min, then 3 from Max.
float CameraDraging::ClampToBounds(float value, float lo, float hi) { return Eng::Mathf::Max(lo, Eng::Mathf::Min(hi, value)); }

} // namespace MorvaGames::CameraBehaviours
