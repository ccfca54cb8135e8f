/*
 * Runs a battle without a player: Start aims the mortars once, and Update then fires one ready gun
 * at a time. The scene is built with its guns and stock before the component is added, because
 * Start looks for the guns in the scene.
 */
#include "content/battle/BattleShowcaseFire.h"

#include "content/battle/BattleContent.h"
#include "content/battle/TestBattleStock.h"
#include "src/battle/ammunition/Mortar.h"
#include "src/battle/ammunition/RotateController.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/entity_system/LifeEntityController.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"

#include <cmath>

namespace Content {

namespace Ammo = MorvaGames::Velk43::Ammunition;

namespace {

// The high-arc barrel angle that drops a shell of `mortar` on the ground at `targetX`.
float HighArc(Ammo::Mortar& mortar, float targetX, float groundY) {
    // Solves the drag-free trajectory for the tangent of the angle; the plus sign before the root
    // picks the steeper of the two solutions. With speed 20, gravity 10 and level ground 20 away,
    // d is 120000 and the angle 75 degrees.
    const Eng::Vec3 muzzle = mortar.FireTransform()->position();
    const float x = std::fabs(targetX - muzzle.x);
    const float h = groundY - muzzle.y;
    const float v2 = mortar.initialVelocity * mortar.initialVelocity, g = mortar.gravity;
    const float d = v2 * v2 - g * (g * x * x + 2.0f * h * v2);
    if (d < 0.0f || x < 1e-3f) return 45.0f; // out of reach: as far as it goes
    return std::atan((v2 + std::sqrt(d)) / (g * x)) * Eng::Mathf::Rad2Deg;
}

} // namespace

void BattleShowcaseFire::Start() {
    _nextShot = firstShotDelay;
    const BattleSceneData& data = TestBattleData();
    size_t ally = 0, enemy = 0;
    for (auto* controller : Eng::Engine::FindObjectsByType<Ammo::WeaponController>()) {
        if (auto* life = controller->GetComponent<MorvaGames::EntityLife::LifeEntityController>()) {
            life->maxHealth = 1 << 30;
            life->SetHealth(1 << 29);
        }
        // Each gun aims at a gun of the other side, so that the blasts land where the camera is.
        auto* mortar = dynamic_cast<Ammo::Mortar*>(controller->Weapon());
        if (!mortar || !controller->RotateController()) continue;
        const bool isAlly = mortar->weaponDirection == Ammo::WeaponDirection::Right;
        const auto& targets = isAlly ? data.enemyGuns : data.allyGuns;
        if (targets.empty()) continue;
        // Targets are dealt out in turn, so three guns facing two targets get 0, 1, 0. The shell
        // is aimed 3 units to the near side of the target.
        const float targetX = targets[(isAlly ? ally++ : enemy++) % targets.size()].x + (isAlly ? -3.0f : 3.0f);
        // Turning the barrel can move the muzzle, so the second pass aims again from its new
        // place.
        for (int pass = 0; pass < 2; ++pass) controller->RotateController()->Rotate(HighArc(*mortar, targetX, data.groundTopY));
    }
}

void BattleShowcaseFire::Update() {
    _clock += Eng::Time::deltaTime();
    if (_clock < _nextShot) return;
    auto guns = Eng::Engine::FindObjectsByType<Ammo::WeaponController>();
    if (guns.empty()) return;
    for (size_t tried = 0; tried < guns.size(); ++tried) {
        // _turn carries on from the last gun tried, so the guns take turns; the loop ends after
        // one round if none is ready.
        Ammo::WeaponController* gun = guns[_turn++ % guns.size()];
        if (gun->Weapon() && gun->Weapon()->State() == Ammo::WeaponState::Ready) {
            gun->OnAttackWeapon();
            break;
        }
    }
    // Counted from now, so a long frame does not cause a burst of late shots.
    _nextShot = _clock + spacing;
}

void RegisterBattleShowcase() {
    Eng::SceneManager::RegisterScene(kTestBattleDemoScene, [](Eng::Scene&) {
        // The showcase fires for as long as it runs.
        BuildTestBattleStock(TestBattleData(), BuildBattleScene(TestBattleData()), 1 << 20);
        Eng::GameObject::Create("ShowcaseFire")->AddComponent<BattleShowcaseFire>();
    });
}

} // namespace Content
