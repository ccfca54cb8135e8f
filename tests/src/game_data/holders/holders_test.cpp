// The inventory and currency holders: loads, the quantity contract, saves, the burst check.
#include "tests/support/PersistenceFixture.h"

#include "src/core/message/MorvaPipe.h"
#include "src/game_data/holders/CurrencyItemDataHolder.h"
#include "src/game_data/holders/InventoryItemDataHolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace PersistenceTesting;
using Cat = IDCategoryInventoryItem;

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int32_t kHowitzer = EnumToInt(IDInventoryItem::Howitzer_105mm);
constexpr int32_t kShell = EnumToInt(IDInventoryItem::Bullet_105mm);
constexpr int32_t kGrenade = EnumToInt(IDInventoryItem::Grenade);
constexpr int32_t kMortar = EnumToInt(IDInventoryItem::Mortar_60mm);
constexpr int32_t kCoin = EnumToInt(IDCurrencyItem::VelkCoin);
constexpr int32_t kStar = EnumToInt(IDCurrencyItem::Star);

// The id is a plain integer and is cast here, so both enum constants and made-up numbers can be
// passed. The price and pack size are fillers that these tests do not check.
InventoryConfigDataModel Item(Cat category, int32_t id, int64_t defaultValue) {
    InventoryConfigDataModel e;
    e.idCategory = category;
    e.idItem = static_cast<IDInventoryItem>(id);
    e.iconItem = "icon";
    e.quantityPack = 1;
    e.priceOther = {Cat::Currency, IDCurrencyItem::VelkCoin, 10};
    e.defaultValue = defaultValue;
    return e;
}

CurrencyConfigData Currency(int32_t id, int64_t defaultAmout) {
    CurrencyConfigData c;
    c.CategoryId = Cat::Currency;
    c.ItemId = id;
    c.defaultAmout = defaultAmout;
    c.imgIcon = "icon";
    return c;
}

// Collects the payloads of one type published while it lives.
template <class T>
class Heard {
public:
    // The payload is recorded before the extra callback runs, so the callback can rely on it being
    // in the list. The subscription captures this, so a Heard object must stay where it was built.
    explicit Heard(std::function<void(const T&)> also = nullptr) : _also(std::move(also)) {
        _handle = MorvaMessage::MorvaPipe::Subscriber<T>(MorvaMessage::Handler<T>([this](T payload) {
            payloads.push_back(payload);
            if (_also) _also(payload);
        }));
    }
    // Unsubscribing comes before the members are destroyed; a later publish would otherwise reach
    // a handler whose payload list is gone.
    ~Heard() { _handle->Dispose(); }
    std::vector<T> payloads;

private:
    std::function<void(const T&)> _also;
    std::shared_ptr<MorvaMessage::IDisposable> _handle;
};

