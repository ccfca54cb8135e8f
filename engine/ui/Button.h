#pragma once
// A push button: onClick on a click while active, enabled and interactable.
#include "engine/ui/Selectable.h"

namespace Eng {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    // Raises onClick when active, enabled and interactable.
    void Press();
    void OnPointerClick(PointerEventData& eventData) override;
};

} // namespace Eng
