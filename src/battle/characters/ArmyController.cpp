/*
 * Joins a soldier's parts: events from its guns, health and movement become body states, and those
 * states reach the animator through the state controller. Awake hooks health, jump end and picks,
 * Start hooks the guns, and OnDestroy undoes the direct hooks. Temporary states such as Run, Jump
 * and firing end by going back to CurrentBase, the posture the animator remembers. Death shuts
 * down the guns, then the body, and last asks for another ally.
 */
#include "src/battle/characters/ArmyController.h"

#include "src/battle/camera/CameraTrackingPayload.h"
#include "src/battle/entity_system/LifeArmyController.h"
#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

namespace MorvaGames::Ingame::GameCharacter {

namespace Ammo = Velk43::Ammunition;
using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;

void ArmyController::Awake() {
    DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<PickCharacterPayload>(this, &ArmyController::OnPickCharacter), *this);
    // A single slot that is assigned, not an event that is added to, so OnDestroy clears it with
    // null.
    if (auto* move = Movement()) move->OnJumpEnd = Eng::Delegate<void()>::Bind(this, &ArmyController::OnJumpEnd);
    if (auto* life = LifeController()) {
        life->OnDiedAction += Eng::Delegate<void()>::Bind(this, &ArmyController::OnDied);
        _diedHooked = life;
    }
    if (auto* hit = hitCollider.get()) hit->SetEnabled(false);
}

void ArmyController::Start() {
    // SitDown is a toggle. The animator's posture begins as Idle, so this first call seats the
    // soldier.
    SitDown();
    for (size_t i = 0; i < weaponAnimController.size(); ++i) {
        const AnimationStateWeapon& entry = weaponAnimController[i];
        // A gun without a state gets no hook, so firing it does not hold the soldier still either.
        if (entry.armyState == ArmyState::None) continue;
        auto* controller = entry.weaponController.get();
        auto* weapon = controller ? controller->Weapon() : nullptr;
        if (!weapon) continue;
        // The entry is copied: the list may be edited later without leaving a dangling entry.
        Eng::Ref<ArmyController> self(this);
        AnimationStateWeapon copy = entry;
        Eng::Delegate<void(Ammo::WeaponState)> handler([self, copy](Ammo::WeaponState state) {
            if (auto* me = self.get()) me->OnChangeStateWeapon(copy, state);
        });
        weapon->OnChangeState += handler;
        // The same handler is kept because OnDestroy needs it to unsubscribe from that gun.
        _gunHooks.push_back({weapon, handler});
    }
}

void ArmyController::OnDestroy() {
    for (auto& hook : _gunHooks)
        if (auto* weapon = hook.weapon.get()) weapon->OnChangeState -= hook.handler;
    _gunHooks.clear();
    if (auto* life = _diedHooked.get()) life->OnDiedAction -= Eng::Delegate<void()>::Bind(this, &ArmyController::OnDied);
    if (auto* move = Movement()) move->OnJumpEnd = nullptr;
}

bool ArmyController::IsPlayerControlling() const {
    auto* move = Movement();
    return move && move->Joystick() != nullptr;
}

bool ArmyController::IsAlive() const {
    auto* life = LifeController();
    return life && life->IsAlive();
}

ArmyState ArmyController::CurrentState() const {
    auto* states = armyStateController.get();
    return states ? states->CurrentState() : ArmyState::None;
}

ArmyState ArmyController::CurrentBase() const {
    auto* anim = armyAnimator.get();
    return anim ? anim->CurrentBase() : ArmyState::Idle;
}

void ArmyController::SetState(ArmyState state) {
    if (auto* states = armyStateController.get()) states->SetState(state);
}

void ArmyController::SitDown() {
    if (!armyAnimator) return;
    // Decided by posture, not by current state: a soldier who sat before running still has Sit as
    // posture, so the toggle stands him up.
    SetState(CurrentBase() == ArmyState::Sit ? ArmyState::Idle : ArmyState::Sit);
}

