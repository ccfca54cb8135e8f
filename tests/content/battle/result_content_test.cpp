// The result content: the modal's template wires every part the modal drives, a battle scene's
// result objects take their reward listener from the battle's scope, and the two showcase scenes
// play the first battle to a shown result by themselves.
#include "content/battle/ResultContent.h"
#include "content/battle/ResultShowcase.h"
#include "content/ui/DialogContent.h"
#include "content/ui/WidgetContent.h"
#include "src/battle/control/GameBattleScope.h"
#include "src/battle/hud/ResultBattleModal.h"
#include "src/game_data/economy/reward/SystemReward.h"
#include "src/ui/dialogs/ModalContainer.h"
#include "tests/support/BattleSceneFixture.h"

#include "engine/assets/Assets.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace BattleTesting;
using MorvaGames::Velk21::IngameUICommon::ResultBattleModal;
namespace UI = MorvaGames::Core::UINavigator;

// Puts the dialog, widget and result registrations on top of the battle scene fixture, since the
// tests look up the modal's template, build the result objects and load the showcase scenes from
// registered content.
class ResultContentTest : public BattleSceneTest {
protected:
    void SetUp() override {
        BattleSceneTest::SetUp();
        Content::RegisterDialogContent();
        Content::RegisterWidgetContent();
        Content::RegisterResultContent();
    }
};

TEST_F(ResultContentTest, TheModalTemplateWiresEveryPartAndAPicturePerCauseOfDefeat) {
    Eng::GameObject* tmpl = Eng::Assets::GetTemplate(Content::kResultModalKey);
    ASSERT_NE(tmpl, nullptr);
    auto* modal = tmpl->GetComponent<ResultBattleModal>();
    ASSERT_NE(modal, nullptr);
    EXPECT_TRUE(modal->metricCalculator && modal->txtCoinReward && modal->txtStarReward && modal->txtLose);
    EXPECT_TRUE(modal->winCanvasGroup && modal->loseCanvasGroup && modal->rewardCanvasGroup);
    EXPECT_TRUE(modal->btnHome && modal->btnClaimX2Reward && modal->bonusIcon && modal->iconLoseCause);
    ASSERT_TRUE(modal->battleReportAllyListView && modal->battleReportEnemyListView);
    EXPECT_TRUE(modal->battleReportAllyListView->rowTemplate && modal->battleReportEnemyListView->rowTemplate);
    // Sets drop duplicates, so a cause listed twice or a picture used for two causes shows up as a
    // missing member. With causes 0, 1, 2 and pictures A, B, B the second set holds 2 entries and
    // the size check fails.
    std::set<int> causes;
    std::set<Eng::Sprite*> pictures;
    for (const auto& entry : modal->loseCauseImages) {
        causes.insert(EnumToInt(entry.gameCauseLose));
        pictures.insert(entry.spriteLoseCause.get());
    }
    EXPECT_EQ(causes, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(pictures.size(), 3u);
    // A null sprite would count as a picture of its own: A, B and null also make 3, so it is ruled
    // out separately.
    EXPECT_FALSE(pictures.contains(nullptr));
}

TEST_F(ResultContentTest, TheRewardListenerComesOnlyWithAScopeToFillIt) {
    for (const bool withScope : {true, false}) {
        SCOPED_TRACE(withScope ? "with a scope" : "without");
        Eng::GameObject* scopeObject = Eng::GameObject::Create("Scope");
        scopeObject->SetActive(false);
        auto* scope = scopeObject->AddComponent<GBC::GameBattleScope>();
        // The scope object exists in both passes and only the argument differs. Without it no
        // listener may be made, and the unused scope's inject list must stay empty.
        Content::AddBattleResult(nullptr, withScope ? scope : nullptr);
        const auto rewards = Eng::Engine::FindObjectsByType<SystemReward>();
        EXPECT_EQ(rewards.size(), withScope ? 1u : 0u);
        EXPECT_EQ(scope->autoInjectComponents.size(), withScope ? 1u : 0u);
        // Both passes count SystemReward over the whole engine, so the first pass's listener has
        // to be gone before the second expects 0. Some of these objects may not be there, hence
        // the null check.
        for (auto* go : {Eng::GameObject::Find("BattleResult"), Eng::GameObject::Find("BattleResultCanvas"), scopeObject})
            if (go) Eng::Destroy(go);
        Frame();
    }
}

TEST_F(ResultContentTest, EachShowcasePlaysTheFirstBattleToItsResult) {
    Content::RegisterResultShowcase();
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "lose");
        Stock(IDMapBattle::Sarvo);
        auto load = Eng::SceneManager::LoadSceneAsync(win ? Content::kResultWinShowcaseScene : Content::kResultLoseShowcaseScene,
                                                      Eng::LoadSceneMode::Single);
        ResultBattleModal* modal = nullptr;
        // The load is not awaited; pumping drives it, for at most 400 rounds. Another kind of
        // modal on top of the stack makes the cast null, so the wait goes on until the result
        // modal is there.
        for (int i = 0; i < 400 && !modal; ++i) {
            Pump();
            if (!UI::ModalContainer::stackModal.empty())
                modal = dynamic_cast<ResultBattleModal*>(UI::ModalContainer::stackModal.back().get());
        }
        ASSERT_NE(modal, nullptr);
        Frames(30);
        EXPECT_EQ(modal->winCanvasGroup->gameObject().activeSelf(), win);
        EXPECT_EQ(modal->loseCanvasGroup->gameObject().activeSelf(), !win);
        // The winning pass's showcase object is removed before the losing scene loads, so it is
        // not left over beside the next one.
        if (auto* showcase = Eng::GameObject::Find("ResultShowcase")) Eng::Destroy(showcase);
        Drain();
    }
}

} // namespace
