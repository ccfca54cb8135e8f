/*
 * Connects the on-screen controls to the soldier named by the last PickCharacterPayload. A pick
 * moves the joystick over, hands the soldier's weapons to the controls with the same item id, and
 * clears the controls left without one. The jump, sit and swap handlers read the remembered
 * soldier when they run, so they need no rebinding after a pick. Awake has to fill the control map
 * before a pick arrives, because the pick looks its controls up there.
 */
#include "src/battle/characters/CharacterUIController.h"

#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

#include <set>

namespace MorvaGames::Ingame::GameCharacter {

using InputControl::PointerType;
using MorvaMessage::MorvaPipe;
using PointerHandler = Eng::Delegate<void(PointerType)>;

void CharacterUIController::Awake() {
    // Hidden until a soldier is picked.
    if (auto* view = viewUI.get()) view->gameObject().SetActive(false);
    // The map has one slot per idItem: of two controls with the same one, the later in the list
    // takes the slot.
    for (const auto& control : mainGunUIController)
        if (auto* c = control.get()) _weaponUIControllers[c->idItem] = c;
    if (auto* b = btnNextArmy.get()) b->onClick += Eng::Delegate<void()>::Bind(this, &CharacterUIController::OnNextArmy);
    if (auto* b = btnPreviousArmy.get())
        b->onClick += Eng::Delegate<void()>::Bind(this, &CharacterUIController::OnPreviousArmy);
    MorvaMessage::DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<PickCharacterPayload>(this, &CharacterUIController::OnPickCharacterEvent), *this);
}

void CharacterUIController::Start() { SetupEvent(); }

void CharacterUIController::OnDestroy() { RemoveEvent(); }

void CharacterUIController::SetupEvent() {
    if (auto* b = jumpButton.get()) b->OnPointer += PointerHandler::Bind(this, &CharacterUIController::OnJump);
    if (auto* b = sitButton.get()) b->OnPointer += PointerHandler::Bind(this, &CharacterUIController::OnSit);
    if (auto* b = sitSubButton.get()) b->OnPointer += PointerHandler::Bind(this, &CharacterUIController::OnSit);
}

// Each += in SetupEvent needs its twin here, bound to the same object and method, or the button
// would keep a handler to a destroyed panel.
void CharacterUIController::RemoveEvent() {
    if (auto* b = jumpButton.get()) b->OnPointer -= PointerHandler::Bind(this, &CharacterUIController::OnJump);
    if (auto* b = sitButton.get()) b->OnPointer -= PointerHandler::Bind(this, &CharacterUIController::OnSit);
    if (auto* b = sitSubButton.get()) b->OnPointer -= PointerHandler::Bind(this, &CharacterUIController::OnSit);
}

void CharacterUIController::OnPickCharacterEvent(PickCharacterPayload data) {
    // Comes before the check for an empty pick, so that one takes the joystick away too. Picking
    // the same soldier again is fine: it gets the joystick back below.
    if (auto* old = _armyController.get()) old->SetJoystick(nullptr);
    auto* view = viewUI.get();
    auto* army = data.Army.get();
    if (!army) {
        if (view) view->gameObject().SetActive(false);
        return;
    }
    _armyController = army;
    _weaponController = army->WeaponAnimController();
    army->SetJoystick(joystickBase.get());

    // Collects the controls that this pick gave a gun, so that the rest can be told apart at the
    // end.
    std::set<WeaponControlUIController*> served;
    auto* sub = mainGunSubUIController.get();
    for (const auto& entry : _weaponController) {
        auto* w = entry.weaponController.get();
        if (!w) continue;
        // The sub control is matched apart from the map, so one weapon can be served by it and by
        // a main control at once.
        if (sub && w->IdItemWeapon() == sub->idItem) {
            sub->Initialize(w);
            served.insert(sub);
        }
        auto it = _weaponUIControllers.find(w->IdItemWeapon());
        if (it != _weaponUIControllers.end())
            if (auto* control = it->second.get()) {
                control->Initialize(w);
                served.insert(control);
            }
    }
    // A control whose kind this soldier lacks lets go of the gun it had: left serving a fallen
    // soldier's gun, it would drop the pick of the new soldier.
    if (sub && !served.count(sub)) sub->Clear();
    // Waits until every weapon has been tried, since a control that the first weapon does not
    // match may still match the second.
    for (const auto& [kind, ref] : _weaponUIControllers)
        if (auto* control = ref.get(); control && !served.count(control)) control->Clear();

    if (view) view->gameObject().SetActive(true);
}

void CharacterUIController::OnNextArmy() { MorvaPipe::Publish(SwapAllyPayload{_armyController, true}); }

void CharacterUIController::OnPreviousArmy() { MorvaPipe::Publish(SwapAllyPayload{_armyController, false}); }

// Reacts to PointerDown alone, so one touch gives one jump, however long it is held or dragged.
void CharacterUIController::OnJump(PointerType pointerType) {
    if (pointerType != PointerType::PointerDown) return;
    if (auto* army = _armyController.get()) army->Jump();
}

void CharacterUIController::OnSit(PointerType pointerType) {
    if (pointerType != PointerType::PointerDown) return;
    if (auto* army = _armyController.get()) army->SitDown();
}

} // namespace MorvaGames::Ingame::GameCharacter
