#include "src/ui/overlays/TooltipContainer.h"

#include "engine/assets/Assets.h"
#include "engine/input/Input.h"
#include "engine/tasks/Scheduler.h"

namespace MorvaGames::Core::UINavigator {

namespace {
Eng::Ref<Tooltip>& Slot() {
    static Eng::Ref<Tooltip> current;  // _currentTooltip
    return current;
}
// The tooltip whose close is running: later presses during its hide start no second close.
Eng::Ref<Tooltip>& Closing() {
    static Eng::Ref<Tooltip> closing;
    return closing;
}
} // namespace

Tooltip* TooltipContainer::CurrentTooltip() { return Slot().get(); }

void TooltipContainer::Awake() {
    UIContainer::Awake();
    Slot() = nullptr;
    Closing() = nullptr;
}

Eng::Vec2 TooltipContainer::PlaceBeside(TooltipPosition position, Eng::Vec2 parentSize, Eng::Vec2 tooltipSize) {
    const float x = parentSize.x / 2 + tooltipSize.x / 2;
    const float y = parentSize.y / 2 + tooltipSize.y / 2;
    switch (position) {
    case TooltipPosition::TOP: return {0, y};
    case TooltipPosition::BOTTOM: return {0, -y};
    case TooltipPosition::LEFT: return {-x, 0};
    case TooltipPosition::RIGHT: return {x, 0};
    case TooltipPosition::TOPLEFT: return {-x, y};
    case TooltipPosition::TOPRIGHT: return {x, y};
    case TooltipPosition::BOTTOMLEFT: return {-x, -y};
    case TooltipPosition::BOTTOMRIGHT: return {x, -y};
    }
    return {0, 0};
}

Eng::Task<void> TooltipContainer::Show(std::string keyAddressable, std::string content,
                                       Eng::Ref<Eng::RectTransform> parent, TooltipPosition tooltipPosition,
                                       Eng::Vec2 offset) {
    co_await Eng::Tasks::WaitUntil([] { return !Slot(); });

    Eng::GameObject* instance = co_await Eng::Assets::InstantiateAsync(keyAddressable, parent.get());
    Eng::Ref<Tooltip> tooltip = instance ? instance->GetComponent<Tooltip>() : nullptr;
    Slot() = tooltip;
    if (tooltip) {
        auto* rect = instance->transformAs<Eng::RectTransform>();
        Eng::Vec2 parentSize = parent ? Eng::Vec2{parent->rect().width, parent->rect().height} : Eng::Vec2{};
        Eng::Vec2 size = rect ? Eng::Vec2{rect->rect().width, rect->rect().height} : Eng::Vec2{};
        Eng::Vec2 place = PlaceBeside(tooltipPosition, parentSize, size) + offset;
        tooltip->Init(content, place, true).Forget();
    }

    // Every frame in which the primary button went down closes the tooltip; the request ends
    // once the slot no longer holds it (closed, or destroyed with its scene).
    while (tooltip && Slot() == tooltip) {
        co_await Eng::Tasks::NextFrame();
        if (Eng::Input::GetMouseButtonDown(0)) CloseTooltipAsync().Forget();
    }
}

Eng::Task<void> TooltipContainer::CloseTooltipAsync() {
    Eng::Ref<Tooltip> tooltip = Slot();
    if (!tooltip || Closing() == tooltip) co_return;
    Closing() = tooltip;
    const Eng::Vec3 at = tooltip->transform().position();
    co_await tooltip->OnHide(Eng::Vec2{at.x, at.y}, false);
    try {
        if (tooltip) Eng::Assets::ReleaseInstance(&tooltip->gameObject());
    } catch (const std::exception&) {
        // A release that fails changes nothing here: the slot is emptied all the same.
    }
    // A newer tooltip may hold the slot by now: only this one is cleared.
    if (Slot() == tooltip) Slot() = nullptr;
    if (Closing() == tooltip) Closing() = nullptr;
}

} // namespace MorvaGames::Core::UINavigator
