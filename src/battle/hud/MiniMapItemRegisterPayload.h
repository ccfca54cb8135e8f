#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace MorvaGames::Velk21::IngameUICommon {

// Asks the mini-map to show `iconTemplate` (a UI element with a rectangle root) for the thing at
// `targetTransform`, replacing the icon it showed for that thing before.
struct MiniMapItemRegisterPayload {
    Eng::Ref<Eng::Transform> targetTransform;
    Eng::Ref<Eng::GameObject> iconTemplate;
};

} // namespace MorvaGames::Velk21::IngameUICommon
