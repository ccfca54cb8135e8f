#pragma once
// The pieces every battle test world starts from: the battle content and physics settings, the
// entity loop and a flat ground.
#include "content/battle/BattleContent.h"
#include "src/battle/entity_system/UpdateSystemManager.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"

namespace TestSupport {

// A flat ground box one metre thick whose top lies at y = 0, centred on `centreX`.
inline Eng::GameObject* AddBattleGround(float centreX, float width) {
    auto* ground = Eng::GameObject::Create("Ground");
    ground->SetLayer(Content::BattleLayers::Ground);
    ground->transform().SetPosition({centreX, -0.5f, 0});
    ground->AddComponent<Eng::BoxCollider2D>()->SetSize({width, 1});
    return ground;
}

// Registers the battle content, applies its physics settings, adds the entity loop with the
// battle's entity data and a ground.
inline void StartBattleWorld(float groundCentreX, float groundWidth) {
    Content::RegisterBattleContent();
    Content::ApplyBattlePhysicsSettings();
    Eng::GameObject::Create("Systems")->AddComponent<MorvaGames::EntitySystem::UpdateSystemManager>()->entityDataSO =
        Content::BattleEntityData();
    AddBattleGround(groundCentreX, groundWidth);
}

} // namespace TestSupport
