// The reward flow: what a payload grants by its flags and categories, the popup and its rows, and
// the lone listener.
#include "tests/support/EconomyFixture.h"

#include "content/Content.h"
#include "content/ui/DialogContent.h"
#include "content/ui/RewardContent.h"

#include "src/game_data/economy/ListRewardDataPayload.h"
#include "src/game_data/economy/reward/RewardModal.h"
#include "src/game_data/economy/reward/RewardViewItem.h"
#include "src/game_data/economy/reward/SystemReward.h"
#include "src/game_data/records/CatalogueLoader.h"
#include "src/ui/dialogs/ModalContainer.h"

#include "engine/l10n/Localization.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace EconomyTesting;
namespace UI = MorvaGames::Core::UINavigator;

namespace {

// Publishes reward payloads and follows them through SystemReward to the holders, the popup and
// the burst messages. The source flag decides whether the rewards are granted, and the silent flag
// whether the popup opens. Grants run one after another, each waiting for the save before it, so
// tests drain before they read amounts, and run further frames where the popup has to build and
// show its rows. The modal stack, the locale settings and the lone SystemReward are global state,
// which is why the fixture sets them up and clears them around the tests.
InventoryItemDataModel Row(Cat category, int32_t id, int64_t quantity) { return {category, id, quantity}; }

// One of every category: a howitzer, ten shells, 50 coins, 3 stars, 5 soldiers and an item of no
// category.
std::vector<InventoryItemDataModel> EveryCategory() {
    // The last row belongs to no holder, so it can never be granted, yet it still takes a place in
    // the popup. That is why the popup tests expect six rows but only five amounts can change.
    return {Row(Cat::Weapon, EnumToInt(kHowitzer), 1), Row(Cat::Bullet, EnumToInt(kShell), 10),
            Row(Cat::Currency, kCoin, 50),             Row(Cat::Currency, kStar, 3),
            Row(Cat::Soldier, EnumToInt(kSoldier), 5), Row(Cat::None, 7, 7)};
}

class RewardFlow : public EconomyTest {
protected:
    // gtest calls this once for a suite and not for each test, so the loaded content is shared and
    // tests must leave it unchanged.
    static void SetUpTestSuite() { Content::LoadData(); }
    void SetUp() override {
        EconomyTest::SetUp();
        Eng::LocalizationSettings::Reset();
        // Offering English alone fixes the language, which the item names compared below depend
        // on.
        Eng::LocalizationSettings::SetAvailableLocales({{"en", "English", "en-US"}});
        Eng::LocalizationSettings::SetTablesRoot(DefaultContentDataDirectory() / "locales");
        Content::RegisterDialogContent();
        Content::RegisterRewardContent();
        canvas = Eng::CreateUIObject("Canvas");
        canvas->AddComponent<Eng::Canvas>();
        // The popup needs these containers to be shown in, so they are added before any reward is
        // published.
        Content::AddViewContainers(canvas->transform());
        system = AddSystemReward("Rewards");
        Currency().CheckBurstCurrency();   // the counters have seen the starting amounts
        Drain();
    }
    void TearDown() override {
        Eng::LocalizationSettings::Reset();
        EconomyTest::TearDown();
    }
    SystemReward* AddSystemReward(const std::string& name) {
        Eng::GameObject* go = Eng::GameObject::Create(name);
        // Activation is what makes the component take up its role as the listener, so its
        // dependencies are injected first.
        go->SetActive(false);
        auto* s = go->AddComponent<SystemReward>();
        root->Container()->Inject(static_cast<Eng::Component&>(*s));
        go->SetActive(true);
        return s;
    }
    RewardModal* Popup() {
        // Looks only at the top of the stack. The result is null both when no modal is open and
        // when the top one is of another type.
        return UI::ModalContainer::stackModal.empty() ? nullptr
                                                      : dynamic_cast<RewardModal*>(UI::ModalContainer::stackModal.back().get());
    }
    std::vector<RewardViewItem*> Rows(RewardModal& popup) {
        std::vector<RewardViewItem*> rows;
        // Gives one entry for each child, null if a child has no RewardViewItem, so the size is
        // the number of children and callers check the entries.
        for (int i = 0; i < popup.contentReward->childCount(); ++i)
            rows.push_back(popup.contentReward->GetChild(i)->gameObject().GetComponent<RewardViewItem>());
        return rows;
    }

