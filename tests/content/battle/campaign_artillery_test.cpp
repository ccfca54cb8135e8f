// Every campaign battle at every difficulty: the enemy's guns fire back at the player's after
// their preparation time, the player's guns answer his calls from the call button, the
// difficulty picked on the map shows in the enemy's call timer, the cover and the enemy's
// shells, the light dims at the file's rate and the wind keeps to the file's range, and a long
// stretch of battle logs no error.
#include "content/battle/ArtilleryAiContent.h"
#include "content/battle/CampaignArtillery.h"
#include "content/battle/CampaignBattles.h"
#include "src/battle/ammunition/CannonBrainManager.h"
#include "src/battle/ammunition/Weapon.h"
#include "src/battle/control/CallArtilleryController.h"
#include "src/battle/control/CallArtilleryPayloads.h"
#include "src/core/message/MorvaPipe.h"
#include "src/battle/control/CallArtilleryView.h"
#include "src/battle/control/EnableDiffController.h"
#include "src/battle/control/EnemyCallArtilleryCommand.h"
#include "src/battle/control/GameDiffView.h"
#include "src/battle/control/GlobalLightController.h"
#include "src/battle/control/ScriptingArtilleryController.h"
#include "src/battle/control/WindController.h"
#include "src/battle/control/WindUI.h"
#include "src/core/language/LocaleHelper.h"
#include "tests/support/BattleSceneFixture.h"

#include "engine/l10n/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace BattleTesting;
using MorvaGames::EntitySystem::GameState;
namespace Ammo = MorvaGames::Velk43::Ammunition;
namespace Calls = MorvaGames::Velk21::GameBattleController;

constexpr IDMapBattle kBattles[] = {IDMapBattle::Sarvo,  IDMapBattle::Tessan, IDMapBattle::Orlin,  IDMapBattle::Fennet,
                                    IDMapBattle::Brasko, IDMapBattle::Tolvin, IDMapBattle::Quarrin, IDMapBattle::Kelmor,
                                    IDMapBattle::Vantor, IDMapBattle::Hollin, IDMapBattle::CommandBunker};
constexpr BattleDiffType kDiffs[] = {BattleDiffType::Normal, BattleDiffType::Hard, BattleDiffType::VeryHard};
constexpr float kDt = 0.02f;

template <class T>
T* Find() {
    auto all = Eng::Engine::FindObjectsByType<T>();
    return all.empty() ? nullptr : all.front();
}

// Counts the shots of a gun.
struct ShotCounter {
    Eng::Ref<Ammo::Weapon> weapon;
    int shots = 0;
};

class CampaignArtilleryTest : public BattleSceneTest {
protected:
    std::shared_ptr<ShotCounter> Count(Ammo::WeaponController* gun) {
        auto counter = std::make_shared<ShotCounter>();
        counter->weapon = gun->Weapon();
        // Weakly held: a gun of the previous case may still fire while the next scene loads.
        std::weak_ptr<ShotCounter> weak = counter;
        gun->Weapon()->OnChangeState += Eng::Event<Ammo::WeaponState>::Handler([weak](Ammo::WeaponState s) {
            if (auto c = weak.lock(); c && s == Ammo::WeaponState::Using) ++c->shots;
        });
        counters.push_back(counter);
        return counter;
    }
    static int Total(const std::vector<std::shared_ptr<ShotCounter>>& list) {
        int n = 0;
        for (auto& c : list) n += c->shots;
        return n;
    }
    // Every counter of the test, kept to the end: the guns they listen to stay in the scene
    // until the next load, and the last ones through the frames of the teardown.
    std::vector<std::shared_ptr<ShotCounter>> counters;
};

