#pragma once
// A headless engine with an entity registry and the scene manager that walks it.
#include "src/battle/entity_system/EntityDataSO.h"
#include "src/battle/entity_system/UpdateSystemManager.h"

#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

#include <memory>

namespace TestSupport {

class EntityRegistryTest : public EngineTest {
protected:
    void SetUp() override {
        registry = MorvaGames::EntitySystem::EntityDataSO::Create();
        auto* go = Eng::GameObject::Create("UpdateSystemManager");
        go->SetActive(false);
        go->AddComponent<MorvaGames::EntitySystem::UpdateSystemManager>()->entityDataSO = registry;
        go->SetActive(true);
    }

    std::shared_ptr<MorvaGames::EntitySystem::EntityDataSO> registry;
};

} // namespace TestSupport
