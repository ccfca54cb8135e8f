/*
 * Aims and fires one mortar, either in answer to an enemy's shot or at a given position. A tagged
 * shooter becomes the held target; OnUpdate counts the preparation down and then calls Firing
 * whenever the gun is Ready, and both routes end in AimAndFire. State and cooldown are read from
 * the controller's Weapon while the shot goes through the mortar reference, so both must name the
 * same gun.
 */
#include "src/battle/ammunition/CannonBrainController.h"

#include "src/battle/ammunition/CannonBrainPayloads.h"
#include "src/battle/ammunition/HeadShotRule.h"
#include "src/core/message/MorvaPipe.h"

#include "engine/core/Engine.h"
#include "engine/platform/Random.h"

#include <algorithm>
#include <cmath>

namespace MorvaGames::Velk43::Ammunition {

using MorvaMessage::MorvaPipe;

Weapon* CannonBrainController::GunWeapon() const {
    WeaponController* controller = weapon.get();
    return controller ? controller->Weapon() : nullptr;
}

WeaponState CannonBrainController::State() const {
    Weapon* w = GunWeapon();
    // Reading a missing gun as Destroyed makes CannonBrainManager pass this brain over.
    return w ? w->State() : WeaponState::Destroyed;
}

float CannonBrainController::CurrentCoolDown() const {
    Weapon* w = GunWeapon();
    return w ? w->CurrentCoolDown : 0.0f;
}

void CannonBrainController::Start() {
    MorvaPipe::Publish(CannonBrainSpawnPayload{Eng::Ref<CannonBrainController>(this)});
}

void CannonBrainController::WeaponFire(WeaponFirePayload data) {
    Weapon* shooter = data.Weapon.get();
    if (!shooter) return;
    const bool isEnemy = std::any_of(enemyTags.begin(), enemyTags.end(),
                                     [shooter](const std::string& tag) { return shooter->CompareTag(tag); });
    if (!isEnemy) return;
    _currentTarget = data;
    // A held target is swapped without restarting the countdown, so steady enemy fire cannot keep
    // postponing the answer.
    if (_isTargeting) return;
    _isTargeting = true;
    _timePrepare = timePrepare;
}

void CannonBrainController::OnUpdate() {
    if (!_isTargeting) return;
    _timePrepare -= Eng::Time::deltaTime();
    // The countdown stays spent after the first shot, so later shots wait only for Ready. A
    // destroyed target is let go past this line, so the brain still counts as targeting while its
    // gun reloads.
    if (_timePrepare > 0.0f || State() != WeaponState::Ready) return;
    Weapon* target = _currentTarget.Weapon.get();
    if (!target || target->State() == WeaponState::Destroyed) {
        _isTargeting = false;
        return;
    }
    Firing(_currentTarget);
}

void CannonBrainController::Firing(WeaponFirePayload data) {
    Weapon* target = data.Weapon.get();
    Eng::Vec2 at = data.Position;
    if (target) {
        const Eng::Vec3 p = target->transform().position();
        at = {p.x, p.y};
    }
    AimAndFire(at, data.Position.y);
}

void CannonBrainController::WeaponFire(Eng::Vec2 position) { AimAndFire(position, position.y); }

void CannonBrainController::AimAndFire(Eng::Vec2 target, float targetY) {
    ++_shotCounter;
    Ammunition::Mortar* gun = mortar.get();
    if (!gun) return;
    Eng::Transform* firePoint = gun->FireTransform();
    const Eng::Vec3 from = firePoint ? firePoint->position() : gun->transform().position();
    const float dx = target.x - from.x;
    const float dy = target.y - from.y;
    float distance = std::sqrt(dx * dx + dy * dy);
    if (!IsExactShot(_shotCounter, ratioHeadShot)) distance += Eng::Random::Range(-missRange, missRange);
    float minAngle = 45.0f, maxAngle = 85.0f;
    if (WeaponController* controller = weapon.get()) {
        if (RotateController* rotate = controller->RotateController()) {
            minAngle = rotate->minAngle;
            maxAngle = rotate->maxAngle;
        }
    }
    // A random miss can push a short distance below zero, hence the fabs: 0.4 with an error of -1
    // gives -0.6, used as 0.6.
    const float angle = gun->CalculateFiringAngle(std::fabs(distance), targetY, minAngle, maxAngle);
    gun->Rotate(angle);
    gun->Using();
}

} // namespace MorvaGames::Velk43::Ammunition
