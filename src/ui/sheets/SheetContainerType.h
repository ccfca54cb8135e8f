#pragma once
#include "src/ui/sheets/ScreenPosition.h"

#include "engine/math/Vec.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace MorvaGames::Core::UINavigator {

// One sheet of a DynamicSheetContainer (editor data).
struct SheetContainerType {
    // The sheet's rectangle: its size and pivot set where it opens and closes.
    Eng::Ref<Eng::RectTransform> rectTransform;
    // Moved, faded and made to block pointers while open.
    Eng::Ref<Eng::CanvasGroup> canvasGroup;
    // Opens the sheet while on.
    Eng::Ref<Eng::Toggle> toggle;
    // The sheet's edge when the container's sheetPosition is NONE.
    ScreenPosition position = ScreenPosition::TOP;
    // Optional: closes the active sheet.
    Eng::Ref<Eng::Button> cancelButton;
    // When true the pivot plays no part: the sheet opens on the edge and closes one size beyond.
    bool isPivotEffectPosition = false;
    // Added to the computed place.
    Eng::Vec2 offset{0, 0};
};

} // namespace MorvaGames::Core::UINavigator
