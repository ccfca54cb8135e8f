#pragma once
#include "src/ui/overlays/TooltipPosition.h"
#include "src/ui/views/EView.h"

#include "engine/ui/Graphic.h"

#include <string>

namespace MorvaGames::Core::UINavigator {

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
