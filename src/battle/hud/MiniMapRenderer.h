#pragma once
#include "src/battle/hud/MiniMapItemRegisterPayload.h"

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>
#include <map>

namespace MorvaGames::Velk21::IngameUICommon {

// Draws the registered things as icons on the map rectangle, each placed once from its world
// position: the world area from worldOrigin (its lower left corner) over worldSize maps onto
// the whole rectangle.
class MiniMapRenderer : public Eng::Behaviour {
public:
    Eng::Ref<Eng::RectTransform> mapRect;
    Eng::Vec3 worldOrigin{}; // x and y used
    Eng::Vec2 worldSize{};

    // Replaces the target's icon (if any) by a copy of the template under the map, at the
    // target's mapped position and with its local rotation. A payload without a target or a
    // template only drops the old icon.
    void OnMiniMapItemRegister(MiniMapItemRegisterPayload data);
    // The anchored position on the map of `worldPos`, relative to the map's centre; outside the
    // area it lands on the nearest edge, and an axis of zero size maps to the rectangle's lower
    // or left edge.
    Eng::Vec2 WorldToMinimap(Eng::Vec3 worldPos) const;
    // Destroys the target's icon, if any.
    void RemoveIcon(Eng::Transform* target);

    // The icon shown for the target with this instance id, or nullptr.
    Eng::RectTransform* IconOf(int32_t targetInstanceId) const;
    size_t IconCount() const { return _iconsByInstanceId.size(); }

protected:
    // Subscribes OnMiniMapItemRegister for the renderer's lifetime.
    void Awake() override;
    // Destroys every icon and empties the map.
    void OnDisable() override;

private:
    void DropIcon(int32_t key);

    std::map<int32_t, Eng::Ref<Eng::RectTransform>> _iconsByInstanceId;
};

} // namespace MorvaGames::Velk21::IngameUICommon
