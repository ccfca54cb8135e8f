#include "content/startup/BattleStart.h"

#include "content/Content.h"

#include "engine/core/SceneManager.h"

#include <utility>

namespace Content {

namespace {
// The showcase of a campaign battle is its scene's name and this (see CampaignBattleDemo).
constexpr std::string_view kShowcaseSuffix = "Demo";

SceneAfterLoading& Pending() {
    static SceneAfterLoading pending;
    return pending;
}
} // namespace

IDMapBattle CampaignBattleOfScene(const std::string& scene) {
    // The battle catalogue names each battle's scene, as the ready screen opens it.
    const auto& battles = Catalogues().mapBattleDataConfig;
    if (!battles) return IDMapBattle::None;
    for (const MapBattleDataModel& model : battles->Data()) {
        const std::string_view name = EnumName(model.gameScene);
        if (name.empty()) continue;
        const bool showcase = scene.size() == name.size() + kShowcaseSuffix.size() &&
                              scene.compare(0, name.size(), name) == 0 &&
                              scene.compare(name.size(), std::string::npos, kShowcaseSuffix) == 0;
        if (scene == name || showcase) return model.idBattle;
    }
    return IDMapBattle::None;
}

void StartAtScene(const std::string& scene) {
    const IDMapBattle battle = CampaignBattleOfScene(scene);
    std::string first = scene;
    if (battle != IDMapBattle::None) {
        Pending() = SceneAfterLoading{scene, battle};
        first = std::string(EnumName(SceneEnum::Loading));
    }
    Eng::SceneManager::LoadSceneAsync(first, Eng::LoadSceneMode::Single).task.Forget();
}

SceneAfterLoading TakeSceneAfterLoading() { return std::exchange(Pending(), SceneAfterLoading{}); }

} // namespace Content
