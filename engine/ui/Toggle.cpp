/*
 * Switches a toggle on or off under the rules of its group. Clicks and code share Set, which may
 * refuse a switch-off, then stores the state, has the group turn the others off, updates the
 * checkmark and raises the event.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

namespace Eng {

void Toggle::Set(bool value, bool notify) {
    if (_isOn == value) return;
    ToggleGroup* g = group();
    // An inactive group or toggle imposes no rules, so the change goes straight through.
    const bool grouped = g && g->isActiveAndEnabled() && IsActive();
    if (!value && grouped && !g->allowSwitchOff()) {
        const auto others = g->toggles();
        const bool anotherOn = std::any_of(others.begin(), others.end(), [this](Toggle* t) { return t != this && t->isOn(); });
        if (!anotherOn) return; // the group keeps one on
    }
    // Stored before the group is told: each toggle being turned off re-enters Set and must find
    // this one on, or it would refuse.
    _isOn = value;
    if (_isOn && grouped) g->NotifyToggleOn(*this, notify);
    UpdateGraphic();
    if (notify) onValueChanged.Invoke(_isOn);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic()) g->SetCrossFadeAlpha(_isOn ? 1.0f : 0.0f);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = group()) old->UnregisterToggle(*this);
    _group = newGroup;
    // An inactive toggle joins later, in OnEnable.
    if (newGroup && IsActive()) newGroup->RegisterToggle(*this);
}

void Toggle::SetGraphic(Graphic* g) {
    _graphic = g;
    UpdateGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group()) g->RegisterToggle(*this);
    UpdateGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group()) g->UnregisterToggle(*this);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (!IsLeft(eventData) || !IsActive() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

} // namespace Eng
