#include "content/battle/TestBattleSquads.h"

#include "content/battle/FirstSoldierPick.h"
#include "content/battle/SoldierTemplates.h"

#include "engine/core/Scene.h"


namespace Content {

namespace GC = MorvaGames::Ingame::GameCharacter;

TestSquads BuildTestSquads(const BattleSceneData& data, const BattleSceneObjects& scene, TestBattleScope& scope) {
    TestSquads made;
    if (data.allySquad.empty() && data.enemySquad.empty()) return made;
    made.stock = scope.stock.get();

    Eng::GameObject* squads = Eng::GameObject::Create("Squads");
    made.allies = squads->AddComponent<GC::ArmyAllyManager>();
    made.enemies = squads->AddComponent<GC::ArmyEnemyManager>();
    // The enemy's post, where the player's artillery calls go without a living enemy.
    Eng::GameObject* post = Eng::GameObject::Create("EnemyCommand", &squads->transform());
    post->transform().SetPosition({data.groundMaxX - 5.0f, data.groundTopY, 0.0f});
    made.enemies->commandPosition = &post->transform();
    // Feet a little above the ground: the soldiers settle onto it in the first steps.
    const float feet = data.groundTopY + 0.05f;
    // While the scene is being built its scope is not live yet, so the managers copy the
    // soldiers plainly: the scope hands them the stock here, before they start.
    auto* container = scope.Container();
    for (const auto& s : data.allySquad)
        if (auto* army = made.allies->InstantiateAlly(SoldierTemplate(s.soldier), {s.x, feet, 0.0f}); army && container)
            container->InjectGameObject(army->gameObject());
    for (const auto& s : data.enemySquad)
        if (auto* army = made.enemies->InstantiateEnemy(SoldierTemplate(s.soldier), {s.x, feet, 0.0f}); army && container)
            container->InjectGameObject(army->gameObject());
    if (scene.canvas) made.hud = BuildSoldierHud(scene.canvas->transform());
    squads->AddComponent<FirstSoldierPick>()->allies = made.allies;
    return made;
}

} // namespace Content
