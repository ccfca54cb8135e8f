#pragma once
// A headless run that can load the campaign's battle scenes: the game's data and battle
// content registered, the root scope built (its object outlives the scene loads), and the
// player's inventory loaded and stocked for the battle to be played.
#include "content/Content.h"
#include "content/battle/BattleContent.h"
#include "content/battle/BattleHud.h"
#include "content/battle/CampaignBattles.h"
#include "content/battle/ResultContent.h"
#include "content/language/LanguageContent.h"
#include "content/startup/StartupContent.h"
#include "content/ui/DialogContent.h"
#include "src/battle/control/CommonBattleLogicController.h"
#include "src/battle/control/CommonBattleScripting.h"
#include "src/battle/control/IntroduceBattle.h"
#include "src/core/ads/PrivacyConsentManager.h"
#include "src/game_data/startup/GameDataScopes.h"
#include "tests/support/PersistenceFixture.h"

#include "engine/assets/Assets.h"
#include "engine/core/Scene.h"
#include "engine/l10n/Localization.h"
#include "engine/platform/AdNetwork.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace BattleTesting {

namespace GBC = Velk21::GameBattleController;

class BattleSceneTest : public PersistenceTesting::PersistenceTest {
protected:
    static void SetUpTestSuite() { Content::LoadData(); }
    void SetUp() override {
        PersistenceTest::SetUp();
        Eng::Ads::AdSdkStandIn::Reset();
        Eng::Ads::AdSdkStandIn::SetSettingsOverride(Eng::AdSdkSettings{});
        MorvaGames::IAA::Admob::PrivacyConsentManager::Reset();
        Eng::LocalizationSettings::Reset();
        Content::RegisterLanguageContent();
        Content::RegisterStartupScenes();
        Content::RegisterBattleContent();
        // What a battle scene opens: its HUD's modals and alerts and the result modal.
        Content::RegisterDialogContent();
        Content::RegisterBattleHudContent();
        Content::RegisterResultContent();
        Eng::GameObject* tmpl = Eng::Assets::GetTemplate(Content::kGameDataScopesTemplate);
        if (!tmpl) throw std::runtime_error("no root template");
        root = Eng::Instantiate(*tmpl)->GetComponent<GameDataScopes>();
        Await(root->inventoryItemDataHolder->LoadDataAsync());
        Await(root->mapBattleDataAsset->LoadDataAsync());
    }
    void TearDown() override {
        // Lets a phase banner still on screen run to its end (a routine parked inside a view
        // transition at engine teardown is not released).
        Frames(200, 0.02f);
        Eng::Ads::AdSdkStandIn::WaitUntilIdle();
        Pump();
        Eng::Ads::AdSdkStandIn::SetSettingsOverride(std::nullopt);
        Eng::Ads::AdSdkStandIn::Reset();
        MorvaGames::IAA::Admob::PrivacyConsentManager::Reset();
        Eng::LocalizationSettings::Reset();
        PersistenceTest::TearDown();
    }

    // Gives the player every item the battle requires.
    void Stock(IDMapBattle battle) {
        for (const auto& need : root->mapBattleDataConfig->GetRequireBattleItem(battle).requireItemData) {
            const int64_t have = root->inventoryItemDataHolder->GetQuantityItemPlayerData(
                need.idCategory, EnumToInt(need.idInventoryItem));
            if (have < need.requireQuantity)
                root->inventoryItemDataHolder->ChangeQuantityItemPlayerData(
                    need.idCategory, EnumToInt(need.idInventoryItem), need.requireQuantity - have);
        }
    }

    // Loads the battle's scene and lets it start.
    void LoadBattle(IDMapBattle battle) {
        const std::string scene(EnumName(static_cast<BattleScene>(100 + EnumToInt(battle))));
        auto handle = Eng::SceneManager::LoadSceneAsync(scene, Eng::LoadSceneMode::Single);
        for (int i = 0; i < 10 && !handle.IsDone(); ++i) Frame();
        ASSERT_TRUE(handle.task.IsCompletedSuccessfully()) << scene;
        Frame(); // the start phase
        logic = Eng::Engine::FindObjectsByType<GBC::CommonBattleLogicController>().front();
        scripting = logic->commonBattleScripting.get();
        intro = scripting->introduceBattle.get();
    }

    GameDataScopes* root = nullptr;
    GBC::CommonBattleLogicController* logic = nullptr;
    GBC::CommonBattleScripting* scripting = nullptr;
    GBC::IntroduceBattle* intro = nullptr;
};

} // namespace BattleTesting
