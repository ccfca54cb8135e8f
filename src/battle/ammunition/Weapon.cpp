/*
 * Changes weapon states with their notifications, and runs the shot and magazine steps of guns.
 * Fire enters Using, AfterShot takes a bullet and chooses the pause or the reload, and
 * IntervalStep counts the pause down to Ready. These three do not check the current state, so the
 * caller has to keep their order.
 */
#include "src/battle/ammunition/Weapon.h"

#include "src/battle/ammunition/Ballistic.h"
#include "src/battle/ammunition/WeaponPayloads.h"
#include "src/core/message/MorvaPipe.h"
#include "src/core/pool/QuonPoolManager.h"

#include "engine/core/Engine.h"

namespace MorvaGames::Velk43::Ammunition {

void Weapon::ChangeState(WeaponState state) {
    if (state == weaponState) return;
    MorvaMessage::MorvaPipe::Publish(WeaponStatePayload{weaponId, state});
    // Stored between the two notifications: a bus handler run inside Publish still reads the old
    // state, an OnChangeState handler the new one.
    weaponState = state;
    // Handlers run inside this call and may change the state again; a nested change runs
    // completely before the remaining handlers of this one.
    OnChangeState.Invoke(state);
    // Tests the state this call was given, since a handler may have changed weaponState by now.
    if (state == WeaponState::Destroyed) {
        if (auto* source = audioSource.get()) source->Stop();
    }
}

void Weapon::SetState(WeaponState state) {
    if (state != weaponState) ChangeState(state);
}

void Weapon::PlayOnce(const Eng::Ref<Eng::AudioClip>& clip) {
    auto* source = audioSource.get();
    if (!source || !clip) return;
    source->PlayOneShot(clip);
}

// ---- Gun ---------------------------------------------------------------------------------

void Gun::Fire() {
    SpawnBallistic();
    ChangeState(WeaponState::Using);
    PlayOnce(AcUsing);
    if (auto* effect = usingEffect.get()) effect->Play();
}

void Gun::SpawnBallistic() {
    Ballistic* templateBallistic = ballistic.get();
    // Without a template nothing is spawned, yet Fire still goes on to Using.
    if (!templateBallistic) return;
    Eng::GameObject* copy = QuonPool::QuonPoolManager::Take(&templateBallistic->gameObject(), false);
    if (auto* muzzle = fireTransform.get())
        copy->transform().SetPositionAndRotation(muzzle->position(), muzzle->rotation());
    else
        copy->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    // Activation registers it with the loop and starts its flight.
    copy->SetActive(true);
    currentBallistic = copy->GetComponent<Ballistic>();
}

void Gun::AfterShot() {
    // With 2 bullets, the first shot leaves 1 and pauses; the second leaves 0 and reloads.
    AmountBullet -= 1;
    if (AmountBullet > 0) {
        ChangeState(WeaponState::IntervalUsing);
    } else {
        ChangeState(WeaponState::Reloading);
        PlayOnce(AcReload);
    }
}

void Gun::IntervalStep() {
    IntervalAttackTime -= Eng::Time::deltaTime();
    if (IntervalAttackTime <= 0.0f) {
        ChangeState(WeaponState::Ready);
        // Set anew for the next pause; time overshot in this frame is not carried over.
        IntervalAttackTime = weaponStat.speedAttack;
    }
}

} // namespace MorvaGames::Velk43::Ammunition
