/*
 * Builds soldiers in code and hands back pointers to the parts that tests drive and inspect. SetUp
 * must run first: it makes the registry, the ground and the clips that BuildSoldier wires into its
 * components. A live soldier is assembled while inactive and activated as the last step, whereas a
 * template stays asleep until it is copied, and PartsOf then finds the same parts in the copy.
 * Time moves only when a test calls Frame or Frames.
 */
#pragma once
// A headless battle ground with soldiers built as the content builds them: a body on the ground,
// side-view movement, state controller, clip switcher with a clip per state, soldier health and
// a rifle plus a grenade whose throw drives the body.
#include "tests/support/BattleWorld.h"
#include "content/battle/BattleContent.h"
#include "src/battle/ammunition/MachineGun.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/characters/ArmyController.h"
#include "src/battle/entity_system/EntityDataSO.h"
#include "src/battle/entity_system/LifeArmyController.h"
#include "src/battle/entity_system/UpdateSystemManager.h"
#include "src/core/message/MorvaPipe.h"
#include "tests/support/EngineFixture.h"

#include "engine/assets/Assets.h"
#include "engine/physics2d/Physics2D.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace SoldierTesting {

namespace GC = MorvaGames::Ingame::GameCharacter;
namespace Ammo = MorvaGames::Velk43::Ammunition;
using GC::ArmyState;

// Records the payloads of type T published while it lives. The handler captures `this`, so the
// object must stay where it was created; a copy's list would not be the one being filled.
// `payloads` is declared before `handle` so that it exists before the subscription does.
template <class T>
struct Heard {
    std::vector<T> payloads;
    std::shared_ptr<MorvaMessage::IDisposable> handle = MorvaMessage::MorvaPipe::Subscriber<T>(
        MorvaMessage::Handler<T>([this](T p) { payloads.push_back(p); }));
    // Ends the subscription before the list it writes to is destroyed.
    ~Heard() { handle->Dispose(); }
};

// Plain pointers into a soldier's objects; they own nothing and are of use only as long as that
// soldier exists.
struct SoldierParts {
    GC::ArmyController* army = nullptr;
    Ammo::MachineGun* rifle = nullptr;
    Ammo::MachineGun* grenade = nullptr;
    GC::LifeArmyController* life = nullptr;
    Eng::Rigidbody2D* body = nullptr;
    Eng::AnimationPlayer* player = nullptr;
};

class SoldierTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        registry = MorvaGames::EntitySystem::EntityDataSO::Create();
        // The update system shares this registry with the movement, guns and army controller of
        // the soldiers built later.
        Eng::GameObject::Create("Systems")->AddComponent<MorvaGames::EntitySystem::UpdateSystemManager>()->entityDataSO =
            registry;
        Content::ApplyBattlePhysicsSettings();
        // Soldiers are all put on the AllyUnit layer, so without this they would push one another
        // about.
        Eng::Physics2D::IgnoreLayerCollision(Content::BattleLayers::AllyUnit, Content::BattleLayers::AllyUnit, true);
        TestSupport::AddBattleGround(0, 400);
        for (ArmyState s : {ArmyState::Idle, ArmyState::Sit, ArmyState::Jump, ArmyState::Run, ArmyState::Throw,
                            ArmyState::Died, ArmyState::Flag}) {
            // Two clips per state, 14 in all: Idle, for example, gets "Idle" and "Idle_sit".
            for (const char* posture : {"", "_sit"}) {
                auto clip = std::make_shared<Eng::AnimationClip>(std::string(GC::ArmyStateName(s)) + posture);
                clip->loop = true;
                clips[clip->name()] = clip;
            }
        }
    }
    // Throws std::out_of_range for a name SetUp did not make. The map keeps ownership of the clip.
    Eng::AnimationClip* Clip(const std::string& name) { return clips.at(name).get(); }

    // A soldier template (inactive, never wakes) or, with `live`, a soldier in the scene.
    // `extra` adds components before the soldier wakes.
    SoldierParts BuildSoldier(bool live, Eng::Vec3 at = {0, 0.5f, 0},
                              const std::function<void(Eng::GameObject&, SoldierParts&)>& extra = {}) {
        Eng::GameObject* go = live ? Eng::GameObject::Create("Soldier") : Eng::Assets::CreateTemplate("Soldier");
        // Held inactive until the end, so that the components wake with their fields already set.
        if (live) go->SetActive(false);
        go->SetLayer(Content::BattleLayers::AllyUnit);
        go->transform().SetPosition(at);
        SoldierParts p;
        p.body = go->AddComponent<Eng::Rigidbody2D>();
        p.body->SetFreezeRotation(true);
        auto* move = go->AddComponent<Eng::BoxCollider2D>();
        move->SetSize({0.5f, 1.0f});
        // With no friction the ground does not brake the body, leaving its speed to the movement
        // code.
        Eng::PhysicsMaterial2D slick;
        slick.friction = 0.0f;
        move->SetMaterial(slick);
        // A trigger detects contact without pushing. It reaches 0.05 beyond the moving box on
        // every side: (0.6 - 0.5) / 2 and (1.1 - 1.0) / 2.
        auto* hit = go->AddComponent<Eng::BoxCollider2D>();
        hit->SetSize({0.6f, 1.1f});
        hit->SetIsTrigger(true);
        // Placed on the lower edge of the moving box, which is 1.0 high and centred on the root.
        // At the default height of 0.5 the feet are at y = 0.
        auto* feet = Eng::GameObject::Create("Feet", &go->transform());
        feet->transform().SetLocalPosition({0, -0.5f, 0});
        // PartsOf looks this child up by name, so renaming it here means renaming it there.
        auto* graphic = Eng::GameObject::Create("Graphic", &go->transform());
        auto* marker = Eng::GameObject::Create("PickMarker", &go->transform());
        marker->SetActive(false);

        auto* movement = go->AddComponent<MorvaGames::EntityBehaviours::Entity2DHorizontalMovement>();
        movement->entityDataSO = registry;
        movement->defaultStatsDataMovement = {3.0f, 3.0f, 1};
        movement->groundCheck = &feet->transform();
        // groundLayer takes a mask, hence the Bit around the layer number.
        movement->groundLayer = Content::BattleLayers::Bit(Content::BattleLayers::Ground);
        movement->graphicRotate = &graphic->transform();

        p.life = go->AddComponent<GC::LifeArmyController>();
        p.life->maxHealth = 100;
        p.life->armyCollider = {Eng::Ref<Eng::Collider2D>(move), Eng::Ref<Eng::Collider2D>(hit)};
        p.life->armyBody = p.body;

        auto* states = go->AddComponent<GC::ArmyStateController>();
        p.player = graphic->AddComponent<Eng::AnimationPlayer>();
        auto* animator = go->AddComponent<GC::ArmyAnimator>();
        animator->animator = p.player;
        animator->stateController = states;
        // Idle and Sit are base clips with one clip each; the other five states get a standing and
        // a sitting variant.
        animator->baseClips = {{ArmyState::Idle, Clip("Idle")}, {ArmyState::Sit, Clip("Sit")}};
        for (ArmyState s : {ArmyState::Jump, ArmyState::Run, ArmyState::Throw, ArmyState::Died, ArmyState::Flag})
            animator->actionVariants.push_back(
                {s, Clip(GC::ArmyStateName(s)), Clip(std::string(GC::ArmyStateName(s)) + "_sit")});

        // Puts each gun on a child object with its own WeaponController. The controller comes back
        // through `wc` because the army is wired to controllers, while SoldierParts keeps the
        // guns.
        auto gun = [&](const char* name, int magazine, float reload, Ammo::WeaponController*& wc) {
            auto* obj = Eng::GameObject::Create(name, &go->transform());
            auto* g = obj->AddComponent<Ammo::MachineGun>();
            g->entityDataSO = registry;
            g->amountBulletMax = magazine;
            g->weaponStat = {0.1f, reload};
            wc = obj->AddComponent<Ammo::WeaponController>();
            wc->weapon = g;
            return g;
        };
        Ammo::WeaponController* rifleWc = nullptr;
        Ammo::WeaponController* grenadeWc = nullptr;
        p.rifle = gun("Rifle", 3, 1.0f, rifleWc);
        p.grenade = gun("Grenade", 1, 2.0f, grenadeWc);

        p.army = go->AddComponent<GC::ArmyController>();
        p.army->entityDataSO = registry;
        p.army->entity2DHorizontalMovement = movement;
        // The order matters: PartsOf takes entry 0 as the rifle and entry 1 as the grenade. Only
        // the grenade is tied to the Throw state.
        p.army->weaponAnimController = {{rifleWc, ArmyState::None}, {grenadeWc, ArmyState::Throw}};
        p.army->mainWeaponController = rifleWc;
        p.army->lifeController = p.life;
        p.army->pickMarker = marker;
        p.army->armyAnimator = animator;
        p.army->armyStateController = states;
        p.army->moveCollider = move;
        p.army->hitCollider = hit;
        // Runs after the wiring, so it can also replace the defaults set above, and it runs for
        // templates too.
        if (extra) extra(*go, p);
        if (live) go->SetActive(true);
        return p;
    }
    // The parts of a copy made from a template built by BuildSoldier.
    static SoldierParts PartsOf(GC::ArmyController* army) {
        // `army` must come from BuildSoldier's layout: both weapon entries and the "Graphic" child
        // are used without a check. A weapon or life controller of another type gives a null
        // pointer.
        SoldierParts p;
        p.army = army;
        p.rifle = dynamic_cast<Ammo::MachineGun*>(army->weaponAnimController[0].weaponController->Weapon());
        p.grenade = dynamic_cast<Ammo::MachineGun*>(army->weaponAnimController[1].weaponController->Weapon());
        p.life = dynamic_cast<GC::LifeArmyController*>(army->LifeController());
        p.body = army->GetComponent<Eng::Rigidbody2D>();
        p.player = army->transform().Find("Graphic")->gameObject().GetComponent<Eng::AnimationPlayer>();
        return p;
    }
    void Frame(float dt = 0.02f) { engine.Step(dt); }
    // At the default step of 0.02, 50 frames make one second of game time.
    void Frames(int n, float dt = 0.02f) { engine.StepFrames(n, dt); }

    std::shared_ptr<MorvaGames::EntitySystem::EntityDataSO> registry;
    std::map<std::string, std::shared_ptr<Eng::AnimationClip>> clips;
};

} // namespace SoldierTesting
