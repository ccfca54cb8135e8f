/*
 * Holds the game's loaded catalogues in a single shared slot and registers the builders of the
 * content modules. LoadData fills the slot and Catalogues gives a read-only view of it, so
 * LoadData has to run before anything reads game data. RegisterAll passes control to each module's
 * own register function, once per run of the program.
 */
#include "content/Content.h"

#include "content/audio/AudioContent.h"
#include "content/battle/BattleContent.h"
#include "content/battle/ResultContent.h"
#include "content/battle/BattleHud.h"
#include "content/front_end/home/HomeContent.h"
#include "content/front_end/inventory/InventoryContent.h"
#include "content/front_end/map_battle/MapBattleContent.h"
#include "content/front_end/mission/MissionContent.h"
#include "content/front_end/quiz/QuizContent.h"
#include "content/front_end/setting/SettingContent.h"
#include "content/front_end/ready/ReadyContent.h"
#include "content/language/LanguageContent.h"
#include "content/startup/StartupContent.h"
#include "content/ui/DialogContent.h"
#include "content/ui/WidgetContent.h"
#include "content/ui/LoadingOverlayContent.h"
#include "content/ui/RewardContent.h"
#include "content/ui/CurrencyContent.h"

#include "engine/core/Engine.h"

namespace Content {

namespace {
GameCatalogues& CatalogueSlot() {
    static GameCatalogues catalogues;
    return catalogues;
}
} // namespace

// The assignment happens only after the load has returned, so a load that throws leaves the
// earlier catalogues in place.
void LoadData() { CatalogueSlot() = LoadGameCatalogues(); }

// Before the first LoadData this refers to default-constructed catalogues; a later load replaces
// the contents behind references already handed out.
const GameCatalogues& Catalogues() { return CatalogueSlot(); }

void RegisterAll() {
    static bool registered = false;
    if (registered) return;
    // Set before the calls below, so a nested or repeated call returns at once.
    registered = true;
    RegisterAudioContent();
    RegisterStartupContent();
    RegisterLanguageContent();
    RegisterBattleContent();
    RegisterBattleHudContent();
    RegisterDialogContent();
    RegisterWidgetContent();
    RegisterHomeContent();
    RegisterRewardContent();
    RegisterResultContent();
    RegisterCurrencyContent();
    RegisterLoadingOverlayContent();
    RegisterMapBattleContent();
    RegisterMissionContent();
    RegisterQuizContent();
    RegisterSettingContent();
    RegisterReadyContent();
    RegisterInventoryContent();
}

const std::string& FirstSceneName() {
    static const std::string name = "Logo";
    return name;
}

} // namespace Content