TEST_F(CampaignArtilleryTest, EveryBattleAtEveryDifficultyFightsBackFollowsItsFileAndLogsNoError) {
    const Content::ArtilleryAiTuning& ai = Content::ArtilleryAi();
    for (IDMapBattle battle : kBattles) {
        for (BattleDiffType diff : kDiffs) {
            SCOPED_TRACE(std::string(EnumName(battle)) + " " + std::string(EnumName(diff)));
            const Content::BattleDefinition& file = Content::CampaignBattleDefinition(battle);
            const Content::BattleDifficultyData& tuning = file.difficulty.at(diff);
            const bool artilleryFirst = file.phases.front().type != GBC::ScriptingType::Offensive;
            root->mapBattleDataAsset->SetCurrentHardType(diff);
            Stock(battle);
            const int errorsBefore = log.Count(Eng::LogType::Error);
            LoadBattle(battle);
            ASSERT_NE(logic, nullptr);

            // The difficulty's tuning, applied as the scene started.
            auto* command = Find<Calls::EnemyCallArtilleryCommand>();
            ASSERT_NE(command, nullptr);
            EXPECT_FLOAT_EQ(command->intervalSeconds, tuning.enemyCallInterval);
            EXPECT_FLOAT_EQ(command->startDelay, tuning.enemyCallFirstDelay);
            EXPECT_NEAR(command->Timer(), tuning.enemyCallFirstDelay, 0.1f); // it counts from the start
            auto* badge = Find<GBC::GameDiffView>();
            ASSERT_NE(badge, nullptr);
            EXPECT_EQ(badge->txtDiff->text(),
                      MorvaGames::LocaleHelper::GetLocale(Eng::Format("diff_{0}_str", EnumToInt(diff))));
            auto* coverPicker = Find<GBC::EnableDiffController>();
            EXPECT_EQ(coverPicker != nullptr, !file.scene.allyGuns.empty());
            if (coverPicker) {
                EXPECT_EQ(coverPicker->objEnable->activeSelf(), tuning.cover.value_or(true));
            }
            for (const auto& phase : file.phases)
                for (const auto& gun : phase.enemyGuns) {
                    auto* tpl = Eng::Assets::GetTemplate(Content::CrewedWeaponTemplateKey(gun.weapon));
                    auto* shell = tpl->GetComponent<Ammo::Gun>()->ballistic.get();
                    const std::string expected = tuning.enemyShellEffect.empty() ? "fx_explosion_105" : tuning.enemyShellEffect;
                    EXPECT_EQ(Eng::Assets::GetTemplate(Content::SideTemplateKey(expected, Content::BattleSide::Enemy))
                                  ->GetComponent<Ammo::Effect>(),
                              shell->effectUsing.get());
                }

            // The wind keeps to the file's range and changes at its interval.
            auto* wind = Find<GBC::WindController>();
            ASSERT_NE(wind, nullptr);
            EXPECT_EQ(wind->maxRandomWind, file.windMax);
            EXPECT_FLOAT_EQ(wind->changeInterval, file.windChangeInterval);
            EXPECT_LE(std::abs(wind->Power()), file.windMax);
            EXPECT_FLOAT_EQ(wind->areaEffector2D->forceMagnitude(), wind->RealPower());
            EXPECT_EQ(Find<GBC::WindUI>()->CurrentWindForce(), wind->Power());

            intro->btnCloseTutorial->Press();
            Frames(5, kDt);
            intro->btnSkip->Press();
            ASSERT_EQ(logic->gameState, GameState::Playing);

            // The light dims at the first phase's rate from the first playing frame.
            auto* light = Find<GBC::GlobalLightController>();
            ASSERT_NE(light, nullptr);
            EXPECT_FLOAT_EQ(light->TimeToMin(), file.phases.front().lightTimeToMin);
            Frames(100, kDt);
            EXPECT_NEAR(light->Intensity(), 1.0f - 2.0f / file.phases.front().lightTimeToMin, 1e-3f);
            EXPECT_FLOAT_EQ(light->light2D->intensity, light->Intensity());

            auto* callView = Find<Calls::CallArtilleryView>();
            EXPECT_EQ(callView != nullptr, !file.scene.allyGuns.empty());
            if (artilleryFirst) {
                auto* phase = dynamic_cast<GBC::ScriptingArtilleryController*>(scripting->scriptingControllers.front().get());
                ASSERT_NE(phase, nullptr);
                std::vector<std::shared_ptr<ShotCounter>> mine, theirs;
                for (const auto& gun : phase->AllyWeapons()) mine.push_back(Count(gun.get()));
                for (const auto& gun : phase->EnemyWeapons()) theirs.push_back(Count(gun.get()));
                ASSERT_FALSE(theirs.empty());

                // One shot of the player's draws the enemy's fire once the gunner has prepared.
                phase->AllyWeapons().front()->OnAttackWeapon();
                EXPECT_EQ(Total(mine), 1);
                Frames(static_cast<int>(ai.enemyBrain.timePrepare / kDt) - 10, kDt);
                EXPECT_EQ(Total(theirs), 0) << "fired before the preparation time";
                Frames(30, kDt);
                EXPECT_GE(Total(theirs), 1);

                // The player's call: every ready gun of his fires at the enemy's line.
                Frames(200, kDt); // the first gun reloads
                ASSERT_NE(callView, nullptr);
                const int before = Total(mine);
                int alive = 0;
                for (const auto& gun : phase->AllyWeapons())
                    if (gun->Weapon()->weaponState != Ammo::WeaponState::Destroyed) ++alive;
                callView->callArtilleryButton->Press();
                EXPECT_TRUE(callView->view->activeSelf());
                callView->acceptButton->Press();
                EXPECT_EQ(callView->CurrentCallCount(), ai.maxCallCount - 1);
                Frames(static_cast<int>(ai.delayStep / kDt + 2.0f) * alive + 5, kDt);
                EXPECT_GE(Total(mine) - before, 1);
            }

            // A long stretch of battle: no error, the wind still within range.
            Frames(2500, kDt);
            EXPECT_LE(std::abs(wind->Power()), file.windMax);
            EXPECT_EQ(log.Count(Eng::LogType::Error), errorsBefore) << ::testing::PrintToString(log.Messages());
        }
    }
}

} // namespace

