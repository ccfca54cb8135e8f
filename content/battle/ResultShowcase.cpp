/*
 * Plays a battle to its end with no player, so that what follows the end can be looked at. Each
 * registered scene holds one object with the behaviour, and its Start launches a coroutine that
 * loads the game's data, switches to the battle scene, presses through the intro and then forces
 * the outcome. The order matters: the data has to be loaded before the battle scene, and the
 * object has to survive the switch because the coroutine goes on afterwards. The frame delays let
 * the battle's own objects start and react between steps.
 */
#include "content/battle/ResultShowcase.h"

#include "content/language/LanguageContent.h"
#include "content/startup/StartupContent.h"
#include "src/battle/control/CommonBattleLogicController.h"
#include "src/battle/control/CommonBattleScripting.h"
#include "src/battle/control/IntroduceBattle.h"
#include "src/battle/control/ScriptingArtilleryController.h"
#include "src/battle/entity_system/LifeEntityController.h"
#include "src/game_data/startup/GameDataScopes.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/tasks/Scheduler.h"

namespace Content {

namespace GBC = Velk21::GameBattleController;

namespace {
constexpr const char* kBattleScene = "SarvoBattle";
}

void ResultShowcase::Start() { Run().Forget(); }

Eng::Task<void> ResultShowcase::Run() {
    // The game's data, as the loading sequence would have it.
    GameDataScopes* root = Eng::DI::LifetimeScope::Find<GameDataScopes>();
    // A root scope that already exists is reused, so a second set of data holders is not created
    // beside it.
    if (!root) {
        Eng::GameObject* tmpl = Eng::Assets::GetTemplate(kGameDataScopesTemplate);
        if (!tmpl) throw std::runtime_error("no root scope template");
        root = Eng::Instantiate(*tmpl)->GetComponent<GameDataScopes>();
    }
    // The language manager applies the stored language choice, as in a run from the splash.
    if (Eng::GameObject* language = Eng::Assets::GetTemplate(kLanguageManagerTemplate)) Eng::Instantiate(*language);
    co_await root->playerDataHolder->LoadDataAsync();
    co_await root->mapBattleDataAsset->LoadDataAsync();
    co_await root->inventoryItemDataHolder->LoadDataAsync();
    co_await root->currencyItemDataHolder->LoadDataAsync();
    co_await root->battleReportDataHolder->LoadDataAsync();
    co_await root->missionDataHolder->LoadDataAsync();
    // Runs after both the battle config and the inventory have loaded, since it reads the first
    // and changes the second.
    for (const auto& need : root->mapBattleDataConfig->GetRequireBattleItem(IDMapBattle::Sarvo).requireItemData)
        root->inventoryItemDataHolder->ChangeQuantityItemPlayerData(need.idCategory, EnumToInt(need.idInventoryItem),
                                                                    need.requireQuantity);

    const bool win = isWin;
    // A Single load unloads the current scene and this object with it, so the object is moved out
    // of the scene first.
    Eng::DontDestroyOnLoad(&gameObject());
    co_await Eng::Assets::LoadSceneAsync(kBattleScene, Eng::LoadSceneMode::Single);
    co_await Eng::Tasks::DelayFrame(2);
    auto logics = Eng::Engine::FindObjectsByType<GBC::CommonBattleLogicController>();
    if (logics.empty()) co_return;
    GBC::CommonBattleLogicController* logic = logics.front();
    GBC::CommonBattleScripting* scripting = logic->commonBattleScripting.get();
    GBC::IntroduceBattle* intro = scripting ? scripting->introduceBattle.get() : nullptr;
    // The tutorial's close button is pressed only while its panel is showing; a battle without a
    // tutorial goes straight on to the skip button.
    if (intro && intro->btnCloseTutorial && intro->panelTutorial && intro->panelTutorial->gameObject().activeSelf())
        intro->btnCloseTutorial->Press();
    co_await Eng::Tasks::DelayFrame(5);
    if (intro && intro->btnSkip) intro->btnSkip->Press();
    co_await Eng::Tasks::DelayFrame(20);
    if (!win) {
        logic->timeBattleRemain = 0.05f; // the countdown ends the battle by time-out
        co_return;
    }
    // Only artillery phases carry enemy guns; the cast passes over phases of other kinds.
    for (const auto& phase : scripting->scriptingControllers) {
        auto* duel = dynamic_cast<GBC::ScriptingArtilleryController*>(phase.get());
        if (!duel) continue;
        for (const auto& gun : duel->EnemyWeapons()) {
            if (!gun) continue;
            // The damage is the health the gun has left, so a gun at 300 takes 300 and no maximum
            // has to be known here.
            if (auto* life = gun->GetComponent<MorvaGames::EntityLife::LifeEntityController>())
                life->OnDamage(life->CurrentHealth());
        }
    }
}

void RegisterResultShowcase() {
    for (const bool win : {true, false}) {
        // The flag is captured by value because the builder runs when the scene is opened, long
        // after this loop has ended.
        Eng::SceneManager::RegisterScene(win ? kResultWinShowcaseScene : kResultLoseShowcaseScene, [win](Eng::Scene&) {
            Eng::GameObject::Create("ResultShowcase")->AddComponent<ResultShowcase>()->isWin = win;
        });
    }
}

} // namespace Content
