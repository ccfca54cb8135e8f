#pragma once
#include "src/ui/overlays/Tooltip.h"
#include "src/ui/spawning/UIContainer.h"

#include "engine/ui/RectTransform.h"

#include <string>

namespace MorvaGames::Core::UINavigator {

// One tooltip at a time, placed beside a rectangle and closed by the next press anywhere.
// Requests queue behind the open tooltip.
class TooltipContainer : public UIContainer {
public:
    // Waits until no tooltip is open, spawns one from `keyAddressable` under `parent`, places it
    // beside `parent` at `tooltipPosition` plus `offset` and shows `content`; completes once that
    // tooltip has closed.
    static Eng::Task<void> Show(std::string keyAddressable, std::string content, Eng::Ref<Eng::RectTransform> parent,
                                TooltipPosition tooltipPosition, Eng::Vec2 offset = {0, 0});
    // Hides and releases the open tooltip; nothing when none is open or it is already closing.
    // Started without waiting.
    static Eng::Task<void> CloseTooltipAsync();

    // The open tooltip, or nullptr.
    static Tooltip* CurrentTooltip();
    // The local position beside a parent of size (PW, PH) for a tooltip of size (TW, TH).
    static Eng::Vec2 PlaceBeside(TooltipPosition position, Eng::Vec2 parentSize, Eng::Vec2 tooltipSize);

protected:
    void Awake() override;
};

} // namespace MorvaGames::Core::UINavigator
