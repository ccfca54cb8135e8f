/*
 * Tracks whether a control is pressed and tints its target graphic to match. The pointer handlers
 * just record the left button's state; ApplyTransition turns that state and the interactable state
 * into a colour. The control is registered with the event system from enable to disable.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace Eng {

// Both the own flag and the group state found at this transform must allow interaction.
bool Selectable::IsInteractable() const { return _interactable && GroupState::At(transform()).interactable; }

Image* Selectable::image() const { return dynamic_cast<Image*>(_targetGraphic.get()); }

void Selectable::Awake() {
    if (!_targetGraphic.WasAssigned()) _targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { EventSystem::current().RegisterSelectable(*this); }

void Selectable::OnDisable() {
    if (Engine::HasCurrent()) EventSystem::current().UnregisterSelectable(*this);
    // Cleared here so that a control disabled while held does not come back pressed; the tint is
    // reset for the same reason.
    _pointerDown = false;
    if (_transition == Transition::ColorTint)
        if (Graphic* g = targetGraphic()) g->SetCrossFadeColor(_colors.normalColor * _colors.colorMultiplier);
}

void Selectable::OnDestroy() {
    if (Engine::HasCurrent()) EventSystem::current().UnregisterSelectable(*this);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (IsLeft(eventData)) _pointerDown = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (IsLeft(eventData)) _pointerDown = false;
}

void Selectable::ApplyTransition() {
    if (_transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic();
    if (!g) return;
    // Disabled wins over pressed, so a control that is switched off while held shows the disabled
    // colour.
    const Color c = !IsInteractable() ? _colors.disabledColor : (_pointerDown ? _colors.pressedColor : _colors.normalColor);
    g->SetCrossFadeColor(c * _colors.colorMultiplier);
}

} // namespace Eng
