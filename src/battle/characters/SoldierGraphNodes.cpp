/*
 * Gives the soldiers' graph nodes their behaviour and registers them by name. The nodes defined
 * here do all their work in OnStart: they look up a variable, act on it and answer Success or
 * Failure in the same call. The variable names and types used in the lookups have to match those
 * given at registration.
 */
#include "src/battle/characters/SoldierGraphNodes.h"

#include "src/battle/characters/AttackEnemyAction.h"
#include "src/battle/characters/IsNotPlayerControllerArmyAction.h"
#include "src/battle/characters/PlayerAttackAction.h"
#include "src/battle/characters/ShotAction.h"

#include "engine/bgraph/NodeRegistry.h"
#include "engine/log/Log.h"

using Eng::BGraph::NodeStatus;
using MorvaGames::Ingame::GameCharacter::ArmyController;
using MorvaGames::Velk43::Ammunition::WeaponController;

namespace {
NodeStatus Fire(const Eng::BGraph::BlackboardVariable<Eng::Ref<WeaponController>>* weapon, const char* log) {
    // A missing variable and one that holds no weapon end the same way, before anything is fired
    // or logged.
    if (!weapon || !weapon->Value) return NodeStatus::Failure;
    weapon->Value->OnAttackWeapon();
    Eng::Log::Info(log);
    // Success means that the attack was asked for; whether the weapon really fired is not looked
    // at.
    return NodeStatus::Success;
}
} // namespace

NodeStatus AttackEnemyAction::OnStart() { return Fire(Variable<Eng::Ref<WeaponController>>("Weapon"), "AttackEnemyAction"); }

NodeStatus PlayerAttackAction::OnStart() { return Fire(Variable<Eng::Ref<WeaponController>>("Weapon"), "PlayerAttackAction"); }

NodeStatus IsNotPlayerControllerArmyAction::OnStart() {
    auto* army = Variable<Eng::Ref<ArmyController>>("Army");
    // Failure has two causes, and the log tells them apart: an empty variable returns before the
    // line is written.
    if (!army || !army->Value) return NodeStatus::Failure;
    const bool steered = army->Value->IsPlayerControlling();
    Eng::Log::Info(steered ? "Starting action:  for Army: True" : "Starting action:  for Army: False");
    return steered ? NodeStatus::Failure : NodeStatus::Success;
}

namespace MorvaGames::Ingame::GameCharacter {

void RegisterSoldierGraphNodes() {
    using Eng::BGraph::NodeRegistry;
    // The parameter lists below refer to these two types by the same strings, so a rename has to
    // be made in both places.
    NodeRegistry::RegisterVariableType<Eng::Ref<WeaponController>>("WeaponController");
    NodeRegistry::RegisterVariableType<Eng::Ref<ArmyController>>("ArmyController");
    NodeRegistry::RegisterAction<AttackEnemyAction>("AttackEnemyAction", {{"Weapon", "WeaponController"}});
    NodeRegistry::RegisterAction<PlayerAttackAction>("PlayerAttackAction", {{"Weapon", "WeaponController"}});
    NodeRegistry::RegisterAction<IsNotPlayerControllerArmyAction>("IsNotPlayerControllerArmyAction",
                                                                 {{"Army", "ArmyController"}});
    NodeRegistry::RegisterAction<ShotAction>("ShotAction");
}

} // namespace MorvaGames::Ingame::GameCharacter
