// Buying item packs for coins: pay, deliver, announce, in that order, on the real holders.
#include "tests/support/EconomyFixture.h"

#include "src/game_data/economy/GamePurchaseProcessor.h"
#include "src/game_data/economy/ListRewardDataPayload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace EconomyTesting;

namespace {

// Runs purchases through the fixture's processor and records in one shared list, events, the order
// in which payment, announcement and callbacks happen. Buy only starts a purchase; a test has to
// call Drain before it reads the list, the balances or the record. Listeners are set up before Buy
// so that they miss nothing. Where saving matters, a second holder loads the file again, which
// shows what reached the disk and not just what is in memory.
class Purchase : public EconomyTest {
protected:
    GamePurchaseProcessor& Processor() { return *root->gamePurchaseProcessor; }
    // Starts a purchase the way the screens do and records what it reports.
    void Buy(Cat category, IDInventoryItem id, int32_t packs) {
        Processor().BuyItemAsync(
            category, id, packs,
            [this](std::shared_ptr<InventoryItemDataModel> record) {
                events.push_back("success");
                successRecord = record;
                // The quantity is copied at the moment of the callback because the record is
                // shared with the holder and can change later. A null record gives -1, which no
                // real quantity matches.
                successQuantity = record ? record->Quantity : -1;
            },
            [this] { events.push_back("error"); });
    }
    std::vector<std::string> events;
    std::shared_ptr<InventoryItemDataModel> successRecord;
    int64_t successQuantity = -1;
};

TEST_F(Purchase, PaysThenDeliversThenAnnouncesThenReportsTheRecord) {
    // Both listeners write into the same list as the callbacks, so one comparison covers the whole
    // sequence.
    Heard<ChangeCurrencyPayLoad> paid([this](const ChangeCurrencyPayLoad&) { events.push_back("paid"); });
    Heard<ListRewardDataPayload> announced([this](const ListRewardDataPayload&) {
        events.push_back("announced");
        // Checked inside the listener because the quantity at the end of the test could not tell
        // whether delivery came before or after the announcement.
        EXPECT_EQ(Owned(Cat::Bullet, kShell), 70) << "delivered before the announcement";
    });
    Buy(Cat::Bullet, kShell, 3);
    Drain();

    EXPECT_EQ(events, (std::vector<std::string>{"paid", "announced", "success"}));
    // A pack of shells costs 25 coins and holds ten, so three packs take 75 coins and add 30
    // shells.
    EXPECT_EQ(Coins(), 500 - 75);
    EXPECT_EQ(Owned(Cat::Bullet, kShell), 40 + 30);
    ASSERT_EQ(announced.payloads.size(), 1u);
    const ListRewardDataPayload& p = announced.payloads[0];
    EXPECT_FALSE(p.IsRewardSource) << "already delivered: the reward flow must not add it again";
    EXPECT_FALSE(p.IsSilentReward);
    ASSERT_EQ(p.Rewards.size(), 1u);
    EXPECT_EQ(p.Rewards[0].CategoryId, Cat::Bullet);
    EXPECT_EQ(p.Rewards[0].SubCategoryId, EnumToInt(kShell));
    EXPECT_EQ(p.Rewards[0].Quantity, 30) << "the quantity received, not the total";
    EXPECT_EQ(successQuantity, 70);
    // Compares pointers, not contents: an equal copy would fail.
    EXPECT_EQ(successRecord, Inventory().GetItemData(Cat::Bullet, EnumToInt(kShell))) << "the holder's own record";

    // Both files hold the purchase.
    CurrencyItemDataHolder reread;
    // Uses the same file name as the live holder but loads from disk, so 425 here means the
    // payment was saved.
    reread.fileName = GameDataScopes::kCurrencyItemDataFile;
    reread.currencyItemDataConfig = currencies;
    Await(reread.LoadDataAsync());
    EXPECT_EQ(reread.GetQuantityItemPlayerData(Cat::Currency, kCoin), 425);
}

struct Refusal {
    const char* name;
    Cat category;
    IDInventoryItem id;
    int32_t packs;
    int64_t spendFirst;   // coins spent before the purchase
};

// Purchase already brings the gtest fixture base, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PurchaseRefused : public Purchase, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PurchaseRefused, RunsTheErrorCallbackAndChangesNothing) {
    const Refusal& r = GetParam();
    if (r.spendFirst) {
        // For the case with too few coins, 500 - 430 leaves 70, five short of the 75 that three
        // packs cost.
        ASSERT_GE(Await(Currency().ChangeQuantityItemPlayerDataAsync(Cat::Currency, kCoin, -r.spendFirst)), 0);
    }
    // Finishes the preparing spend before the amounts are noted, so that any later difference
    // comes from the purchase.
    Drain();
    const int64_t coins = Coins();
    const int64_t shells = Owned(Cat::Bullet, kShell);
    const int64_t howitzers = Owned(Cat::Weapon, kHowitzer);
    Heard<ListRewardDataPayload> announced;