// The two holders are configured but not loaded, so a test can first put a file in place and then
// load it. Tests that need a clean holder per case build their own from the same catalogues.
class Holders : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        items = std::make_shared<InventoryItemDataConfig>();
        // The order matters: a first start lists the items in catalogue order, and the expected
        // texts spell that order out. The mortar starts at 0 to show that an item with no stock is
        // still listed.
        items->data = {Item(Cat::Weapon, kHowitzer, 2), Item(Cat::Bullet, kShell, 40), Item(Cat::Bullet, kGrenade, 10),
                       Item(Cat::Weapon, kMortar, 0)};
        currencies = std::make_shared<CurrencyItemDataConfig>();
        currencies->data = {Currency(kCoin, 500), Currency(kStar, 0)};
        inventory.fileName = "inventory_item_data";
        inventory.inventoryItemDataConfig = items;
        currency.fileName = "currency_item_data";
        currency.currencyItemDataConfig = currencies;
    }

    // Stores an inventory file holding these entries.
    void StoreInventory(std::vector<InventoryItemDataModel> entries) {
        // The record goes straight to the file without passing through a holder, so a test can
        // store lists that a holder would not produce itself, such as duplicates or unknown ids.
        auto record = std::make_shared<InventoryItemDataRuntime>();
        for (auto& e : entries) record->DataRuntime.push_back(std::make_shared<InventoryItemDataModel>(e));
        WriteFile("inventory_item_data.dat", LocalStorage::EncodeRecord(record));
    }
    void StoreCurrencies(std::vector<CurrencyData> entries) {
        // Entries give the amount and then the previous amount, so {Currency, kCoin, 100, 90} is
        // described as "1=100/90" after a load.
        auto record = std::make_shared<CurrencyItemDataRuntime>();
        for (auto& e : entries) record->DataRuntime.push_back(std::make_shared<CurrencyData>(e));
        WriteFile("currency_item_data.dat", LocalStorage::EncodeRecord(record));
    }
    // The inventory as stored in its file: "category:id=quantity" per entry.
    std::string StoredInventory() {
        // Reading the file again through LocalStorage keeps this check apart from the holder's
        // memory, which may already be ahead of what was saved.
        return Describe(LocalStorage::LoadData<InventoryItemDataRuntime>("inventory_item_data.dat").DataRuntime);
    }
    std::string StoredCurrencies() {
        return Describe(LocalStorage::LoadData<CurrencyItemDataRuntime>("currency_item_data.dat").DataRuntime);
    }
    // Entries keep the list's order and are parted by one space, so a text comparison also checks
    // order and duplicates: two howitzers and 40 shells read "1:1=2 3:70=40".
    static std::string Describe(const std::vector<std::shared_ptr<InventoryItemDataModel>>& list) {
        std::string text;
        for (const auto& e : list)
            text += (text.empty() ? "" : " ") + std::to_string(EnumToInt(e->CategoryId)) + ":" +
                    std::to_string(e->SubCategoryId) + "=" + std::to_string(e->Quantity);
        return text;
    }
    // The format is "id=quantity/previous". The category is left out, so 500 coins never announced
    // read "1=500/0".
    static std::string Describe(const std::vector<std::shared_ptr<CurrencyData>>& list) {
        std::string text;
        for (const auto& e : list)
            text += (text.empty() ? "" : " ") + std::to_string(e->SubCategoryId) + "=" + std::to_string(e->Quantity) +
                    "/" + std::to_string(e->previousQuantity);
        return text;
    }

    std::shared_ptr<InventoryItemDataConfig> items;
    std::shared_ptr<CurrencyItemDataConfig> currencies;
    InventoryItemDataHolder inventory;
    CurrencyItemDataHolder currency;
};

TEST_F(Holders, InventoryFirstStartTakesTheCatalogueStartingItemsAndSavesThemBeforeReportingLoaded) {
    EXPECT_FALSE(inventory.IsDoneLoad());
    // The load is started but not awaited, so the next check sees the holder between start and
    // end. Reporting loaded at this point would let callers in before the starting items are
    // stored.
    Eng::Task<void> load = inventory.LoadDataAsync();
    EXPECT_FALSE(inventory.IsDoneLoad());
    Await(std::move(load));
    EXPECT_TRUE(inventory.IsDoneLoad());
    EXPECT_EQ(Describe(inventory.Data()->DataRuntime), "1:1=2 3:70=40 3:61=10 1:50=0");
    EXPECT_EQ(StoredInventory(), "1:1=2 3:70=40 3:61=10 1:50=0");
    // This compares pointers, not contents: the list must share the catalogue's default entry, and
    // an equal copy would fail.
    EXPECT_EQ(inventory.Data()->DataRuntime[0], items->defaultData[0]) << "the holder owns the starting entries";

    // A file that reads as the default (here: data null) is rebuilt the same way.
    WriteFile("inventory_item_data.dat", Encipher("{\"data\":null,\"deviceId\":\"" + std::string(kDeviceId) + "\"}"));
    // A second holder is needed because the first already has the starting items in memory and
    // could not show that they were rebuilt from this file.
    InventoryItemDataHolder again;
    again.fileName = "inventory_item_data";
    again.inventoryItemDataConfig = items;
    Await(again.LoadDataAsync());
    EXPECT_EQ(Describe(again.Data()->DataRuntime), "1:1=2 3:70=40 3:61=10 1:50=0");
    EXPECT_EQ(StoredInventory(), "1:1=2 3:70=40 3:61=10 1:50=0");
}

