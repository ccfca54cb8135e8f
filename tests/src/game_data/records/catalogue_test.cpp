// The catalogues: the shipped content, load errors, look-ups, and the battle entry check.
#include "tests/support/PersistenceFixture.h"

#include "src/game_data/holders/CurrencyItemDataHolder.h"
#include "src/game_data/holders/InventoryItemDataHolder.h"
#include "src/game_data/records/CatalogueLoader.h"

#include "engine/platform/Json.h"
#include "engine/tasks/MainThread.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <vector>

using namespace PersistenceTesting;
using Cat = IDCategoryInventoryItem;
namespace fs = std::filesystem;

namespace {

// Checks the game's content catalogues from loading to use. The shipped content is loaded and
// examined, copies of it are damaged one fault at a time to pin the loader's error lines, and
// look-ups are tried with ids that match nothing. The battle entry tests build a small catalogue
// and a saved inventory by hand, load the inventory holder from them, and follow the quantities
// through the requirement rows, the take and the file on disk.
constexpr int32_t kHowitzer = EnumToInt(IDInventoryItem::Howitzer_105mm);
constexpr int32_t kShell = EnumToInt(IDInventoryItem::Bullet_105mm);
constexpr int32_t kGrenade = EnumToInt(IDInventoryItem::Grenade);
constexpr int32_t kMortar = EnumToInt(IDInventoryItem::Mortar_60mm);

class Catalogues : public PersistenceTest {
protected:
    // The configs go in before the loads, because loading the inventory adds catalogue items that
    // the saved record lacks, at their start values. The test that calls this writes no record
    // first, so its entry checks run on start quantities.
    void MakeHolders(const GameCatalogues& c) {
        inventory.fileName = "inventory_item_data";
        inventory.inventoryItemDataConfig = c.inventoryItemDataConfig;
        currency.fileName = "currency_item_data";
        currency.currencyItemDataConfig = c.currencyItemDataConfig;
        Await(inventory.LoadDataAsync());
        Await(currency.LoadDataAsync());
    }
    InventoryItemDataHolder inventory;
    CurrencyItemDataHolder currency;
};

TEST_F(Catalogues, TheShippedContentListsTheCampaignInOrderAndOnlyTheFirstBattleNeedsNothingBought) {
    const GameCatalogues c = LoadGameCatalogues();
    const auto& battles = *c.mapBattleDataConfig;
    ASSERT_EQ(battles.Data().size(), 11u);
    for (size_t i = 0; i < battles.Data().size(); ++i) {
        const auto& b = battles.Data()[i];
        // Position and id are tied: entry i holds battle i + 1, so index 3 is battle 4. The loader
        // applies the same rule to defaultData.
        EXPECT_EQ(EnumToInt(b.idBattle), static_cast<int32_t>(i + 1));
        EXPECT_EQ(EnumName(b.gameScene), std::string(EnumName(b.idBattle)) + "Battle");
        EXPECT_EQ(battles.DefaultData()[i].configPlayStatus, i == 0 ? MapBattlePlayStatus::Unlocked : MapBattlePlayStatus::Locked);
        // One best time serves the whole campaign, so it has to stay below the shortest battle
        // limit; the loop compares it with each.
        EXPECT_GT(c.metricData.bestTimePerBattle, 0.0f);
        EXPECT_LT(c.metricData.bestTimePerBattle, static_cast<float>(b.maxTimeBattle));
    }
    // A pack's rangeMax is exclusive, so max - 1 is the largest amount that an int64 bound can
    // still cover. Finding the huge pack here shows that the last range leaves no large amount
    // without a picture.
    EXPECT_EQ(c.currencyPackConfig->GetDataPackConfig(std::numeric_limits<int64_t>::max() - 1).sprite, "currency_pack_huge");

    MakeHolders(c);
    std::vector<MapBattleOwnedPerRequireItemData> rows;
    EXPECT_TRUE(battles.IsAcceptToBattle(inventory, IDMapBattle::Sarvo, rows)) << "the first battle needs nothing bought";
    for (const auto& b : battles.Data()) {
        // The start quantities must miss at least one requirement of each later battle. Reusing
        // rows is fine, since a call replaces its contents.
        if (b.idBattle != IDMapBattle::Sarvo) {
            EXPECT_FALSE(battles.IsAcceptToBattle(inventory, b.idBattle, rows)) << EnumName(b.idBattle) << " needs purchases";
        }
    }
}

// A copy of the shipped content that a test may damage.
class CatalogueFiles : public PersistenceTest {
public:
    // The base set-up runs first because the copy goes under _root. fs::copy without options
    // creates the target directory and copies the files directly inside the source, not its
    // subdirectories.
    void SetUp() override {
        PersistenceTest::SetUp();
        content = _root / "content";
        fs::copy(DefaultContentDataDirectory(), content);
    }
    // The parse result is dereferenced unchecked, so the named file must hold valid JSON at this
    // point.
    Eng::Json Read(const char* name) {
        auto read = Eng::Files::ReadAllBytes(Eng::AbsolutePath(content / name));
        return *Eng::ParseJson(Text(read.bytes));
    }
    // Replaces the whole file with raw text, which is how a case gets content that does not parse.
    // A failed ASSERT leaves only this helper, and the calling test carries on.
    void Write(const char* name, const std::string& text) {
        ASSERT_TRUE(Eng::Files::WriteAllBytes(Eng::AbsolutePath(content / name), Bytes(text)).ok);
    }
    // Parses, changes and writes back, so the result is still well-formed JSON and the loader gets
    // past parsing to its checks of members and values.
    void Edit(const char* name, const std::function<void(Eng::Json&)>& edit) {
        Eng::Json json = Read(name);
        edit(json);
        Write(name, json.dump(2));
    }
    // Turns the outcome of a load into text: the message of a CatalogueLoadError, or "<loaded>" on
    // success. Another type of exception passes through and fails the test.
    std::string LoadError() {
        try {
            LoadGameCatalogues(content);
        } catch (const CatalogueLoadError& e) {
            return e.what();
        }
        return "<loaded>";
    }
    // Whether the error has a line about `file` (named by its path) that contains `fragment`.
    bool HasLine(const std::string& error, const char* file, const std::string& fragment) {
        // This mirrors the loader's line format: two spaces, the full path, a colon and a space. A
        // change to that format makes every look-up here fail.
        const std::string prefix = "  " + (content / file).string() + ": ";
        size_t start = 0;
        while (start < error.size()) {
            size_t end = error.find('\n', start);
            // The last line may have no newline; it then ends at the end of the text, and start =
            // end + 1 stops the loop.
            if (end == std::string::npos) end = error.size();
            const std::string line = error.substr(start, end - start);
            // Both parts must be on one line, so a fragment reported for another file does not
            // count.
            if (line.starts_with(prefix) && line.find(fragment) != std::string::npos) return true;
            start = end + 1;
        }
        return false;
    }
    fs::path content;
};

TEST_F(CatalogueFiles, AMissingOrMalformedFileIsAnErrorNamingTheFileAndTheFault) {
    // The untouched copy must load, or an error in a later case could come from the copy and not
    // from the damage. ASSERT stops the test here, before the cases run.
    ASSERT_EQ(LoadError(), "<loaded>");
    struct Case {
        const char* name;
        const char* file;
        // Takes the fixture as an argument, so the lambdas in the table need no capture to reach
        // Write, Edit and content.
        std::function<void(CatalogueFiles&)> damage;
        std::vector<std::string> expected;  // fragments of the line about the file
    };
    const std::vector<Case> cases = {
        {"missing", "flags.json", [](CatalogueFiles& t) { fs::remove(t.content / "flags.json"); }, {"the file is missing"}},
        {"not JSON", "inventory_items.json", [](CatalogueFiles& t) { t.Write("inventory_items.json", "{\"data\": ["); },
         {"not valid JSON"}},
        {"not an object", "enemy_inventory.json", [](CatalogueFiles& t) { t.Write("enemy_inventory.json", "[]"); },
         {"expected a JSON object"}},
        {"wrong type", "currencies.json",
         [](CatalogueFiles& t) { t.Edit("currencies.json", [](Eng::Json& j) { j["data"][0]["defaultAmout"] = "300"; }); },
         {"data[0].defaultAmout", "expected integer"}},
        {"misspelt member", "map_battles.json",
         [](CatalogueFiles& t) {
             // The value is copied to the misspelt name before the right one is erased. One slip
             // thus gives two faults in the same file, an unknown member and a missing one, and
             // both must be reported.
             t.Edit("map_battles.json", [](Eng::Json& j) {
                 auto& b = j["data"][2];
                 b["maxTimeBatle"] = b["maxTimeBattle"];
                 b.erase("maxTimeBattle");
             });
         },
         {"data[2].maxTimeBatle: unknown member", "data[2]: member \"maxTimeBattle\" is missing"}},
        {"battles out of campaign order", "map_battles.json",
         [](CatalogueFiles& t) {
             // After the swap index 3 holds battle 5, while its position calls for 3 + 1 = 4. Both
             // entries are valid in themselves; only their order is wrong.
             t.Edit("map_battles.json", [](Eng::Json& j) { std::swap(j["defaultData"][3], j["defaultData"][4]); });
         },
         {"defaultData[3].idBattle: 5 (Brasko) where the campaign has 4 (Fennet)"}},
        {"price in an item category", "inventory_items.json",
         [](CatalogueFiles& t) {
             t.Edit("inventory_items.json", [](Eng::Json& j) { j["data"][1]["priceOther"]["idCategory"] = 1; });
         },
         {"data[1].priceOther.idCategory: prices are in category Currency"}},
        {"an item left out", "inventory_items.json",
         [](CatalogueFiles& t) { t.Edit("inventory_items.json", [](Eng::Json& j) { j["data"].erase(4); }); },
         {"AntiTankGun_Bazoka) is not listed"}},
        {"a required item the catalogue lacks", "map_battles.json",
         [](CatalogueFiles& t) {
             // Id 14 is well typed but is not listed in the item catalogue, so this fault shows
             // only when the two files are compared.
             t.Edit("map_battles.json",
                    [](Eng::Json& j) { j["mapInventoryData"][0]["requireItemData"][0]["idInventoryItem"] = 14; });
         },
         {"mapInventoryData[0].requireItemData[0]", "not an item of the catalogue"}},
        {"packs not ascending", "currency_packs.json",
         [](CatalogueFiles& t) { t.Edit("currency_packs.json", [](Eng::Json& j) { j["dataConfig"][1]["rangeMax"] = 50; }); },
         {"dataConfig[1].rangeMax: 50 does not ascend"}},
        {"no reward ratio", "metric_calculator.json",
         [](CatalogueFiles& t) {
             // Zero is still a number, so this reaches the check of the range and not the check of
             // the type.
             t.Edit("metric_calculator.json", [](Eng::Json& j) { j["metricData"]["ratioCoinPerBattle"] = 0; });
         },
         {"metricData.ratioCoinPerBattle: must be a positive number"}},
    };
    // Taken after the load above succeeded, so each case starts from content known to load.
    const fs::path pristine = _root / "pristine";
    fs::copy(content, pristine);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old directory has to go first: fs::copy without options reports an error for a file
        // that already exists, and leftovers would mix one case's damage into the next.
        fs::remove_all(content);
        fs::copy(pristine, content);
        c.damage(*this);
        const std::string error = LoadError();
        for (const auto& fragment : c.expected) EXPECT_TRUE(HasLine(error, c.file, fragment)) << fragment << "\n" << error;
    }
    // Every broken file is named at once.
    fs::remove(content / "flags.json");
    // Empty text is not valid JSON. The directory also still holds the last case's edit of
    // metric_calculator.json, so the message covers more than the two files looked for below.
    Write("currency_packs.json", "");
    const std::string error = LoadError();
    EXPECT_TRUE(HasLine(error, "flags.json", "the file is missing")) << error;
    EXPECT_TRUE(HasLine(error, "currency_packs.json", "not valid JSON")) << error;
}

