/*
 * Publishes the login message, activates the extra objects, skipping empty entries, and pushes the
 * home screen last, so those objects are already active when the push begins.
 */
#include "src/front_end/home_menu/HomeSceneController.h"

#include "src/core/message/MorvaPipe.h"
#include "src/game_data/missions/MissionDataModel.h"
#include "src/ui/screens/ScreenContainer.h"

namespace Velk21::HomeMenu {

void HomeSceneController::Start() {
    MorvaMessage::MorvaPipe::Publish(MorvaGames::Velk21::SystemMission::MissionDailyLoginExtraData{});
    for (const auto& extra : extraObjects)
        if (Eng::GameObject* go = extra.get()) go->SetActive(true);
    MorvaGames::Core::UINavigator::ScreenContainer::Push(kHomeScreenKey).Forget();
}

} // namespace Velk21::HomeMenu