// Item 999 is not in the catalogue yet survives the load, and catalogue items absent from the file
// are not added at this point. They join the list later, when they are first read or changed.
TEST_F(Holders, InventoryKeepsANonEmptySavedListAsItIsAndDoesNotRewriteIt) {
    StoreInventory({{Cat::Bullet, kShell, 7}, {Cat::Weapon, 999, 1}});
    const auto before = FileBytes("inventory_item_data.dat");
    Await(inventory.LoadDataAsync());
    Drain();
    EXPECT_EQ(Describe(inventory.Data()->DataRuntime), "3:70=7 1:999=1");
    EXPECT_EQ(FileBytes("inventory_item_data.dat"), before);
    EXPECT_TRUE(inventory.IsDoneLoad());
}

// Every case runs against a file with one howitzer entry, once through the awaited form and once
// through the immediate one. Both must give the same answer and the same list; they differ in
// whether the file is written.
TEST_F(Holders, InventoryQuantityChangesFollowTheContract) {
    struct Case {
        const char* name;
        int64_t held;      // the stored amount of the howitzer
        int32_t item;      // the item changed
        Cat category;
        int64_t change;
        int64_t answer;
        const char* after;  // the list after the change
        bool saves;        // whether the awaited form writes the file
    };
    // A change below zero answers -1 and leaves the amount alone. An absent item first joins at
    // its catalogue start, so a grenade at 10 changed by -3 gives 7, and one changed by -20 is
    // refused but stays listed at 10, which is saved. A pair unknown to the catalogue starts from
    // 0. Near the top, kMax - 1 + 5 stops at kMax.
    const std::vector<Case> cases = {
        {"held, below zero", 100, kHowitzer, Cat::Weapon, -150, -1, "1:1=100", false},
        {"held, down to zero", 100, kHowitzer, Cat::Weapon, -100, 0, "1:1=0", true},
        {"held, up", 100, kHowitzer, Cat::Weapon, 50, 150, "1:1=150", true},
        {"held, up past the largest amount", kMax - 1, kHowitzer, Cat::Weapon, 5, kMax,
         "1:1=9223372036854775807", true},
        {"held, the most negative change", 5, kHowitzer, Cat::Weapon, std::numeric_limits<int64_t>::min(), -1,
         "1:1=5", false},
        {"missing, taken from its start of 10", 100, kGrenade, Cat::Bullet, -3, 7, "1:1=100 3:61=7", true},
        {"missing, below zero: added at its start", 100, kGrenade, Cat::Bullet, -20, -1, "1:1=100 3:61=10", true},
        {"missing, added to", 100, kGrenade, Cat::Bullet, 5, 15, "1:1=100 3:61=15", true},
        {"the same id under another category is another item", 100, kHowitzer, Cat::Bullet, 4, 4,
         "1:1=100 3:1=4", true},
        {"not in the catalogue: kept under its own pair", 100, 999, Cat::Weapon, 3, 3, "1:1=100 1:999=3", true},
    };
    for (bool awaited : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (awaited ? " (awaited)" : " (immediate)"));
            // The file is rewritten for each case, so amounts changed by the case before cannot
            // carry over.
            StoreInventory({{Cat::Weapon, kHowitzer, c.held}});
            InventoryItemDataHolder holder;
            holder.fileName = "inventory_item_data";
            holder.inventoryItemDataConfig = items;
            Await(holder.LoadDataAsync());
            // Taken after the load and before the change, so any later difference in the bytes
            // comes from the change alone.
            const auto stored = FileBytes("inventory_item_data.dat");

            const int64_t answer = awaited ? Await(holder.ChangeQuantityItemPlayerDataAsync(c.category, c.item, c.change))
                                           : holder.ChangeQuantityItemPlayerData(c.category, c.item, c.change);
            Drain();
            EXPECT_EQ(answer, c.answer);
            EXPECT_EQ(Describe(holder.Data()->DataRuntime), c.after);
            // The immediate form changes memory only. Its file must stay byte for byte the same
            // even when the change succeeded.
            if (awaited && c.saves)
                EXPECT_EQ(StoredInventory(), c.after);
            else
                EXPECT_EQ(FileBytes("inventory_item_data.dat"), stored) << "nothing was saved";
        }
    }
}

