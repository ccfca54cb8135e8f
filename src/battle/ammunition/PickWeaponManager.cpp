/*
 * Turns a click in the battle scene into a PickWeaponPayload for the object under the pointer. A
 * click counts when press and release both miss blocking UI and lie within clickThreshold of each
 * other. PickWeaponEnablePayload messages switch the whole test on and off.
 */
#include "src/battle/ammunition/PickWeaponManager.h"

#include "src/battle/ammunition/WeaponPayloads.h"
#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

#include "engine/input/Input.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

namespace MorvaGames::Velk43::Ammunition {

using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;

void PickWeaponManager::Awake() {
    DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<PickWeaponEnablePayload>(this, &PickWeaponManager::OnPickWeaponEnable), *this);
}

void PickWeaponManager::Start() {
    _mainCamera = Eng::Camera::main();
    _isEnable = true;
}

void PickWeaponManager::OnPickWeaponEnable(PickWeaponEnablePayload payload) { _isEnable = payload.IsEnable; }

bool PickWeaponManager::IsPointerOverBlockingUI(Eng::Vec2 screen) const {
    for (const auto& hit : Eng::EventSystem::current().RaycastAll(screen)) {
        auto* go = hit.gameObject.get();
        if (!go) continue;
        // One hit whose name is not on the ignore list is enough to block the click.
        if (std::find(uiNamesToIgnore.begin(), uiNamesToIgnore.end(), go->name()) == uiNamesToIgnore.end()) return true;
    }
    return false;
}

void PickWeaponManager::OnUpdate() {
    if (!_isEnable) return;
    const Eng::Vec3 mouse = Eng::Input::mousePosition();
    const Eng::Vec2 screen{mouse.x, mouse.y};
    if (Eng::Input::GetMouseButtonDown(0)) {
        // Returns before the press is recorded, so a press that starts on UI does not begin a
        // click.
        if (IsPointerOverBlockingUI(screen)) return;
        _mouseDownPosition = screen;
        _isMouseDown = true;
    }
    if (!Eng::Input::GetMouseButtonUp(0) || !_isMouseDown) return;
    // Cleared before the checks below, so a rejected release still ends the press.
    _isMouseDown = false;
    if (IsPointerOverBlockingUI(screen)) return;
    // Tells a click from a drag by the screen distance between press and release.
    if ((screen - _mouseDownPosition).magnitude() > clickThreshold) return;

    auto* camera = _mainCamera.get();
    if (!camera) camera = Eng::Camera::main();
    if (!camera) return;
    const Eng::Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    // A ray of zero direction works as a test of the single point under the pointer, limited to
    // the layers of the mask.
    const auto hit = Eng::Physics2D::Raycast({world.x, world.y}, Eng::Vec2::zero(), Eng::Physics2D::Infinity,
                                             raycastLayerMask);
    PickWeaponPayload pick;
    if (hit) pick.Weapon = Eng::Ref<Eng::GameObject>(&hit.collider->gameObject());
    // Published even when nothing was hit; Weapon then keeps its default value.
    MorvaPipe::Publish(pick);
}

} // namespace MorvaGames::Velk43::Ammunition
