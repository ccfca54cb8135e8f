/*
 * Fills the label first and shows the view one frame later; the task ends when the awaited show
 * does.
 */
#include "src/ui/overlays/Tooltip.h"

#include "engine/tasks/Scheduler.h"

namespace MorvaGames::Core::UINavigator {

Eng::Task<void> Tooltip::Init(std::string content, Eng::Vec2 position, bool isLocalPosition) {
    if (contentTxt) contentTxt->SetText(std::move(content));
    co_await Eng::Tasks::NextFrame();
    co_await OnShow(position, isLocalPosition);
}

} // namespace MorvaGames::Core::UINavigator
