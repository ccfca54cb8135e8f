/*
 * Keeps the list of spawned enemies and listens to each one's death. Every death leads to a check
 * of the whole list, and when nobody is left alive the list is emptied and OutOfEnemy is raised.
 */
#include "src/battle/characters/ArmyEnemyManager.h"

#include "src/battle/characters/ArmyAllyManager.h"

namespace MorvaGames::Ingame::GameCharacter {

ArmyController* ArmyEnemyManager::InstantiateEnemy(const ArmyController& army, Eng::Vec3 position) {
    ArmyController* copy = InstantiateSoldier(army, position, _scope);
    if (!copy) return nullptr;
    copy->armyId = static_cast<int32_t>(_enemy.size());
    _enemy.emplace_back(copy);
    if (auto* life = copy->LifeController())
        life->OnDiedAction += Eng::Delegate<void()>::Bind(this, &ArmyEnemyManager::OnDiedEnemy);
    return copy;
}

std::optional<Eng::Vec3> ArmyEnemyManager::GetLowestXPositionEnemy() const {
    std::optional<Eng::Vec3> lowest;
    // The post is the starting choice. With the post at x = 40, a soldier at 40 does not replace
    // it, but one at 35 does.
    if (auto* post = commandPosition.get()) lowest = post->position();
    for (auto& ref : _enemy) {
        ArmyController* e = ref.get();
        if (!e || !e->IsAlive()) continue;
        Eng::Vec3 p = e->transform().position();
        if (!lowest || p.x < lowest->x) lowest = p;
    }
    return lowest;
}

void ArmyEnemyManager::RemoveAllEnemy() {
    for (auto& ref : _enemy)
        if (ArmyController* e = ref.get())
            if (auto* life = e->LifeController())
                life->OnDiedAction -= Eng::Delegate<void()>::Bind(this, &ArmyEnemyManager::OnDiedEnemy);
    _enemy.clear();
}

void ArmyEnemyManager::OnDiedEnemy() {
    for (size_t k = _enemy.size(); k-- > 0;) {
        ArmyController* e = _enemy[k].get();
        if (e && e->IsAlive()) return;
    }
    // Cleared before the event, so enemies spawned by a listener go into an empty list, numbered
    // from 0, and are not wiped afterwards.
    RemoveAllEnemy();
    OutOfEnemy.Invoke();
}

} // namespace MorvaGames::Ingame::GameCharacter
