// The coin and star counters of the menus as the player meets them: from the home menu, by taps.
// They show what was held before the latest change and move to the new amount when the reward
// popup closes (a mission claim, an item purchase) or right after a quiz answer.
#include "tests/support/HomeMenuFixture.h"

#include "content/Content.h"
#include "content/audio/AudioContent.h"
#include "content/front_end/home/IntroContent.h"
#include "content/language/LanguageContent.h"
#include "content/startup/StartupContent.h"
#include "src/front_end/inventory/DetailInventoryItemPanel.h"
#include "src/front_end/mission/MissionModal.h"
#include "src/front_end/quiz/QuizComp.h"
#include "src/game_data/economy/currency/CurrencyFlyingItem.h"
#include "src/game_data/economy/currency/PlayerCurrencyUI.h"
#include "src/game_data/economy/reward/RewardModal.h"
#include "src/game_data/startup/GameDataScopes.h"
#include "src/ui/dialogs/PurchaseModal.h"
#include "src/ui/screens/ScreenContainer.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/l10n/Localization.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace PersistenceTesting;
namespace UI = MorvaGames::Core::UINavigator;
using MorvaGames::Velk21::Currency::PlayerCurrencyUI;
using MorvaGames::Velk21::Quiz::QuizComp;
using Velk21::Feature::Mission::MissionItemView;
using Velk21::Feature::Mission::MissionModal;
using Velk21::Inventory::DetailInventoryItemPanel;