// Reading is not free of effects here: asking for an item that is not listed adds it at its
// starting amount and saves the list.
TEST_F(Holders, InventoryReadsAddAMissingItemAtItsStartAndHandOutTheHoldersOwnEntry) {
    StoreInventory({{Cat::Weapon, kHowitzer, 3}});
    Await(inventory.LoadDataAsync());

    EXPECT_EQ(inventory.GetQuantityItemPlayerData(Cat::Bullet, kGrenade), 10);
    // The second read finds the entry made by the first. The stored text below would show 3:61
    // twice if each read added one.
    EXPECT_EQ(inventory.GetQuantityItemPlayerData(Cat::Bullet, kGrenade), 10) << "added once";
    Drain();
    EXPECT_EQ(StoredInventory(), "1:1=3 3:61=10");

    // This pointer is kept while the list grows, to check later that it still refers to the
    // holder's entry.
    std::shared_ptr<InventoryItemDataModel> howitzer = inventory.GetItemData(Cat::Weapon, kHowitzer);
    auto mortar = inventory.GetItemData(Cat::Weapon, kMortar);
    ASSERT_TRUE(mortar);
    EXPECT_EQ(mortar->Quantity, 0);
    Drain();
    EXPECT_EQ(StoredInventory(), "1:1=3 3:61=10 1:50=0");

    // The entry handed out stays the holder's own as the list grows and amounts change.
    for (int i = 0; i < 50; ++i) inventory.ChangeQuantityItemPlayerData(Cat::Weapon, 2000 + i, 1);
    // The 50 new entries make the vector move its elements, but the entries are held by shared_ptr
    // and stay in place. So 3 + 4 shows as 7 through the pointer taken earlier.
    EXPECT_EQ(Await(inventory.ChangeQuantityItemPlayerDataAsync(Cat::Weapon, kHowitzer, 4)), 7);
    EXPECT_EQ(howitzer->Quantity, 7);
    // It works the other way too: a write through the pointer changes the holder's amount
    // directly, without a save.
    howitzer->Quantity = 11;
    EXPECT_EQ(inventory.GetQuantityItemPlayerData(Cat::Weapon, kHowitzer), 11);
}

TEST_F(Holders, OverlappingInventorySavesLeaveTheFileWithTheLastState) {
    StoreInventory({{Cat::Weapon, kHowitzer, 100}});
    Await(inventory.LoadDataAsync());
    // Several callers change and save in the same frame, none waiting for the others.
    std::vector<Eng::Task<int64_t>> changes;
    // Memory changes as each call is made, before any save ends, so the answers run 101, 103, 106
    // and so on to 121. The shells join at 40 and become 45.
    for (int i = 1; i <= 6; ++i) changes.push_back(inventory.ChangeQuantityItemPlayerDataAsync(Cat::Weapon, kHowitzer, i));
    changes.push_back(inventory.ChangeQuantityItemPlayerDataAsync(Cat::Bullet, kShell, 5));
    std::vector<int64_t> answers;
    // Awaiting in call order gives each caller the amount right after its own change, not the
    // final one.
    for (auto& t : changes) answers.push_back(Await(std::move(t)));
    EXPECT_EQ(answers, (std::vector<int64_t>{101, 103, 106, 110, 115, 121, 45}));
    // The saves overlap, and an older one finishing last would leave less than 121 howitzers or no
    // shells in the file.
    EXPECT_EQ(StoredInventory(), "1:1=121 3:70=45");
}

