/*
 * Passes the engine's update callbacks on to the entity registry; with none set they do nothing.
 */
#include "src/battle/entity_system/UpdateSystemManager.h"

#include "src/battle/entity_system/EntityDataSO.h"

namespace MorvaGames::EntitySystem {

void UpdateSystemManager::Update() {
    if (entityDataSO) entityDataSO->OnUpdate();
}

void UpdateSystemManager::FixedUpdate() {
    if (entityDataSO) entityDataSO->OnFixedUpdate();
}

void UpdateSystemManager::LateUpdate() {
    if (entityDataSO) entityDataSO->OnLateUpdate();
}

void UpdateSystemManager::OnDestroy() {
    // The registry outlives the scene, so its entries would otherwise carry over.
    if (entityDataSO) entityDataSO->ResetData();
}

} // namespace MorvaGames::EntitySystem
