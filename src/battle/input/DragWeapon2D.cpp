/*
 * Moves a picked object by the pointer's total travel since the press. Each frame applies the
 * running drag first, then looks for a new press, then for the release, so a newly taken object
 * starts to follow on the next frame, and a press and release within one frame leave nothing
 * dragged.
 */
#include "src/battle/input/DragWeapon2D.h"

#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/EventSystem.h"

namespace MorvaGames::InputControl {

void DragWeapon2D::Start() { mainCamera = Eng::Camera::main(); }

Eng::Vec3 DragWeapon2D::PointerWorld() const {
    const Eng::Vec3 mouse = Eng::Input::mousePosition();
    auto* camera = mainCamera.get();
    return camera ? camera->ScreenToWorldPoint({mouse.x, mouse.y, 0.0f}) : mouse;
}

void DragWeapon2D::Update() {
    if (isDragging) {
        if (auto* dragged = _dragged.get()) {
            // Measuring from the press keeps the grabbed spot under the pointer and adds up no
            // error. Pressed at (2, 1) on an object at (5, 5), a pointer now at (3, 4) gives (6,
            // 5) for Horizontal and (6, 8) for Both.
            const Eng::Vec3 d = PointerWorld() - initialMousePosition;
            Eng::Vec3 to = initialObjectPosition;
            if (dragDirection == DragDirection::Both || dragDirection == DragDirection::Horizontal) to.x += d.x;
            if (dragDirection == DragDirection::Both || dragDirection == DragDirection::Vertical) to.y += d.y;
            dragged->transform().SetPosition(to);
        } else {
            isDragging = false; // the dragged object is gone
        }
    }
    if (Eng::Input::GetMouseButtonDown(0) && !Eng::EventSystem::current().IsPointerOverGameObject()) {
        const Eng::Vec3 world = PointerWorld();
        // A zero direction makes the ray test just the point under the pointer.
        const auto hit = Eng::Physics2D::Raycast({world.x, world.y}, Eng::Vec2::zero(), Eng::Physics2D::Infinity,
                                                 raycastLayerMask);
        if (hit) {
            _dragged = Eng::Ref<Eng::GameObject>(&hit.collider->gameObject());
            initialMousePosition = world;
            initialObjectPosition = _dragged->transform().position();
            isDragging = true;
        }
    }
    if (Eng::Input::GetMouseButtonUp(0)) isDragging = false;
}

} // namespace MorvaGames::InputControl