TEST_F(Holders, AFailedSaveIsLoggedAndTheChangeStillCompletesWithTheNewAmount) {
    StoreInventory({{Cat::Weapon, kHowitzer, 5}});
    StoreCurrencies({{Cat::Currency, kCoin, 100, 100}});
    Await(inventory.LoadDataAsync());
    Await(currency.LoadDataAsync());
    Heard<ChangeCurrencyPayLoad> changes;

    // Neither file can be replaced while a folder sits where its temporary file goes.
    std::filesystem::create_directory(_data / "inventory_item_data.dat.tmp");
    // A directory at the temporary path makes the write fail in a repeatable way and leaves the
    // real file untouched.
    std::filesystem::create_directory(_data / "currency_item_data.dat.tmp");
    EXPECT_EQ(Await(inventory.ChangeQuantityItemPlayerDataAsync(Cat::Weapon, kHowitzer, 2)), 7);
    // The answer is the new amount, 100 - 30 = 70, although the save failed: memory is not rolled
    // back, and callers do not learn of the failure from the result.
    EXPECT_EQ(Await(currency.ChangeQuantityItemPlayerDataAsync(Cat::Currency, kCoin, -30)), 70);
    EXPECT_EQ(log.CountContaining("[InventoryItemDataHolder] saving inventory_item_data.dat failed"), 1);
    EXPECT_EQ(log.CountContaining("[CurrencyItemDataHolder] saving currency_item_data.dat failed"), 1);
    EXPECT_EQ(inventory.GetQuantityItemPlayerData(Cat::Weapon, kHowitzer), 7);
    // The change is still announced after a failed save, since listeners follow the amount in
    // memory.
    ASSERT_EQ(changes.payloads.size(), 1u);
    EXPECT_EQ(changes.payloads[0].afterValue, 70);
    EXPECT_EQ(StoredInventory(), "1:1=5");

    // The next save that gets through carries every change made meanwhile.
    std::filesystem::remove(_data / "inventory_item_data.dat.tmp");
    std::filesystem::remove(_data / "currency_item_data.dat.tmp");
    EXPECT_EQ(Await(inventory.ChangeQuantityItemPlayerDataAsync(Cat::Bullet, kShell, 1)), 41);
    EXPECT_EQ(Await(currency.ChangeQuantityItemPlayerDataAsync(Cat::Currency, kCoin, 1)), 71);
    // The howitzers' 7 comes from the change whose save failed. A save writes the whole list, so
    // the shell's save carries it along.
    EXPECT_EQ(StoredInventory(), "1:1=7 3:70=41");
    // The previous amount is 70, from the change that was not saved. The stars were not in the
    // stored file; the load added them at 0.
    EXPECT_EQ(StoredCurrencies(), "1=71/70 2=0/0");
}

// A first start leaves the previous amount at 0, so the 500 starting coins count as a change not
// yet announced.
TEST_F(Holders, CurrencyFirstStartSavesTheStartingAmountsAndTheFirstBurstAnnouncesThem) {
    Eng::Task<void> load = currency.LoadDataAsync();
    EXPECT_FALSE(currency.IsDoneLoad());
    Await(std::move(load));
    EXPECT_TRUE(currency.IsDoneLoad());
    EXPECT_EQ(Describe(currency.Data()->DataRuntime), "1=500/0 2=0/0");
    EXPECT_EQ(StoredCurrencies(), "1=500/0 2=0/0");

    Heard<CheckBurstCurrencyPayLoad> bursts;
    currency.CheckBurstCurrency();
    // Only the coins are announced: the stars have 0 in both fields, and equal amounts mean there
    // is nothing to show.
    ASSERT_EQ(bursts.payloads.size(), 1u);
    EXPECT_EQ(bursts.payloads[0].Id, IDCurrencyItem::VelkCoin);
    EXPECT_EQ(bursts.payloads[0].beforeValue, 0);
    EXPECT_EQ(bursts.payloads[0].afterValue, 500);
    Drain();
    // The burst sets the previous amount to the current one and saves that, so a restart does not
    // announce the same coins again.
    EXPECT_EQ(StoredCurrencies(), "1=500/500 2=0/0");
}