    Eng::GameObject* canvas = nullptr;
    SystemReward* system = nullptr;
};

struct Flags {
    const char* name;
    // A payload that is no source describes items already delivered, as a purchase does; granting
    // them would count them twice.
    bool source, silent;
};

class RewardFlags : public RewardFlow, public ::testing::WithParamInterface<Flags> {};

TEST_P(RewardFlags, ASourceGrantsEveryHeldCategoryAndOnlyANonSilentPayloadOpensThePopup) {
    const Flags& f = GetParam();
    // The publish returns true for all four flag pairs, even the one that neither grants nor
    // shows: the result says that someone listened, not that something was granted.
    EXPECT_TRUE(PublishReward({EveryCategory(), f.source, f.silent}));
    Drain();
    Frames(10);

    // Works as a switch in the sums below: with 1 the shells go from 40 to 50 and the coins from
    // 500 to 550, with 0 they keep their starting amounts.
    const int64_t gained = f.source ? 1 : 0;
    EXPECT_EQ(Owned(Cat::Weapon, kHowitzer), 2 + gained);
    EXPECT_EQ(Owned(Cat::Bullet, kShell), 40 + 10 * gained);
    EXPECT_EQ(Coins(), 500 + 50 * gained);
    EXPECT_EQ(Stars(), 3 * gained);
    EXPECT_EQ(Owned(Cat::Soldier, kSoldier), 5 + 5 * gained) << "soldiers are granted like any held item";
    EXPECT_EQ(Popup() != nullptr, !f.silent);
    if (RewardModal* popup = Popup()) {
        EXPECT_EQ(Rows(*popup).size(), 6u) << "every row is shown, granted or not";
    }
}

INSTANTIATE_TEST_SUITE_P(Payloads, RewardFlags,
                         ::testing::Values(Flags{"MissionClaimOrAd", true, false}, Flags{"BattleWin", true, true},
                                           Flags{"Purchase", false, false}, Flags{"NothingToDo", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardFlow, TheFirstRewardIsAppliedInsideThePublishAndEachNextOneAfterThePreviousSave) {
    // Has to exist before the publish so that it catches the completion of the coin save. Only
    // then can the test look at the state between the first and the second reward.
    PersistenceTesting::HeldCompletions held;
    PublishReward({{Row(Cat::Currency, kCoin, 50), Row(Cat::Currency, kStar, 3)}, true, true});
    EXPECT_EQ(Coins(), 550) << "applied before the publish returned";
    EXPECT_EQ(Stars(), 0) << "waits for the coin save";
    // Flush finishes the write itself, while its completion stays held. Running the completions by
    // hand then lets the chain move on to the stars.
    Eng::Files::Flush();
    for (auto& done : held.Take()) done();
    EXPECT_EQ(Stars(), 3);
}

TEST_F(RewardFlow, AWinAndItsDoublingAdEachPaySilentlyAndTheCountersSeeOnlyTheLastChange) {
    const std::vector<InventoryItemDataModel> win = {Row(Cat::Currency, kCoin, 40), Row(Cat::Currency, kStar, 7)};
    PublishReward({win, true, true});
    Drain();
    PublishReward({win, true, true});
    Drain();
    Frames(10);
    EXPECT_EQ(Coins(), 580);
    EXPECT_EQ(Stars(), 14);
    EXPECT_EQ(Popup(), nullptr);
    // The coins go 500, 540, 580 and the holder keeps only the amount before the last step. A
    // counter would therefore animate from 540, not from 500.
    EXPECT_EQ(Currency().GetItemData(Cat::Currency, kCoin)->previousQuantity, 540);
}

TEST_F(RewardFlow, ThePopupStaysHiddenUntilItsRowsExist) {
    // Opens the popup without SystemReward and so without rows. Twenty frames are enough for it to
    // load, so the zero alpha below is the popup's own doing and not a load still under way.
    auto shown = UI::ModalContainer::Show(SystemReward::kRewardPopupKey);
    Frames(20);
    ASSERT_TRUE(shown.IsCompleted());
    auto* popup = dynamic_cast<RewardModal*>(shown.GetResult());
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(popup->viewCG->alpha(), 0.0f);
    EXPECT_FALSE(popup->IsInitalized());
    // Supplying the rows is what makes the popup visible; without this call it would stay open and
    // transparent.
    popup->Setup({Row(Cat::Currency, kCoin, 5)});
    Frames(20);
    EXPECT_TRUE(popup->IsInitalized());
    EXPECT_FLOAT_EQ(popup->viewCG->alpha(), 1.0f);
    EXPECT_EQ(Rows(*popup).size(), 1u);
}

TEST_F(RewardFlow, EachRowShowsItsRewardsAmountPictureAndName) {
    Heard<CheckBurstCurrencyPayLoad> bursts;
    PublishReward({EveryCategory(), false, false});
    // The popup is on the stack after a single frame, before its rows are checked. The drain and
    // the frames after it give the rows time to fill.
    Frame();
    RewardModal* popup = Popup();
    ASSERT_NE(popup, nullptr);
    Drain();
    Frames(10);
    ASSERT_TRUE(popup->IsDoneSetup());
    EXPECT_FLOAT_EQ(popup->viewCG->alpha(), 1.0f);

    const std::vector<RewardViewItem*> rows = Rows(*popup);
    ASSERT_EQ(rows.size(), 6u);
    struct Expected {
        const char* amount;
        const char* name;
        const char* icon;   // the sprite's name, "" for none
    };
    // In the order of EveryCategory. The coin row shows the picture of a pack, not of a single
    // coin, and the row without a category has an amount but neither name nor picture.
    const std::vector<Expected> expected = {
        {"+1", "105 mm howitzer", "item_howitzer"}, {"+10", "105 mm shell", "item_shell"},
        {"+50", "Coin", "currency_pack_small"},      {"+3", "Star", "currency_star"},
        {"+5", "Infantryman", "item_soldier"},       {"+7", "", ""}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(rows[i], nullptr);
        EXPECT_EQ(rows[i]->txtAmountReward->text(), expected[i].amount);
        EXPECT_EQ(rows[i]->txtNameItem->text(), expected[i].name);
        Eng::Sprite* icon = rows[i]->imgIconItem->sprite();
        // A missing sprite is turned into an empty string, so the row without a picture compares
        // like the others.
        EXPECT_EQ(icon ? icon->name() : std::string(), expected[i].icon);
    }
    EXPECT_TRUE(bursts.payloads.empty()) << "the counters wait for the popup to close";

    // Closing is what runs the burst check. SetUp has already used up the change that set the
    // starting amounts, and this payload granted nothing, so no burst is due.
    popup->OnClose();
    Drain();
    Frames(10);
    EXPECT_TRUE(UI::ModalContainer::stackModal.empty());
    EXPECT_TRUE(bursts.payloads.empty()) << "a purchase payload changed no currency";
}

TEST_F(RewardFlow, ClosingAMissionRewardRunsTheBurstCheckFromTheOldAmount) {
    Heard<CheckBurstCurrencyPayLoad> bursts;
    PublishReward({{Row(Cat::Currency, kCoin, 50)}, true, false});
    Drain();
    Frames(10);
    ASSERT_NE(Popup(), nullptr);
    Popup()->OnClose();
    Drain();
    // Exactly one payload: only the coins changed since the check in SetUp, so the stars must not
    // send one of their own.
    ASSERT_EQ(bursts.payloads.size(), 1u);
    EXPECT_EQ(bursts.payloads[0].Id, IDCurrencyItem::VelkCoin);
    EXPECT_EQ(bursts.payloads[0].beforeValue, 500);
    EXPECT_EQ(bursts.payloads[0].afterValue, 550);
}

TEST_F(RewardFlow, WithoutAListenerARewardIsReportedLostAndASecondListenerIsRefused) {
    SystemReward* second = AddSystemReward("MoreRewards");
    Frame();
    EXPECT_EQ(log.CountContaining("a second SystemReward was refused"), 1);
    PublishReward({{Row(Cat::Currency, kCoin, 50)}, true, true});
    Drain();
    // If both components had listened, the coins would stand at 600.
    EXPECT_EQ(Coins(), 550) << "granted once";
    (void)second;

    // Removes the accepted listener while the refused one still exists. The refused one does not
    // take its place, so Instance is null, the next publish returns false and the balance stays at
    // 550.
    Eng::Destroy(system->gameObject());
    Frame();
    EXPECT_EQ(SystemReward::Instance(), nullptr);
    EXPECT_FALSE(PublishReward({{Row(Cat::Currency, kCoin, 50)}, true, true}));
    Drain();
    EXPECT_EQ(Coins(), 550);
    EXPECT_EQ(log.CountContaining("no SystemReward listening"), 1);
}

} // namespace
