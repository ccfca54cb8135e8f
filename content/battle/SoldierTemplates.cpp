// Builders of the soldier templates: body, movement, health, state and clip switcher, guns from
// the weapon templates with their stock users, and the AI of the soldier's kind.
#include "content/battle/SoldierTemplates.h"

#include "content/battle/BattleLook.h"
#include "content/battle/SoldierFigure.h"
#include "content/battle/SoldierTuning.h"
#include "src/battle/ammunition/BulletUsingListener.h"
#include "src/battle/characters/AllyAgentController.h"
#include "src/battle/characters/CharacterControlState.h"
#include "src/battle/characters/DodgeAgentController.h"
#include "src/battle/characters/EnemyAgentController.h"
#include "src/battle/characters/EnemyBonkeAgentController.h"
#include "src/battle/characters/SoldierGraphNodes.h"
#include "src/battle/control/AutoShotTriggerInput.h"
#include "src/game_data/records/CatalogueLoader.h"

#include "engine/assets/Assets.h"
#include "engine/bgraph/BehaviourGraphAgent.h"
#include "engine/physics2d/Physics2D.h"

#include <stdexcept>

namespace Content {

namespace {

namespace GC = MorvaGames::Ingame::GameCharacter;
namespace Ammo = MorvaGames::Velk43::Ammunition;
using BattleLayers::Bit;

// Size of the soldier's body box. The drawn figure has measurements of its own, so a change here
// moves colliders and marker but does not scale the drawing.
constexpr float kHeight = 1.55f;
constexpr float kWidth = 0.45f;

// For components with an `entityDataSO` field: adds one and gives it the shared battle data at
// once, so that no caller can forget it.
template <class T>
T* AddEntity(Eng::GameObject& go) {
    T* entity = go.AddComponent<T>();
    entity->entityDataSO = BattleEntityData();
    return entity;
}

// Fills an empty template root from one tuning record. Components are created in the order of
// their dependencies: figure, movement, health, states and guns come first, then the army
// controller that ties them together, and last the AI, which needs the army controller.
void BuildSoldier(Eng::GameObject& root, const SoldierTuning& t) {
    const bool ally = t.side == BattleSide::Ally;
    const int unitLayer = ally ? BattleLayers::AllyUnit : BattleLayers::EnemyUnit;
    root.SetLayer(unitLayer);
    root.SetTag(ally ? "AllySoldier" : "EnemySoldier");

    // The root stands at the feet.
    auto* body = root.AddComponent<Eng::Rigidbody2D>();
    body->SetFreezeRotation(true);
    body->SetMass(70.0f);
    // A bunker gunner is fixed in place; it also gets no movement component below.
    if (t.ai == SoldierTuning::Ai::Bunker) body->SetBodyType(Eng::RigidbodyType2D::Static);
    Eng::PhysicsMaterial2D slick;
    slick.friction = 0.0f; // a soldier keeps the speed it was given
    auto* move = root.AddComponent<Eng::BoxCollider2D>();
    move->SetSize({kWidth, kHeight});
    // Boxes are placed by their centre, so half the height, 0.775, puts the lower edge at the feet
    // and the upper one at 1.55.
    move->SetOffset({0, kHeight * 0.5f});
    move->SetMaterial(slick);
    auto* hit = root.AddComponent<Eng::BoxCollider2D>();
    // The hit box is 0.65 by 1.65, which is 0.1 wider on each side and 0.05 taller at each end
    // than the body box. As a trigger it reports overlaps without pushing anything, so its larger
    // size does not affect walking.
    hit->SetSize({kWidth + 0.2f, kHeight + 0.1f});
    hit->SetOffset({0, kHeight * 0.5f});
    hit->SetIsTrigger(true);

    // The drawing has an object of its own below the root, so turning the soldier round leaves
    // colliders, feet and marker as they are.
    Eng::GameObject* graphic = Eng::GameObject::Create("Graphic", &root.transform());
    SoldierFigure figure = BuildSoldierFigure(*graphic, t.side, t.look);
    auto* player = graphic->AddComponent<Eng::AnimationPlayer>();
    // Stays at the root's origin, the point where the movement looks for ground.
    Eng::GameObject* feet = Eng::GameObject::Create("Feet", &root.transform());
    Eng::GameObject* marker = Eng::GameObject::Create("PickMarker", &root.transform());
    marker->transform().SetLocalPosition({0, kHeight + 0.45f, 0});
    auto* arrow = marker->AddComponent<Eng::SpriteRenderer>();
    arrow->sprite = BattleLook::Polygon("pick_arrow", {{-0.18f, 0.2f}, {0.18f, 0.2f}, {0.0f, -0.1f}});
    arrow->color = BattleLook::kFlash;
    arrow->sortingOrder = 60;
    marker->SetActive(false);

    // Stays empty for a bunker gunner; code that uses it further down has to allow for that.
    Eng::Ref<MorvaGames::EntityBehaviours::Entity2DHorizontalMovement> movement;
    if (t.ai != SoldierTuning::Ai::Bunker) {
        auto* m = AddEntity<MorvaGames::EntityBehaviours::Entity2DHorizontalMovement>(root);
        m->defaultStatsDataMovement = {t.speed, t.maxSpeed, t.speedPercentage};
        m->jumpForce = t.jumpForce;
        m->groundCheck = &feet->transform();
        m->groundCheckRadius = 0.1f;
        // Obstacles count as ground too, so a soldier standing on one is grounded.
        m->groundLayer = Bit(BattleLayers::Ground) | Bit(BattleLayers::Obstacle);
        m->graphicRotate = &graphic->transform();
        movement = m;
    }

    auto* life = root.AddComponent<GC::LifeArmyController>();
    life->maxHealth = t.health;
    life->mainArmySprite = figure.torso;
    for (auto* s : figure.sprites) life->armySprite.emplace_back(s);
    // Both boxes are handed over, the solid one and the trigger, so the health controller can
    // reach everything that makes the soldier solid or hittable.
    life->armyCollider = {Eng::Ref<Eng::Collider2D>(move), Eng::Ref<Eng::Collider2D>(hit)};
    life->armyBody = body;
    life->isEnemy = !ally;

    auto* states = root.AddComponent<GC::ArmyStateController>();
    auto* animator = root.AddComponent<GC::ArmyAnimator>();
    animator->animator = player;
    animator->stateController = states;
    animator->fade = 0.12f;
    AssignSoldierClips(*animator);

    // Guns from the weapon templates, at the chest.
    std::vector<GC::AnimationStateWeapon> guns;
    // The order of the guns in the tuning has a meaning: the first becomes the main weapon and,
    // for a rifleman, the second becomes the grenade.
    for (const auto& g : t.guns) {
        Eng::GameObject* tpl = Eng::Assets::GetTemplate(WeaponTemplateKey(g.weapon));
        // Stops the build with both names in the message, so a wrong entry in the catalogue is
        // noticed instead of giving a soldier without a gun.
        if (!tpl) throw std::runtime_error("The soldier '" + t.name + "' needs the weapon template of '" + g.weapon + "'");
        Eng::GameObject* gun = Eng::Instantiate(*tpl, figure.gunMount);
        // Position and rotation are reset so that the gun sits exactly on the mount, whatever its
        // template was set to.
        gun->transform().SetLocalPosition({0, 0, 0});
        gun->transform().SetLocalRotation(Eng::Quat::identity());
        auto* controller = gun->GetComponent<Ammo::WeaponController>();
        guns.push_back({controller, g.action});
        if (ally) {
            // The player's guns are paid from the battle stock: small arms by the magazine,
            // thrown charges one at a time.
            auto* listener = gun->AddComponent<Ammo::BulletUsingListener>();
            listener->weaponController = controller;
            auto* machineGun = dynamic_cast<Ammo::Gun*>(controller->Weapon());
            // True only for a Gun whose magazine holds more than one bullet: 30 gives true, while
            // a magazine of 1 or a weapon of another class gives false.
            listener->isReloading = machineGun && machineGun->amountBulletMax > 1;
            auto* trigger = AddEntity<Velk21::GameBattleController::AutoShotTriggerInput>(*gun);
            trigger->weaponController = controller;
        }
    }

    auto* army = AddEntity<GC::ArmyController>(root);
    army->entity2DHorizontalMovement = movement;
    army->weaponAnimController = guns;
    // The list must not be empty here, so every soldier in the catalogue needs at least one gun.
    army->mainWeaponController = guns.front().weaponController;
    army->lifeController = life;
    army->pickMarker = marker;
    army->armyAnimator = animator;
    army->armyStateController = states;
    army->moveCollider = move;
    army->hitCollider = hit;

    // Only soldiers that can move get the component that controls their movement.
    if (movement) {
        auto* freeze = root.AddComponent<GC::CharacterControlState>();
        freeze->entity2DMovement = Eng::Ref<MorvaGames::EntityBehaviours::Entity2DMovement>(movement);
    }

    // Units and guns of the other side. The rifleman and bunker agents take this mask; the ally
    // agent below is not given it.
    const uint32_t targets = ally ? (Bit(BattleLayers::EnemyUnit) | Bit(BattleLayers::EnemyGun))
                                  : (Bit(BattleLayers::AllyUnit) | Bit(BattleLayers::AllyGun));
    switch (t.ai) {
    case SoldierTuning::Ai::Ally: {
        auto* agent = AddEntity<GC::AllyAgentController>(root);
        agent->raycastOrigin = figure.chest;
        agent->obstacleLayerMask = Bit(BattleLayers::Obstacle);
        agent->armyController = army;
        agent->horizontalMovement = movement;
        agent->lifeArmyController = life;
        agent->armyStateController = states;
        auto* dodge = AddEntity<GC::DodgeAgentController>(root);
        dodge->armyController = army;
        dodge->lifeArmyController = life;
        // Dodging looks at the enemy's projectiles only, so shots from the soldier's own side do
        // not set it off.
        dodge->bulletLayer = Bit(BattleLayers::EnemyProjectile);
        auto* brain = root.AddComponent<Eng::BGraph::BehaviourGraphAgent>();
        brain->graphKey = "bt_ally_infantry";
        // Variables are matched by name, so "Army" and "Weapon" have to be spelled as in the
        // graph. The army controller is already complete at this point, which makes its main
        // weapon available here.
        brain->SetVariableValue("Army", Eng::Ref<GC::ArmyController>(army));
        brain->SetVariableValue("Weapon", army->mainWeaponController);
        break;
    }
    case SoldierTuning::Ai::Rifleman: {
        auto* agent = AddEntity<GC::EnemyAgentController>(root);
        agent->armyController = army;
        agent->armyStateController = states;
        agent->horizontalMovement = movement;
        agent->lifeArmyController = life;
        // A rifleman with a single gun keeps the grenade field empty.
        if (guns.size() > 1) agent->grenadeWeaponController = guns[1].weaponController;
        agent->enemyLayerMask = targets;
        agent->raycastPoint = figure.chest;
        agent->bodyTransform = &graphic->transform();
        break;
    }
    case SoldierTuning::Ai::Bunker: {
        auto* agent = AddEntity<GC::EnemyBonkeAgentController>(root);
        agent->armyController = army;
        agent->lifeArmyController = life;
        agent->enemyLayerMask = targets;
        agent->raycastPoint = figure.chest;
        agent->bodyTransform = &graphic->transform();
        // Bunker gunners face the player's side.
        graphic->transform().SetLocalEulerAngles({0, 180, 0});
        break;
    }
    }
}

} // namespace

std::string SoldierTemplateKey(const std::string& soldier) { return "soldier_" + soldier; }

// Returns the army controller of the template itself, not of a soldier in the battle. A missing
// template and one without the controller end in the same exception, so callers need no null
// check.
GC::ArmyController& SoldierTemplate(const std::string& soldier) {
    Eng::GameObject* tpl = Eng::Assets::GetTemplate(SoldierTemplateKey(soldier));
    auto* army = tpl ? tpl->GetComponent<GC::ArmyController>() : nullptr;
    if (!army) throw std::runtime_error("The soldier '" + soldier + "' cannot be built");
    return *army;
}

std::vector<std::string> SoldierNames() {
    std::vector<std::string> names;
    for (const auto& s : SoldierCatalogue()) names.push_back(s.name);
    return names;
}

// Soldiers pass through each other, friend or foe, so they cannot block or push one another on the
// way. Only these three pairs are switched off; ground and obstacles are not touched.
void ApplySoldierPhysicsSettings() {
    using namespace BattleLayers;
    Eng::Physics2D::IgnoreLayerCollision(AllyUnit, AllyUnit, true);
    Eng::Physics2D::IgnoreLayerCollision(EnemyUnit, EnemyUnit, true);
    Eng::Physics2D::IgnoreLayerCollision(AllyUnit, EnemyUnit, true);
}

void RegisterSoldierTemplates() {
    MorvaGames::Ingame::GameCharacter::RegisterSoldierGraphNodes();
    // The graph nodes and the graph folder are set up before the templates, because an ally's
    // template refers to its graph by key.
    Eng::BGraph::BehaviourGraph::SetLibraryRoot(DefaultContentDataDirectory() / "graphs");
    for (const auto& soldier : SoldierCatalogue()) {
        // The builder keeps its own copy of the tuning, so it does not depend on the catalogue
        // entry when it runs later.
        SoldierTuning copy = soldier;
        Eng::Assets::RegisterTemplate(SoldierTemplateKey(soldier.name),
                                      [copy](Eng::GameObject& root) { BuildSoldier(root, copy); });
    }
}

} // namespace Content