// The list is rebuilt from the catalogue, unlike the inventory's. Id 9 is dropped as unknown, the
// first star entry wins over the duplicate with 99, and the absent coins come in at 0, not at the
// first-start 500.
TEST_F(Holders, CurrencyLoadRebuildsAStoredListInCatalogueOrderWithoutSaving) {
    StoreCurrencies({{Cat::Currency, 9, 77, 1}, {Cat::Currency, kStar, 30, 20}, {Cat::Currency, kStar, 99, 99}});
    const auto before = FileBytes("currency_item_data.dat");
    Await(currency.LoadDataAsync());
    Drain();
    EXPECT_EQ(Describe(currency.Data()->DataRuntime), "1=0/0 2=30/20") << "coins missing, stars kept, extras dropped";
    EXPECT_EQ(FileBytes("currency_item_data.dat"), before);
    EXPECT_TRUE(currency.IsDoneLoad());
}

TEST_F(Holders, CurrencyChangesAnswerMinusOneWithNothingChangedSavedOrPublished) {
    struct Case {
        const char* name;
        Cat category;
        int32_t id;
        int64_t change;
        int64_t answer;
        const char* after;
    };
    // A successful change moves the old amount into the previous one: 100 coins less 100 leaves
    // 0/100, and the 90 is gone. The star case adds kMax to 4 and stops at kMax. A refusal leaves
    // both numbers as they were.
    const std::vector<Case> cases = {
        {"below zero", Cat::Currency, kCoin, -150, -1, "1=100/90 2=4/4"},
        {"down to zero", Cat::Currency, kCoin, -100, 0, "1=0/100 2=4/4"},
        {"a currency that is not held", Cat::Currency, 9, 5, -1, "1=100/90 2=4/4"},
        {"the coin id under another category", Cat::Weapon, kCoin, 5, -1, "1=100/90 2=4/4"},
        {"past the largest amount", Cat::Currency, kStar, kMax, kMax, "1=100/90 2=9223372036854775807/4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreCurrencies({{Cat::Currency, kCoin, 100, 90}, {Cat::Currency, kStar, 4, 4}});
        CurrencyItemDataHolder holder;
        holder.fileName = "currency_item_data";
        holder.currencyItemDataConfig = currencies;
        Await(holder.LoadDataAsync());
        const auto stored = FileBytes("currency_item_data.dat");
        // Subscribed inside the loop and released at the end of each pass, so the count starts
        // from zero for every case.
        Heard<ChangeCurrencyPayLoad> changes;

        EXPECT_EQ(Await(holder.ChangeQuantityItemPlayerDataAsync(c.category, c.id, c.change)), c.answer);
        Drain();
        EXPECT_EQ(Describe(holder.Data()->DataRuntime), c.after);
        if (c.answer < 0) {
            EXPECT_TRUE(changes.payloads.empty());
            EXPECT_EQ(FileBytes("currency_item_data.dat"), stored);
        } else {
            // The size must be asserted, since the lines below index the first payload.
            ASSERT_EQ(changes.payloads.size(), 1u);
            EXPECT_EQ(changes.payloads[0].Id, static_cast<IDCurrencyItem>(c.id));
            EXPECT_EQ(changes.payloads[0].afterValue, c.answer);
            EXPECT_EQ(StoredCurrencies(), c.after);
        }
    }
    CurrencyItemDataHolder holder;
    holder.fileName = "currency_item_data";
    holder.currencyItemDataConfig = currencies;
    Await(holder.LoadDataAsync());
    // Reads of an unknown currency answer 0 or null and leave the list at its two catalogue
    // entries, where the inventory holder would add one.
    EXPECT_EQ(holder.GetQuantityItemPlayerData(Cat::Currency, 9), 0);
    EXPECT_EQ(holder.GetItemData(Cat::Currency, 9), nullptr);
    EXPECT_EQ(holder.Data()->DataRuntime.size(), 2u) << "reads add nothing";
}

// Two changes take the coins from 100 to 150 to 170. Only the last step is remembered, so the
// burst reports 150 to 170 and not 100 to 170.
TEST_F(Holders, PreviousQuantityKeepsTheAmountBeforeTheLastChangeUntilTheBurstAlignsIt) {
    StoreCurrencies({{Cat::Currency, kCoin, 100, 100}, {Cat::Currency, kStar, 3, 3}});
    Await(currency.LoadDataAsync());
    EXPECT_EQ(Await(currency.ChangeQuantityItemPlayerDataAsync(Cat::Currency, kCoin, 50)), 150);
    EXPECT_EQ(Await(currency.ChangeQuantityItemPlayerDataAsync(Cat::Currency, kCoin, 20)), 170);
    EXPECT_EQ(Describe(currency.Data()->DataRuntime), "1=170/150 2=3/3");

    std::vector<std::string> seenInHandler;
    // The handler reads the holder while the burst is being published. It must already find
    // 170/170, so the alignment has to come before the publishing.
    Heard<CheckBurstCurrencyPayLoad> bursts([&](const CheckBurstCurrencyPayLoad&) {
        seenInHandler.push_back(Describe(currency.Data()->DataRuntime));
    });
    currency.CheckBurstCurrency();
    ASSERT_EQ(bursts.payloads.size(), 1u);
    EXPECT_EQ(bursts.payloads[0].Id, IDCurrencyItem::VelkCoin);
    EXPECT_EQ(bursts.payloads[0].beforeValue, 150);
    EXPECT_EQ(bursts.payloads[0].afterValue, 170);
    EXPECT_EQ(seenInHandler, std::vector<std::string>{"1=170/170 2=3/3"}) << "handlers see the aligned entry";
    Drain();
    EXPECT_EQ(StoredCurrencies(), "1=170/170 2=3/3");

    const auto stored = FileBytes("currency_item_data.dat");
    // With both amounts equal, a second check has nothing to announce and must not touch the file
    // either.
    currency.CheckBurstCurrency();
    Drain();
    EXPECT_EQ(bursts.payloads.size(), 1u) << "nothing changed since";
    EXPECT_EQ(FileBytes("currency_item_data.dat"), stored) << "and nothing was saved";
}

TEST_F(Holders, ChangeCurrencyPayLoadFollowsTheCompletedSave) {
    StoreCurrencies({{Cat::Currency, kCoin, 100, 100}});
    Await(currency.LoadDataAsync());
    std::mutex mutex;
    std::vector<std::function<void()>> held;
    // Completions of file work are collected here instead of being run, which holds the save open
    // between its write and its report. The lock covers the list in case the dispatcher is called
    // on another thread.
    Eng::Files::SetDispatcher([&](std::function<void()> fn) {
        std::lock_guard lock(mutex);
        held.push_back(std::move(fn));
    });
    Heard<ChangeCurrencyPayLoad> changes;
    Eng::Task<int64_t> change = currency.ChangeQuantityItemPlayerDataAsync(Cat::Currency, kCoin, -40);
    EXPECT_EQ(currency.GetQuantityItemPlayerData(Cat::Currency, kCoin), 60) << "memory changes at once";
    // After the flush the file work is finished, so only the held completion keeps the change
    // pending. A payload here would mean it was published too early.
    Eng::Files::Flush();
    EXPECT_TRUE(changes.payloads.empty()) << "the save has not completed yet";
    EXPECT_FALSE(change.IsCompleted());
    std::vector<std::function<void()>> completions;
    {
        std::lock_guard lock(mutex);
        completions.swap(held);
    }
    // The dispatcher captures local variables by reference and must be removed before they go out
    // of scope. Removing it before the completions run also keeps new ones from being collected
    // again.
    Eng::Files::SetDispatcher(nullptr);
    // The completions run outside the lock, on a list swapped out beforehand. Resuming the change
    // may start more work, and that must not wait on a lock held here.
    for (auto& fn : completions) fn();
    ASSERT_EQ(changes.payloads.size(), 1u);
    EXPECT_EQ(changes.payloads[0].beforeValue, 100);
    EXPECT_EQ(changes.payloads[0].afterValue, 60);
    // The result is read directly, so the task must be complete first; running the completions has
    // to finish it without a further wait.
    ASSERT_TRUE(change.IsCompleted());
    EXPECT_EQ(change.GetResult(), 60);
}

} // namespace
