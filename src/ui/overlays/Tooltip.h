#pragma once
#include "src/ui/views/EView.h"

#include "engine/ui/Graphic.h"

#include <string>

namespace MorvaGames::Core::UINavigator {

// Where a tooltip sits beside the rectangle it explains.
enum class TooltipPosition : int32_t {
    TOP = 0,
    BOTTOM = 1,
    LEFT = 2,
    RIGHT = 3,
    TOPLEFT = 4,
    TOPRIGHT = 5,
    BOTTOMLEFT = 6,
    BOTTOMRIGHT = 7,
};

// A small text view placed beside a rectangle; one is open at a time (TooltipContainer).
class Tooltip : public EView {
public:
    // The tooltip's label.
    Eng::Ref<Eng::Text> contentTxt;

    // Sets the label (when present), waits one frame, then shows the view placed at `position`.
    // Started without waiting.
    Eng::Task<void> Init(std::string content, Eng::Vec2 position, bool isLocalPosition);
};

} // namespace MorvaGames::Core::UINavigator