namespace {

// Frames of a burst: the icons' flight, the one-second delay and the one-second count.
constexpr int kBurstFrames = 200;

// Compares two views of the same money: Held reads the stored amount, Shown the text on the
// screen. The tests look at them while they differ, between a payment and the end of the count,
// and again once they should agree.
class CurrencyCountersTest : public TestSupport::HomeMenuTest {
protected:
    void SetUp() override {
        HomeMenuTest::SetUp();
        // The entrance's own burst has to run out first; otherwise a test would take a number from
        // the middle of the count as its starting amount.
        Frames(kBurstFrames);
    }
    Eng::GameObject* Find(const std::string& name) {
        // Goes through components because the name sits on their object. Inactive objects are
        // passed over, so a hidden button of the same name is not tapped; with no match the result
        // is null.
        for (auto* c : Eng::Engine::FindObjectsByType<Eng::Component>())
            if (c->gameObject().name() == name && c->gameObject().activeInHierarchy()) return &c->gameObject();
        return nullptr;
    }
    int64_t Held(IDCurrencyItem currency) {
        return root->currencyItemDataHolder->GetQuantityItemPlayerData(IDCategoryInventoryItem::Currency,
                                                                       EnumToInt(currency));
    }
    // The number the shown counter of `currency` reads; the counter on the top screen when
    // several are alive. "" when none shows.
    std::string Shown(IDCurrencyItem currency) {
        // There is no early exit: each further active match overwrites the text, so with several
        // counters alive the last one listed decides.
        std::string text;
        for (auto* counter : Eng::Engine::FindObjectsByType<PlayerCurrencyUI>())
            if (counter->currencyID == currency && counter->gameObject().activeInHierarchy())
                text = counter->txtCurrencyAmount->text();
        return text;
    }
    int FlyingIcons() {
        int flying = 0;
        // Icons that exist but are switched off are not in flight and do not count.
        for (auto* icon : Eng::Engine::FindObjectsByType<MorvaGames::Velk21::Currency::CurrencyFlyingItem>())
            if (icon->gameObject().activeInHierarchy()) ++flying;
        return flying;
    }
    void CloseRewardPopup() {
        auto* popup = Eng::FindAnyObjectByType<RewardModal>();
        // A failed assertion here leaves only this helper, and the calling test carries on with
        // its own checks.
        ASSERT_NE(popup, nullptr) << "the reward popup shows";
        Tap(popup->closeBtn.get());
        Frames(30);
    }
};

// Follows one claim through three moments: the holdings have grown but the counter has not, the
// popup closes and icons fly, and after the burst both amounts agree.
TEST_F(CurrencyCountersTest, TheHomeScreenCountsUpToTheHoldingsAndAClaimMovesOnlyOnceThePopupCloses) {
    // A fresh installation: the counters start at 0 and the entrance's burst brings both up.
    EXPECT_EQ(Shown(IDCurrencyItem::VelkCoin), std::to_string(Held(IDCurrencyItem::VelkCoin)));
    EXPECT_EQ(Shown(IDCurrencyItem::Star), std::to_string(Held(IDCurrencyItem::Star)));

    Tap(Find("Missions"));
    Frames(30);
    auto* modal = Eng::FindAnyObjectByType<MissionModal>();
    ASSERT_NE(modal, nullptr);
    MissionItemView* claimable = nullptr;
    // Any row with a visible claim button will do; the loop keeps the last one. The assertion
    // after it catches a list with nothing to claim.
    for (auto& row : modal->missionListView->items)
        if (row->btnClaim->gameObject().activeInHierarchy()) claimable = row.get();
    ASSERT_NE(claimable, nullptr);
    const std::string before = Shown(IDCurrencyItem::VelkCoin);
    const std::string stars = Shown(IDCurrencyItem::Star);
    Tap(claimable->btnClaim.get());
    Frames(30);
    // Guards the next check: had the claim paid nothing, an unchanged counter would prove no
    // waiting at all.
    ASSERT_NE(std::to_string(Held(IDCurrencyItem::VelkCoin)), before) << "the claim pays coins";
    EXPECT_EQ(Shown(IDCurrencyItem::VelkCoin), before) << "the counter waits for the popup";
    CloseRewardPopup();
    // The helper has already run 30 frames since the tap, well short of the 200 of a burst, so the
    // icons are still on their way.
    EXPECT_GT(FlyingIcons(), 0) << "a gain flies coins into the counter";
    Frames(kBurstFrames);
    EXPECT_EQ(Shown(IDCurrencyItem::VelkCoin), std::to_string(Held(IDCurrencyItem::VelkCoin)));
    EXPECT_EQ(Shown(IDCurrencyItem::Star), stars) << "a coin reward leaves the stars alone";
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

TEST_F(CurrencyCountersTest, ABuyOnTheInventoryCountsTheInventorysCoinsDownAndHomeShowsTheSameAmount) {
    Tap(Find("Inventory"));
    Frames(60);
    // The inventory lies on top of the home screen, so two screens are on the stack and counters
    // of both may be alive.
    ASSERT_EQ(UI::ScreenContainer::Count(), 2);
    const std::string start = Shown(IDCurrencyItem::VelkCoin);
    // Ties the text to the holdings before anything is bought, so it can stand in for the old
    // amount below and is sure to parse as a number.
    ASSERT_EQ(start, std::to_string(Held(IDCurrencyItem::VelkCoin)));
    auto* panel = Eng::FindAnyObjectByType<DetailInventoryItemPanel>();
    ASSERT_NE(panel, nullptr);
    Tap(panel->btnBuyMore.get());
    Frames(30);
    auto* dialog = Eng::FindAnyObjectByType<UI::PurchaseModal>();
    ASSERT_NE(dialog, nullptr) << "the buy dialog opens";
    Tap(dialog->confirmBtn.get());
    Frames(30);
    // The stored amount has already dropped while the counter still reads the old one. A start of
    // 500 with 380 now held gives 120 paid; zero or less would mean that nothing was charged.
    const int64_t paid = std::stoll(start) - Held(IDCurrencyItem::VelkCoin);
    ASSERT_GT(paid, 0) << "the pack costs coins";
    EXPECT_EQ(Shown(IDCurrencyItem::VelkCoin), start);
    CloseRewardPopup();
    // Checked at the same moment after closing as in the claim test, where icons are in the air by
    // then.
    EXPECT_EQ(FlyingIcons(), 0) << "a loss only counts down";
    Frames(kBurstFrames);
    EXPECT_EQ(Shown(IDCurrencyItem::VelkCoin), std::to_string(Held(IDCurrencyItem::VelkCoin)));

    // Back home the counter opens on the amount after the purchase and stays there.
    Tap(Find("Back"));
    // 40 frames for the change of screen and then a whole burst, so a count that set off from an
    // outdated amount would have had its full time to run.
    Frames(40 + kBurstFrames);
    EXPECT_EQ(Shown(IDCurrencyItem::VelkCoin), std::to_string(Held(IDCurrencyItem::VelkCoin)));
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

TEST_F(CurrencyCountersTest, ARightQuizAnswerRaisesTheQuizScreensCoinsByTen) {
    Tap(Find("Quiz"));
    Frames(40);
    auto* quiz = Eng::FindAnyObjectByType<QuizComp>();
    ASSERT_NE(quiz, nullptr);
    const std::string before = Shown(IDCurrencyItem::VelkCoin);
    // An empty text means that no counter is showing, and std::stoll below would throw on it.
    ASSERT_FALSE(before.empty()) << "the quiz screen shows the coins";
    // The question's result serves as the index of the right answer's button. The at() call throws
    // on an index outside the list instead of reading past it.
    Tap(quiz->quizAnswerItems.at(static_cast<size_t>(quiz->_currentQuiz.result)).get());
    Frames(kBurstFrames);
    // No popup stands between the answer and the count, so one burst is enough: a counter at 40
    // has to read 50.
    EXPECT_EQ(Shown(IDCurrencyItem::VelkCoin), std::to_string(std::stoll(before) + 10));
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

TEST_F(CurrencyCountersTest, EveryMenuScreenShowsBothCounters) {
    for (const char* key : {"prefab_map_battle_screen", "prefab_ready_to_battle_screen", "prefab_inventory_screen",
                            "prefab_quiz_screen"}) {
        SCOPED_TRACE(key);
        // Pushed by key, without the menu's buttons. The returned task is dropped, so the 40
        // frames that follow give the screen its time to open.
        UI::ScreenContainer::Push(key).Forget();
        Frames(40);
        // Also proves that a counter is visible: with none active Shown gives an empty text, which
        // no number turned into text can equal.
        EXPECT_EQ(Shown(IDCurrencyItem::VelkCoin), std::to_string(Held(IDCurrencyItem::VelkCoin)));
        EXPECT_EQ(Shown(IDCurrencyItem::Star), std::to_string(Held(IDCurrencyItem::Star)));
        // Takes the screen off again before the next key, so its counters are not still around to
        // be read in place of the next screen's.
        UI::ScreenContainer::Pop().Forget();
        Frames(40);
    }
}

} // namespace