TEST_F(Catalogues, LookUpsAnswerAMissWithAnEmptyRecordOrNoPicture) {
    const GameCatalogues c = LoadGameCatalogues();
    // An id the catalogue does not list, cast so that it can be passed to the look-ups as an enum
    // value.
    const auto unknownItem = static_cast<IDInventoryItem>(14);
    const auto miss = c.inventoryItemDataConfig->GetItem(Cat::Weapon, unknownItem);
    EXPECT_EQ(miss.idItem, IDInventoryItem::None);
    EXPECT_EQ(miss.quantityPack, 0);
    EXPECT_EQ(miss.defaultValue, 0);
    EXPECT_EQ(miss.priceOther.amount, 0);
    EXPECT_EQ(c.inventoryItemDataConfig->GetItem(Cat::Bullet, IDInventoryItem::Howitzer_105mm).idItem, IDInventoryItem::None)
        << "the category must match too";
    EXPECT_EQ(c.currencyItemDataConfig->GetData(Cat::Weapon, IDCurrencyItem::VelkCoin).CategoryId, Cat::None);
    EXPECT_EQ(c.mapBattleDataConfig->GetDataModel(IDMapBattle::None).maxTimeBattle, 0);
    // The campaign has 11 battles, so 12 is the first id past its end.
    EXPECT_TRUE(c.mapBattleDataConfig->GetRequireBattleItem(static_cast<IDMapBattle>(12)).requireItemData.empty());
    EXPECT_EQ(c.enemyInventoryDataConfig->GetCost(IDEnemyInventoryItem::None), 0);
    EXPECT_EQ(c.battleReportSpriteConfig->GetSpriteAlly(unknownItem), "");
    EXPECT_EQ(c.battleReportSpriteConfig->GetSpriteEnemy(static_cast<IDEnemyInventoryItem>(2)), "");
    EXPECT_EQ(c.flagHoldConfig->GetFlagSprite(static_cast<CountryBattle>(0)), "");
    // A hit beside the misses, so a look-up that returned an empty name for everything would not
    // pass.
    EXPECT_FALSE(c.flagHoldConfig->GetFlagSprite(CountryBattle::France).empty());

    CurrencyPackConfig packs;
    // Each bound belongs to the next pack: 99 is below 100 and gives "s", 100 gives "m", and 10000
    // equals the last bound, so no pack matches and an empty record comes back.
    packs.dataConfig = {{100, "s"}, {1000, "m"}, {10000, "l"}};
    EXPECT_EQ(packs.GetDataPackConfig(99).sprite, "s");
    EXPECT_EQ(packs.GetDataPackConfig(100).sprite, "m");
    EXPECT_EQ(packs.GetDataPackConfig(10000).rangeMax, 0);
    EXPECT_EQ(packs.GetDataPackConfig(10000).sprite, "");

    auto& items = *c.inventoryItemDataConfig;
    // A copy of the list, which the rebuilds below do not alter, so the old entries can be
    // compared with the new ones.
    const auto first = items.DefaultData(true);
    EXPECT_EQ(items.DefaultData(true).size(), items.Data().size()) << "rebuilt, not appended";
    // The entries are pointers: a forced rebuild makes new records and does not reset the old ones
    // in place.
    EXPECT_NE(items.DefaultData(true)[0], first[0]);
    EXPECT_EQ(items.DefaultData(false), items.defaultData) << "a built cache is returned as it is";
    EXPECT_EQ(items.defaultData[0]->Quantity, items.Data()[0].defaultValue);

    CurrencyConfigData coin;
    coin.CategoryId = Cat::Currency;
    coin.ItemId = 1;
    coin.defaultAmout = 500;
    const CurrencyData made = coin.ParseToRuntimeData();
    EXPECT_EQ(made.Quantity, 500);
    EXPECT_EQ(made.previousQuantity, 0);
}

