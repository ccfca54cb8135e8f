#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/render/Camera.h"

#include <cstdint>

namespace MorvaGames::InputControl {

// Axes a dragged object follows.
enum class DragDirection : int32_t { Horizontal = 1, Vertical = 2, Both = 3 };

// Drags a collider's object with the primary pointer: a press off the UI takes the object
// under the pointer, which then follows the pointer along dragDirection until the release.
class DragWeapon2D : public Eng::Behaviour {
public:
    DragDirection dragDirection = DragDirection::Both;
    uint32_t raycastLayerMask = 0xFFFFFFFFu;
    bool isDragging = false;
    Eng::Vec3 initialMousePosition{};
    Eng::Vec3 initialObjectPosition{};
    Eng::Ref<Eng::Camera> mainCamera;

    Eng::GameObject* DraggedObject() const { return _dragged.get(); }

protected:
    // Takes the main camera.
    void Start() override;
    void Update() override;

private:
    Eng::Vec3 PointerWorld() const;

    Eng::Ref<Eng::GameObject> _dragged;
};

} // namespace MorvaGames::InputControl
