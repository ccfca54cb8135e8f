#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

#include <cstdint>

namespace MorvaGames::CameraBehaviours {

// A UI surface over the battlefield: dragging it moves the view (`targetToMove`, by default the
// main camera's transform) against the pointer, within bounds. It needs a ray-cast target graphic
// on its object to receive the pointer.
class CameraDraging : public Eng::Behaviour,
                      public Eng::IPointerDownHandler,
                      public Eng::IDragHandler,
                      public Eng::IPointerUpHandler {
public:
    enum class DragDirection : int32_t { Horizontal = 1, Vertical = 2, Both = 3 };

    // Sets or lifts the drag bounds (world x and y); a limited request pulls the view inside at once.
    struct SetCameraBoundsPayload {
        bool IsLimited = false;
        Eng::Vec2 MinBounds{};
        Eng::Vec2 MaxBounds{};
    };
    // Turns dragging on or off; turning it off also ends a drag.
    struct EnableCameraDragPayload {
        bool Enable = true;
    };

    float speed = 1.0f;
    Eng::Ref<Eng::Camera> mainCamera;        // default: the main camera (taken when it wakes)
    Eng::Ref<Eng::Transform> targetToMove;   // default: the main camera's transform
    Eng::Vec2 minBounds{};
    Eng::Vec2 maxBounds{};
    bool isActive = true;
    DragDirection dragDirection = DragDirection::Both;
    bool isLimited = true;

    bool IsActive() const { return isActive; }
    bool IsDragging() const { return _isDragging; }

    void OnPointerDown(Eng::PointerEventData& eventData) override;
    void OnDrag(Eng::PointerEventData& eventData) override;
    void OnPointerUp(Eng::PointerEventData& eventData) override;

    void OnEnableCameraDrag(EnableCameraDragPayload payload);
    void OnSetCameraBounds(SetCameraBoundsPayload payload);

    // Clamps into [lo, hi]; when lo exceeds hi, lo wins.
    static float ClampToBounds(float value, float lo, float hi);

protected:
    void Awake() override;

private:
    void ClampTarget();

    bool _isDragging = false;
};

// The names the bus table uses.
using SetCameraBoundsPayload = CameraDraging::SetCameraBoundsPayload;
using EnableCameraDragPayload = CameraDraging::EnableCameraDragPayload;

} // namespace MorvaGames::CameraBehaviours
