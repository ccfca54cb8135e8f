/*
 * Runs the fire button and reload gauge from two inputs: pick messages choose the served
 * controller, and the frame update polls its weapon. The weapon is looked up again through the
 * controller at each use, so a gun that is gone simply ends the step. A destroyed gun makes
 * OnUpdate publish an empty pick, which OnPickWeapon handles like any other.
 */
#include "src/battle/ammunition/UICannonAttack.h"

#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

namespace MorvaGames::Velk43::Ammunition {

using MorvaMessage::MorvaPipe;

void UICannonAttack::Awake() {
    _isInteractable = true;
    if (auto* panel = contentUI.get()) panel->SetActive(false);
    if (auto* b = btnAttack.get()) b->onClick += Eng::Delegate<void()>::Bind(this, &UICannonAttack::OnAttackCurrentWeapon);
    MorvaMessage::DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<PickWeaponPayload>(this, &UICannonAttack::OnPickWeapon), *this);
}

// The fill is the share of the cooldown still left: 3 s of 12 s gives 0.25, so the gauge drains
// towards ready. A weapon with no cooldown time shows 0 instead of dividing by zero.
void UICannonAttack::FillGauge(const Weapon& w) {
    auto* img = imgCooldownWeapon.get();
    if (!img) return;
    const float max = w.MaxCoolDown();
    img->SetFillAmount(max > 0.0f ? w.CurrentCoolDown / max : 0.0f);
}

void UICannonAttack::OnPickWeapon(PickWeaponPayload payload) {
    auto* panel = contentUI.get();
    auto* picked = payload.Weapon.get();
    if (!picked) {
        if (panel) panel->SetActive(false);
        return;
    }
    auto* controller = picked->GetComponent<WeaponController>();
    // Stored before the checks, so an object without a controller clears the served gun, while a
    // destroyed gun is served with its panel hidden.
    _weaponController = controller;
    auto* w = controller ? controller->Weapon() : nullptr;
    if (!w || w->State() == WeaponState::Destroyed) {
        if (panel) panel->SetActive(false);
        return;
    }
    if (panel) panel->SetActive(true);
    FillGauge(*w);
}

void UICannonAttack::OnUpdate() {
    auto* controller = _weaponController.get();
    auto* w = controller ? controller->Weapon() : nullptr;
    if (!w) return;
    if (w->State() == WeaponState::Destroyed) MorvaPipe::Publish(PickWeaponPayload{});
    // The pick above may have served another gun.
    controller = _weaponController.get();
    w = controller ? controller->Weapon() : nullptr;
    if (!w) return;
    const bool cooling = w->IsCoolDown();
    if (auto* b = btnAttack.get()) b->SetInteractable(!cooling);
    if (cooling) FillGauge(*w);
}

void UICannonAttack::OnAttackCurrentWeapon() {
    auto* controller = _weaponController.get();
    auto* w = controller ? controller->Weapon() : nullptr;
    // The button is disabled only by the frame update, so the reload is checked again for a press
    // that comes before it.
    if (!w || w->IsCoolDown()) return;
    // A scene without a battle stock (a practice field) has nothing to check the shot against.
    auto* stock = inventory.get();
    // The cost is asked about as a negative change: 2 per shot asks about -2.
    if (stock && !stock->IsCanChangeQuantityItemInGame(controller->IdCategory(), controller->IdItem(),
                                                        -controller->QuantityPerShot()))
        return;
    controller->OnAttackWeapon();
}

} // namespace MorvaGames::Velk43::Ammunition