// A battle catalogue with hand-made requirements over a small item catalogue.
class EntryCheck : public Catalogues {
protected:
    void SetUp() override {
        Catalogues::SetUp();
        auto items = std::make_shared<InventoryItemDataConfig>();
        // The list's type is deduced from the first element alone, so only that one names
        // std::tuple; the other braces convert to it.
        for (auto [cat, id, start] : {std::tuple{Cat::Weapon, kHowitzer, 0}, {Cat::Bullet, kShell, 0},
                                      {Cat::Bullet, kGrenade, 10}, {Cat::Weapon, kMortar, 0}}) {
            InventoryConfigDataModel e;
            e.idCategory = cat;
            e.idItem = static_cast<IDInventoryItem>(id);
            e.defaultValue = start;
            items->data.push_back(e);
        }
        auto require = [](Cat cat, int32_t id, int32_t n) {
            return MapBattleRequireItemData{cat, static_cast<IDInventoryItem>(id), n};
        };
        // Sarvo has requirements here, unlike in the shipped content. Tessan is listed with none
        // and Orlin is not listed, which gives the two ways a battle can come without
        // requirements.
        battles.mapInventoryData = {
            {IDMapBattle::Sarvo,
             {require(Cat::Weapon, kHowitzer, 5), require(Cat::Bullet, kShell, 5), require(Cat::Bullet, kGrenade, 2),
              require(Cat::Weapon, kMortar, 3)}},
            {IDMapBattle::Tessan, {}},
        };
        // The name carries no extension: the holder reads inventory_item_data.dat, so it has to
        // agree with the file written below.
        inventory.fileName = "inventory_item_data";
        inventory.inventoryItemDataConfig = items;
        auto record = std::make_shared<InventoryItemDataRuntime>();
        // Against Sarvo's needs these are a surplus (12 of 5), a shortage (3 of 5) and the largest
        // int64. The grenade is left out so that the load has to add it.
        record->DataRuntime = {std::make_shared<InventoryItemDataModel>(Cat::Weapon, kHowitzer, 12),
                               std::make_shared<InventoryItemDataModel>(Cat::Bullet, kShell, 3),
                               std::make_shared<InventoryItemDataModel>(Cat::Weapon, kMortar, std::numeric_limits<int64_t>::max())};
        // The file must exist before the load, encoded as the storage code reads it.
        WriteFile("inventory_item_data.dat", LocalStorage::EncodeRecord(record));
        Await(inventory.LoadDataAsync());
    }
    // Writes each row as id:owned/required, with "!" after a short one, so a single string
    // comparison covers order, amounts and IsEnough.
    std::string Rows(const std::vector<MapBattleOwnedPerRequireItemData>& rows) {
        std::string text;
        for (const auto& r : rows)
            text += (text.empty() ? "" : " ") + std::to_string(EnumToInt(r.idInventoryItem)) + ":" +
                    std::to_string(r.ownedQuantity) + "/" + std::to_string(r.requireQuantity) + (r.IsEnough() ? "" : "!");
        return text;
    }
    MapBattleDataConfig battles;
};

