#pragma once
#include "src/battle/ammunition/AimingPayloads.h"
#include "src/battle/entity_system/EntityBehaviour.h"

#include "engine/math/Vec.h"
#include "engine/render/Camera.h"

#include <cstdint>
#include <string>
#include <vector>

namespace MorvaGames::Velk43::Ammunition {

// Picks a gun by a tap on the battlefield: a primary press and release that moved no more than
// clickThreshold pixels and did not land on blocking UI publishes PickWeaponPayload with the
// collider under the release point (none on empty ground).
class PickWeaponManager : public EntitySystem::EntityBehaviour {
public:
    uint32_t raycastLayerMask = 0xFFFFFFFFu; // layers whose colliders can be picked
    float clickThreshold = 5.0f;             // screen pixels a tap may move
    std::vector<std::string> uiNamesToIgnore; // UI objects that never block a pick

    bool IsEnable() const { return _isEnable; }
    // Follows the payload from now on.
    void OnPickWeaponEnable(PickWeaponEnablePayload payload);
    // The tap detection (only while enabled).
    void OnUpdate() override;

protected:
    // Subscribes to PickWeaponEnablePayload for the component's lifetime.
    void Awake() override;
    // Takes the main camera and turns picking on.
    void Start() override;

private:
    // Some UI under the pointer whose name is not in uiNamesToIgnore.
    bool IsPointerOverBlockingUI(Eng::Vec2 screen) const;

    Eng::Ref<Eng::Camera> _mainCamera;
    bool _isEnable = false;
    Eng::Vec2 _mouseDownPosition{};
    bool _isMouseDown = false;
};

} // namespace MorvaGames::Velk43::Ammunition