namespace {

TEST_F(CampaignArtilleryTest, GunsOfALaterPhaseAnswerThePlayerAndTheEnemysCalls) {
    // Orlin: two artillery duels, three guns and then two.
    const IDMapBattle battle = IDMapBattle::Orlin;
    root->mapBattleDataAsset->SetCurrentHardType(BattleDiffType::Normal);
    Stock(battle);
    const int errorsBefore = log.Count(Eng::LogType::Error);
    LoadBattle(battle);
    intro->btnCloseTutorial->Press();
    Frames(5, kDt);
    intro->btnSkip->Press();
    ASSERT_EQ(logic->gameState, GameState::Playing);
    auto* first = dynamic_cast<GBC::ScriptingArtilleryController*>(scripting->scriptingControllers[0].get());
    auto* second = dynamic_cast<GBC::ScriptingArtilleryController*>(scripting->scriptingControllers[1].get());
    ASSERT_TRUE(first && second);
    Frames(2, kDt);
    auto* manager = Find<Ammo::CannonBrainManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->CannonBrains().size(), first->EnemyWeapons().size()); // the player's own never listed

    // The first battery falls; the second phase brings its guns, which join the manager.
    for (const auto& gun : first->EnemyWeapons()) gun->Weapon()->ChangeState(Ammo::WeaponState::Destroyed);
    ASSERT_TRUE(second->IsRunning());
    ASSERT_EQ(second->EnemyWeapons().size(), 2u);
    Frames(2, kDt);
    EXPECT_EQ(manager->CannonBrains().size(), first->EnemyWeapons().size() + 2u);
    std::vector<std::shared_ptr<ShotCounter>> theirs;
    for (const auto& gun : second->EnemyWeapons()) theirs.push_back(Count(gun.get()));

    // A shot of the player's draws their fire.
    second->AllyWeapons().front()->OnAttackWeapon();
    Frames(static_cast<int>(Content::ArtilleryAi().enemyBrain.timePrepare / kDt) + 20, kDt);
    EXPECT_GE(Total(theirs), 1);

    // An enemy call: both new guns are listed and queued.
    Frames(400, kDt); // everyone reloads
    auto* enemyCalls = Find<Calls::EnemyCallArtilleryCommand>();
    ASSERT_NE(enemyCalls, nullptr);
    std::vector<Calls::CallArtilleryController*> controllers = Eng::Engine::FindObjectsByType<Calls::CallArtilleryController>();
    Calls::CallArtilleryController* enemySide = nullptr;
    for (auto* c : controllers)
        if (!c->isAlly) enemySide = c;
    ASSERT_NE(enemySide, nullptr);
    MorvaMessage::MorvaPipe::Publish(Calls::CallArtilleryPayload{{10.0f, 0.0f, 0.0f}, false});
    EXPECT_EQ(enemySide->AvailableArtillery().size(), 2u);
    EXPECT_EQ(enemySide->QueuedShots(), 2u);
    EXPECT_EQ(log.Count(Eng::LogType::Error), errorsBefore) << ::testing::PrintToString(log.Messages());
}

} // namespace