TEST_F(EntryCheck, RowsCapTheOwnedAmountAtTheRequirementAndEveryRowIsFilled) {
    std::vector<MapBattleOwnedPerRequireItemData> rows(3);  // replaced, not appended to
    EXPECT_FALSE(battles.IsAcceptToBattle(inventory, IDMapBattle::Sarvo, rows));
    EXPECT_EQ(Rows(rows), "1:5/5 70:3/5! 61:2/2 50:3/3") << "12 of 5 shows 5; the short row does not stop the scan";
    // The load queued a save for the added grenade; it has to finish before the file is read.
    Drain();
    EXPECT_EQ(LocalStorage::LoadData<InventoryItemDataRuntime>("inventory_item_data.dat").DataRuntime.size(), 4u)
        << "the grenade, missing from the file, was added at its start of 10 and saved";
    EXPECT_EQ(inventory.GetQuantityItemPlayerData(Cat::Bullet, kGrenade), 10);

    // rows still holds Sarvo's four entries, so the empty list below shows that a battle without
    // requirements clears it too.
    EXPECT_TRUE(battles.IsAcceptToBattle(inventory, IDMapBattle::Tessan, rows));
    EXPECT_TRUE(rows.empty()) << "a battle without requirements is accepted";
    EXPECT_TRUE(battles.IsAcceptToBattle(inventory, IDMapBattle::Orlin, rows));
    EXPECT_TRUE(rows.empty()) << "so is a battle the catalogue gives no requirements";
}

