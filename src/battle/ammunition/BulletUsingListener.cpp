/*
 * Charges a weapon's ammunition to the battle inventory. Start subscribes to the game state and to
 * the weapon's state changes; after that isReloading decides whether a whole magazine is paid per
 * reload or quantityPerShot per shot, and a weapon that cannot pay is made Unavailable.
 * _magazineCharge remembers what the current magazine cost, so that a win can refund the unfired
 * part. The inventory must be injected before Start for the first charge to be recorded.
 */
#include "src/battle/ammunition/BulletUsingListener.h"

#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

#include <algorithm>

namespace MorvaGames::Velk43::Ammunition {

using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;

void BulletUsingListener::Inject(Eng::DI::IObjectResolver& resolver) {
    _inventory = resolver.Resolve<GameBattleInventory>();
}

Gun* BulletUsingListener::Weapon() const {
    auto* controller = weaponController.get();
    // Null also for a weapon that is not a Gun; callers then count its magazine as 0.
    return controller ? dynamic_cast<Gun*>(controller->Weapon()) : nullptr;
}

void BulletUsingListener::Start() {
    DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<EntitySystem::GameStatePayload>(this, &BulletUsingListener::OnGameStateChange), *this);
    auto* controller = weaponController.get();
    if (!controller) return;
    if (auto* weapon = controller->Weapon()) {
        weapon->OnChangeState += Eng::Delegate<void(WeaponState)>::Bind(this, &BulletUsingListener::OnWeaponStateChange);
        // Kept so that OnDestroy detaches from this very weapon, whatever the controller holds by
        // then.
        _attached = weapon;
    }
    if (isReloading) {
        Gun* gun = Weapon();
        const int32_t magazine = gun ? gun->amountBulletMax : 0;
        // The stock clamps the charge at what it holds; remember what it really takes.
        const int32_t available = _inventory ? _inventory->GetQuantityItemInGame(controller->idCategory, controller->idItem) : 0;
        // Read before the charge is published, which lowers the stock: with 12 in stock and a
        // magazine of 30, the charge recorded is 12.
        _magazineCharge = std::clamp(available, 0, magazine);
        MorvaPipe::Publish(BulletUsingInventoryPayload{controller->idCategory, controller->idItem, -magazine});
    }
}

void BulletUsingListener::OnDestroy() {
    if (auto* weapon = _attached.get())
        weapon->OnChangeState -= Eng::Delegate<void(WeaponState)>::Bind(this, &BulletUsingListener::OnWeaponStateChange);
}

void BulletUsingListener::StopWeapon() {
    auto* controller = weaponController.get();
    auto* weapon = controller ? controller->Weapon() : nullptr;
    if (weapon && weapon->State() != WeaponState::Unavailable) weapon->ChangeState(WeaponState::Unavailable);
}

void BulletUsingListener::OnWeaponStateChange(WeaponState state) {
    auto* controller = weaponController.get();
    if (!controller) return;
    if (isReloading) {
        if (state != WeaponState::Reloading) return;
        Gun* gun = Weapon();
        const int32_t magazine = gun ? gun->amountBulletMax : 0;
        // Unlike the first magazine, a reload is paid in full or not at all: 12 in stock buys
        // nothing of a magazine of 30.
        if (_inventory && _inventory->IsCanChangeQuantityItemInGame(controller->idCategory, controller->idItem, -magazine)) {
            _inventory->ChangeQuantityItemInGame(controller->idCategory, controller->idItem, -magazine);
            _magazineCharge = magazine;
        } else {
            // Nothing was paid, so a win must refund nothing.
            _magazineCharge = 0;
            StopWeapon();
        }
        return;
    }
    if (state != WeaponState::Using) return;
    const int32_t price = controller->quantityPerShot;
    if (_inventory && _inventory->IsCanChangeQuantityItemInGame(controller->idCategory, controller->idItem, -price))
        _inventory->ChangeQuantityItemInGame(controller->idCategory, controller->idItem, -price);
    else
        StopWeapon();
}

void BulletUsingListener::OnGameStateChange(EntitySystem::GameStatePayload payload) {
    // Weapons that pay per shot have no prepaid bullets to give back.
    if (payload.gameState != EntitySystem::GameState::Win || !isReloading) return;
    auto* controller = weaponController.get();
    Gun* gun = Weapon();
    if (!controller || !gun || !_inventory) return;
    int32_t refund = 0;
    if (gun->State() == WeaponState::Reloading) {
        // The magazine being loaded was charged and not one bullet of it fired.
        refund = _magazineCharge;
    } else {
        // Bullets left in the magazine, but never more than it was charged for.
        const int32_t fired = gun->amountBulletMax - gun->AmountBullet;
        // With a magazine of 30 and 18 left, 12 were fired: a charge of 30 refunds 18, a charge of
        // 20 refunds 8, and a charge of 10 refunds 0. The inner max keeps the upper limit from
        // falling below the lower one, which std::clamp requires.
        refund = std::clamp(_magazineCharge - fired, 0, std::max(0, gun->AmountBullet));
    }
    // Cleared so that a second Win message finds nothing left to refund.
    _magazineCharge = 0;
    if (refund > 0) _inventory->ChangeQuantityItemInGame(controller->idCategory, controller->idItem, refund);
}

} // namespace MorvaGames::Velk43::Ammunition
