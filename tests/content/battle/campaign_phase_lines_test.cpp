// The goal line of an infantry phase and the earth bank before the guns, as the phases run: a
// line stops the soldiers it meets, so only the running phase's line may stand, and the bank
// must not hold the soldiers of an infantry phase back.
#include "tests/support/BattleSceneFixture.h"

#include "src/battle/control/ScriptingPayloads.h"
#include "src/core/message/MorvaPipe.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace BattleTesting;

class CampaignPhaseLinesTest : public BattleSceneTest {
protected:
    void Start(IDMapBattle battle) {
        Eng::Time::SetFixedDeltaTime(0.02f);
        root->mapBattleDataAsset->SetCurrentHardType(BattleDiffType::Normal);
        Stock(battle);
        LoadBattle(battle);
        ASSERT_NE(logic, nullptr);
        intro->OnCloseIntro();
        Frames(3, 0.02f);
    }
    // The goal line of the phase object `phase` ("Phase0", ...), shown or not.
    static Eng::GameObject* Line(const std::string& phase) {
        Eng::GameObject* go = Eng::GameObject::Find(phase);
        Eng::Transform* line = go ? go->transform().Find("CheckPoint") : nullptr;
        return line ? &line->gameObject() : nullptr;
    }
    static bool Shown(Eng::GameObject* go) { return go && go->activeSelf(); }
};

TEST_F(CampaignPhaseLinesTest, OnlyTheRunningInfantryPhaseHasItsGoalLine) {
    Start(IDMapBattle::Vantor);
    ASSERT_EQ(scripting->CurrentIndex(), 0);
    EXPECT_TRUE(Shown(Line("Phase0")));
    ASSERT_NE(Line("Phase1"), nullptr);
    EXPECT_FALSE(Shown(Line("Phase1")));
}

TEST_F(CampaignPhaseLinesTest, TheBankStandsForTheGunsAndClearsForTheInfantry) {
    Start(IDMapBattle::Kelmor);
    ASSERT_EQ(scripting->CurrentIndex(), 0); // the artillery phase
    Eng::Ref<Eng::GameObject> cover(Eng::GameObject::Find("Cover")); // Normal puts the bank up
    ASSERT_NE(cover.get(), nullptr);
    ASSERT_NE(Line("Phase1"), nullptr);
    EXPECT_FALSE(Shown(Line("Phase1")));
    // The artillery phase is won: the infantry phase runs, with its line and without the bank.
    MorvaMessage::MorvaPipe::Publish(Velk21::GameBattleController::ScriptingForceCompletePayload{true});
    Frames(3, 0.02f);
    ASSERT_EQ(scripting->CurrentIndex(), 1);
    EXPECT_TRUE(Shown(Line("Phase1")));
    EXPECT_FALSE(Shown(cover.get()));
}

} // namespace