TEST_F(EntryCheck, TakingTheRequiredItemsLeavesAShortItemAndSavesOnce) {
    std::mutex mutex;
    int completions = 0;
    // Stands in the path of finished file operations to count them. Each function is still posted
    // to the main thread, because dropping it would lose the completion.
    Eng::Files::SetDispatcher([&](std::function<void()> fn) {
        {
            // The lock covers the counter in case the dispatcher is called off the main thread,
            // and it is released before the post.
            std::lock_guard lock(mutex);
            ++completions;
        }
        Eng::MainThread::Post(std::move(fn));
    });
    Eng::Task<void> take = battles.ChangeQuantityRequireItem(&inventory, IDMapBattle::Sarvo);
    // The take is done before the first wait.
    EXPECT_EQ(inventory.GetQuantityItemPlayerData(Cat::Weapon, kHowitzer), 7);
    EXPECT_EQ(inventory.GetQuantityItemPlayerData(Cat::Bullet, kShell), 3) << "short: left unchanged";
    // 3 is taken from the real quantity; the cap at the requirement applies only to the rows
    // shown.
    EXPECT_EQ(inventory.GetQuantityItemPlayerData(Cat::Weapon, kMortar), std::numeric_limits<int64_t>::max() - 3);
    Await(std::move(take));
    // Lets any further save complete as well, so that a second one would be counted.
    Drain();
    EXPECT_EQ(completions, 1) << "one save after the whole take";
    // The dispatcher refers to locals of this test, so it is removed before the ASSERT below can
    // leave the function early.
    Eng::Files::SetDispatcher(nullptr);
    const auto stored = LocalStorage::LoadData<InventoryItemDataRuntime>("inventory_item_data.dat");
    ASSERT_EQ(stored.DataRuntime.size(), 4u);
    EXPECT_EQ(stored.DataRuntime[0]->Quantity, 7);
    EXPECT_EQ(stored.DataRuntime[1]->Quantity, 3);
    // The load appended the grenade after the three stored items, so it is last here although the
    // catalogue lists it third.
    EXPECT_EQ(stored.DataRuntime[3]->SubCategoryId, kGrenade);
    // 10 at the start less the 2 required.
    EXPECT_EQ(stored.DataRuntime[3]->Quantity, 8);
}

} // namespace