void ArmyController::Jump() {
    if (!armyStateController) return;
    // Only the Sit state itself blocks the jump. A soldier running with a sitting posture does
    // jump, and OnJumpEnd then returns him to Sit.
    if (CurrentState() == ArmyState::Sit) {
        SetState(ArmyState::Idle);
        return;
    }
    SetState(ArmyState::Jump);
    if (auto* move = Movement()) move->Jumping();
}

void ArmyController::SetJoystick(InputControl::JoystickBase* joystick) {
    if (auto* move = Movement()) move->SetJoystick(joystick);
}

void ArmyController::OnUpdate() {
    auto* move = Movement();
    if (!move) return;
    const ArmyState state = CurrentState();
    if (move->IsMovingX() && move->IsGrounding()) {
        // Jump, Throw and Put keep their own state while the soldier moves. Sit is not in the
        // list, so moving replaces it with Run, while the posture stays Sit for when the run
        // stops.
        if (state != ArmyState::Jump && state != ArmyState::Run && state != ArmyState::Throw && state != ArmyState::Put)
            SetState(ArmyState::Run);
    } else if (state == ArmyState::Run) {
        SetState(CurrentBase());
    }
}

void ArmyController::OnChangeStateWeapon(const AnimationStateWeapon& entry, Ammo::WeaponState state) {
    auto* move = Movement();
    // Using locks movement and turning; IntervalUsing or Reloading releases both. Other weapon
    // states change nothing here.
    if (state == Ammo::WeaponState::Using) {
        SetState(entry.armyState);
        if (move) {
            move->SetCanMove(false);
            move->SetCanRotate(false);
        }
    } else if (state == Ammo::WeaponState::IntervalUsing || state == Ammo::WeaponState::Reloading) {
        SetState(CurrentBase());
        if (move) {
            move->SetCanMove(true);
            move->SetCanRotate(true);
        }
    }
}

void ArmyController::DeactivateBody() {
    if (auto* army = dynamic_cast<LifeArmyController*>(LifeController())) army->SetDeActive();
}

void ArmyController::OnJumpEnd() {
    const ArmyState state = CurrentState();
    // Landing must not put a posture over Died or Flag.
    if (state != ArmyState::Died && state != ArmyState::Flag) SetState(CurrentBase());
    // Completes a death in mid-air, where OnDied left the body active.
    if (!IsAlive()) DeactivateBody();
}

void ArmyController::OnDied() {
    // OnChangeStateWeapon has no branch for Destroyed, so this step does not touch the body state.
    for (auto& entry : weaponAnimController)
        if (auto* controller = entry.weaponController.get())
            if (auto* weapon = controller->Weapon()) weapon->SetState(Ammo::WeaponState::Destroyed);
    // Read before the state change and the body's shutdown, so nothing those calls set off can
    // alter the answer.
    const bool wasSteered = IsPlayerControlling();
    SetState(ArmyState::Died);
    if (auto* move = Movement()) {
        if (move->IsGrounding()) DeactivateBody(); // in the air: when it lands
    }
    // Sent last, when this soldier is already in Died. The true asks for the next ally in the
    // list, not the previous one.
    if (wasSteered) MorvaPipe::Publish(SwapAllyPayload{Eng::Ref<ArmyController>(this), true});
}

void ArmyController::OnPickCharacter(PickCharacterPayload data) {
    // Every soldier hears every pick, so one message switches the chosen one on and all the others
    // off.
    const bool picked = data.Army.get() == this;
    if (picked)
        MorvaPipe::Publish(CameraBehaviours::CameraTrackingPayload{Eng::Ref<Eng::Transform>(&transform()), false,
                                                                   CameraBehaviours::CameraOffsetType::LeftMiddle});
    if (auto* marker = pickMarker.get()) marker->SetActive(picked);
    if (auto* hit = hitCollider.get()) hit->SetEnabled(picked);
}

} // namespace MorvaGames::Ingame::GameCharacter