    Buy(r.category, r.id, r.packs);
    Drain();

    // Comparing the whole list also rules out a success report or a second error.
    EXPECT_EQ(events, std::vector<std::string>{"error"});
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Owned(Cat::Bullet, kShell), shells);
    EXPECT_EQ(Owned(Cat::Weapon, kHowitzer), howitzers);
    EXPECT_TRUE(announced.payloads.empty());
}

// A howitzer costs 300, so -2 packs would come to -600 and subtracting that would add coins. Two
// billion packs cost 600000000000, which cut to a signed 32-bit value would be -1295421440, again
// a gain; the price has to be worked out in 64 bits before it is compared with the balance.
INSTANTIATE_TEST_SUITE_P(
    Cases, PurchaseRefused,
    ::testing::Values(Refusal{"TooFewCoins", Cat::Bullet, kShell, 3, 430},
                      Refusal{"ItemNotInTheCatalogue", Cat::Weapon, IDInventoryItem::Mortar_60mm, 1, 0},
                      Refusal{"NoPacks", Cat::Bullet, kShell, 0, 0},
                      Refusal{"NegativePacksWouldPayThePlayer", Cat::Weapon, kHowitzer, -2, 0},
                      Refusal{"PriceBeyond32BitsDoesNotWrapIntoAGain", Cat::Weapon, kHowitzer, 2'000'000'000, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Purchase, TwoPurchasesStartedTogetherBothPayAndDeliverAndTheFilesEndWithBoth) {
    Heard<ListRewardDataPayload> announced;
    // Both purchases start before anything is drained, so the second can begin while the first is
    // still unfinished. Together they cost 75 + 200 = 275, which the 500 coins cover.
    Buy(Cat::Bullet, kShell, 3);
    Buy(Cat::Soldier, kSoldier, 2);
    Drain();

    EXPECT_EQ(events, (std::vector<std::string>{"success", "success"}));
    EXPECT_EQ(Coins(), 500 - 75 - 200);
    EXPECT_EQ(Owned(Cat::Bullet, kShell), 70);
    EXPECT_EQ(Owned(Cat::Soldier, kSoldier), 5 + 10);
    EXPECT_EQ(announced.payloads.size(), 2u);

    // Whichever save ends last must contain both purchases; a file written from an older state
    // would lack one of them.
    InventoryItemDataHolder inventory;
    inventory.fileName = GameDataScopes::kInventoryItemDataFile;
    inventory.inventoryItemDataConfig = items;
    Await(inventory.LoadDataAsync());
    EXPECT_EQ(inventory.GetQuantityItemPlayerData(Cat::Bullet, EnumToInt(kShell)), 70);
    EXPECT_EQ(inventory.GetQuantityItemPlayerData(Cat::Soldier, EnumToInt(kSoldier)), 15);
    CurrencyItemDataHolder currency;
    currency.fileName = GameDataScopes::kCurrencyItemDataFile;
    currency.currencyItemDataConfig = currencies;
    Await(currency.LoadDataAsync());
    EXPECT_EQ(currency.GetQuantityItemPlayerData(Cat::Currency, kCoin), 225);
}

TEST_F(Purchase, AFailedCurrencySaveStillDeliversWhatWasPaidForAndTheNextSaveRewritesTheFile) {
    // A directory under the temporary file's name keeps the save from opening that file, while the
    // balance in memory still drops by 300.
    std::filesystem::create_directory(_data / "currency_item_data.dat.tmp");   // the save cannot write
    Buy(Cat::Weapon, kHowitzer, 1);
    Drain();
    EXPECT_EQ(events, std::vector<std::string>{"success"});
    EXPECT_EQ(Coins(), 200);
    EXPECT_EQ(Owned(Cat::Weapon, kHowitzer), 3);
    EXPECT_GE(log.Count(Eng::LogType::Error), 1) << "the failed save is logged";

    // With the directory gone, the next save can write again. It stores the current balance, 200 -
    // 25 = 175, so the payment that was not saved earlier reaches the file too.
    std::filesystem::remove(_data / "currency_item_data.dat.tmp");
    Buy(Cat::Bullet, kShell, 1);
    Drain();
    CurrencyItemDataHolder currency;
    currency.fileName = GameDataScopes::kCurrencyItemDataFile;
    currency.currencyItemDataConfig = currencies;
    Await(currency.LoadDataAsync());
    EXPECT_EQ(currency.GetQuantityItemPlayerData(Cat::Currency, kCoin), 175) << "both payments";
}

} // namespace
