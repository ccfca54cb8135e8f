/*
 * Raises onClick for left clicks and direct Press calls, while active and interactable.
 */
#include "engine/ui/Button.h"

#include <algorithm>

namespace Eng {

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (!IsLeft(eventData)) return;
    Press();
}

} // namespace Eng
