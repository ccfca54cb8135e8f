// A holder used before its load has finished: reads answer from memory without saving, changes
// are refused, and the stored file survives with everything in it.
#include "tests/support/PersistenceFixture.h"

#include "src/game_data/holders/BattleReportDataHolder.h"
#include "src/game_data/holders/CurrencyItemDataHolder.h"
#include "src/game_data/holders/InventoryItemDataHolder.h"
#include "src/game_data/holders/MapBattleDataHolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

using namespace PersistenceTesting;
using Cat = IDCategoryInventoryItem;

namespace {

constexpr int32_t kHowitzer = EnumToInt(IDInventoryItem::Howitzer_105mm);
constexpr int32_t kShell = EnumToInt(IDInventoryItem::Bullet_105mm);
constexpr int32_t kCoin = EnumToInt(IDCurrencyItem::VelkCoin);
constexpr int32_t kStar = EnumToInt(IDCurrencyItem::Star);

// One run of the game with one holder: its load, a change made once it has loaded, what the
// game might do with it before its load has finished, and its state as text.
struct HolderRun {
    // The functions of a run share one holder through the shared_ptr they capture, so the holder
    // lives as long as the run does and a new run starts with nothing in memory.
    std::function<Eng::Task<void>()> load;
    std::function<Eng::Task<void>()> change;
    std::function<void()> useEarly;
    std::function<std::string()> describe;
};

// The expected text has to differ both from the catalogue's starting state and from anything
// useEarly tries to set, or a lost file would go unnoticed.
struct BeforeLoadCase {
    const char* name;
    const char* file;
    std::function<HolderRun()> make;
    std::string expected; // describe() after the second run's load
};
// GoogleTest finds this overload by argument lookup and prints the name in failures instead of the
// raw bytes of the struct.
void PrintTo(const BeforeLoadCase& c, std::ostream* os) { *os << c.name; }

// The catalogue starts at 2 howitzers and 40 shells. The change takes 15 shells, so the stored
// file says 25 and can be told apart from a list rebuilt from the catalogue.
HolderRun InventoryRun() {
    auto items = std::make_shared<InventoryItemDataConfig>();
    InventoryConfigDataModel howitzer;
    howitzer.idCategory = Cat::Weapon;
    howitzer.idItem = IDInventoryItem::Howitzer_105mm;
    howitzer.defaultValue = 2;
    InventoryConfigDataModel shell = howitzer;
    shell.idCategory = Cat::Bullet;
    shell.idItem = IDInventoryItem::Bullet_105mm;
    shell.defaultValue = 40;
    items->data = {howitzer, shell};
    // A battle that takes 10 shells when it starts.
    auto battles = std::make_shared<MapBattleDataConfig>();
    battles->mapInventoryData = {{IDMapBattle::Sarvo, {{Cat::Bullet, IDInventoryItem::Bullet_105mm, 10}}}};
    auto holder = std::make_shared<InventoryItemDataHolder>();
    holder->fileName = "inventory_item_data";
    holder->inventoryItemDataConfig = items;
    HolderRun run;
    run.load = [holder] { return holder->LoadDataAsync(); };
    // This lambda is a coroutine, and its captures stay in the lambda object rather than in the
    // coroutine frame. The run that stores it must therefore outlive the awaited task.
    run.change = [holder]() -> Eng::Task<void> {
        co_await holder->ChangeQuantityItemPlayerDataAsync(Cat::Bullet, kShell, -15);
    };
    // Called twice, before the load starts and while it is pending, so these checks must hold both
    // times. The second call would see 45 shells if the first +5 had been accepted.
    run.useEarly = [holder, battles] {
        EXPECT_EQ(holder->GetQuantityItemPlayerData(Cat::Bullet, kShell), 40) << "the catalogue's amount, not kept";
        auto take = battles->ChangeQuantityRequireItem(holder.get(), IDMapBattle::Sarvo);
        EXPECT_TRUE(take.IsCompleted()) << "nothing taken, nothing saved";
        EXPECT_EQ(holder->GetItemData(Cat::Weapon, kHowitzer)->Quantity, 2);
        // A refusal completes without suspending, so the result can be read at once without
        // awaiting. The answer is -1, the same as for a change below zero.
        auto change = holder->ChangeQuantityItemPlayerDataAsync(Cat::Bullet, kShell, 5);
        EXPECT_TRUE(change.IsCompleted() && change.GetResult() == -1) << "refused";
        EXPECT_EQ(holder->ChangeQuantityItemPlayerData(Cat::Weapon, kHowitzer, 1), -1) << "refused";
    };
    run.describe = [holder] {
        return "howitzer " + std::to_string(holder->GetQuantityItemPlayerData(Cat::Weapon, kHowitzer)) + " shells " +
               std::to_string(holder->GetQuantityItemPlayerData(Cat::Bullet, kShell));
    };
    return run;
}

// The coins start at 500 and gain 734, so the file holds 1234 with a previous amount of 500. Both
// numbers are described, since an early burst check that aligned them would turn 500 into 1234.
HolderRun CurrencyRun() {
    auto currencies = std::make_shared<CurrencyItemDataConfig>();
    CurrencyConfigData coin;
    coin.CategoryId = Cat::Currency;
    coin.ItemId = kCoin;
    coin.defaultAmout = 500;
    CurrencyConfigData star = coin;
    star.ItemId = kStar;
    star.defaultAmout = 0;
    currencies->data = {coin, star};
    auto holder = std::make_shared<CurrencyItemDataHolder>();
    holder->fileName = "currency_item_data";
    holder->currencyItemDataConfig = currencies;
    HolderRun run;
    run.load = [holder] { return holder->LoadDataAsync(); };
    run.change = [holder]() -> Eng::Task<void> {
        co_await holder->ChangeQuantityItemPlayerDataAsync(Cat::Currency, kCoin, 734);
    };
    run.useEarly = [holder] {
        // An early currency read answers 0, not the catalogue's 500; the inventory holder answers
        // with the starting amount instead.
        EXPECT_EQ(holder->GetQuantityItemPlayerData(Cat::Currency, kCoin), 0);
        auto change = holder->ChangeQuantityItemPlayerDataAsync(Cat::Currency, kCoin, 50);
        EXPECT_TRUE(change.IsCompleted() && change.GetResult() == -1) << "refused";
        // This call returns nothing to check. Its effect would show in the file's bytes or in the
        // previous amount after the load.
        holder->CheckBurstCurrency();
    };
    run.describe = [holder] {
        auto coinEntry = holder->GetItemData(Cat::Currency, kCoin);
        return "coins " + std::to_string(coinEntry->Quantity) + "/" + std::to_string(coinEntry->previousQuantity);
    };
    return run;
}

// Battle one starts unlocked and the other two locked. Winning the first gives statuses 3 2 1:
// won, unlocked, still locked.
HolderRun ProgressRun() {
    auto config = std::make_shared<MapBattleDataConfig>();
    for (int i = 1; i <= 3; ++i) {
        MapBattleConfigData entry;
        entry.idBattle = static_cast<IDMapBattle>(i);
        entry.configPlayStatus = i == 1 ? MapBattlePlayStatus::Unlocked : MapBattlePlayStatus::Locked;
        config->defaultData.push_back(entry);
    }
    auto holder = std::make_shared<MapBattleDataHolder>();
    holder->fileName = "map_battle_data";
    holder->mapBattleDataConfig = config;
    HolderRun run;
    run.load = [holder] { return holder->LoadDataAsync(); };
    run.change = [holder] { return holder->WonBattle(IDMapBattle::Sarvo); };
    run.useEarly = [holder] {
        // The load must replace this early choice with the stored difficulty, so the described
        // text still begins with "difficulty 1".
        holder->SetCurrentHardType(BattleDiffType::VeryHard);
        auto won = holder->WonBattle(IDMapBattle::Tessan);
        EXPECT_TRUE(won.IsCompleted()) << "refused at once";
        // The result is dropped on purpose: the read is here to show that it neither saves nor
        // disturbs the load.
        holder->GetBattleData(IDMapBattle::Sarvo);
    };
    run.describe = [holder] {
        std::string text = "difficulty " + std::to_string(EnumToInt(holder->Data()->currentDiffType));
        for (const auto& battle : holder->Data()->DataRuntime)
            text += " " + std::to_string(EnumToInt(battle.mapBattlePlayNormalStatus));
        return text;
    };
    return run;
}

// The stored report has 5 howitzers and no enemy losses. The early change offers 3 howitzers and
// one enemy item, so either of them appearing in the text means the refusal failed.
HolderRun ReportRun() {
    auto holder = std::make_shared<BattleReportDataHolder>();
    holder->fileName = "battle_report_data";
    HolderRun run;
    run.load = [holder] { return holder->LoadDataAsync(); };
    run.change = [holder] { return holder->ChangeData({{5, IDInventoryItem::Howitzer_105mm}}, {}); };
    run.useEarly = [holder] {
        auto change = holder->ChangeData({{3, IDInventoryItem::Howitzer_105mm}}, {{1, IDEnemyInventoryItem::RPD}});
        EXPECT_TRUE(change.IsCompleted()) << "refused at once";
    };
    run.describe = [holder] {
        const auto report = holder->Data();
        // Only the length of the id is described, so the expected text does not depend on its
        // characters.
        std::string text = "id " + std::to_string(report.id.size()) + " chars, ally";
        for (const auto& tally : report.dataAlly)
            text += " " + std::to_string(EnumToInt(tally.idItem)) + "x" + std::to_string(tally.amount);
        text += ", enemy " + std::to_string(report.dataEnemy.size());
        return text;
    };
    return run;
}

class BeforeLoad : public PersistenceTest, public ::testing::WithParamInterface<BeforeLoadCase> {};

// Three runs share one file: the first stores a known state, the second uses its holder too early
// and then loads, and the third loads normally to show what the file holds at the end.
TEST_P(BeforeLoad, NothingIsSavedOverTheStoredFileAndTheLoadSeesEverythingInIt) {
    const BeforeLoadCase& c = GetParam();
    {
        HolderRun first = c.make();
        Await(first.load());
        Await(first.change());
    }
    Drain();
    const auto stored = FileBytes(c.file);
    // This must stop the test: with no file at all, the later comparison would find "<missing>"
    // equal to "<missing>" and pass.
    ASSERT_NE(stored, Bytes("<missing>"));

    HolderRun second = c.make();
    second.useEarly();
    // A write started by mistake could still be pending, so it is given time to land before the
    // bytes are compared.
    Drain();
    EXPECT_EQ(FileBytes(c.file), stored) << "nothing was written before the load";

    // The task is kept without being awaited, which leaves a gap between the start of the load and
    // its end for the second early use.
    Eng::Task<void> load = second.load();
    second.useEarly(); // while the load's read is still in flight
    Await(std::move(load));
    Drain();
    EXPECT_EQ(second.describe(), c.expected);

    // The second run's memory could be right while its file was spoiled by the early calls during
    // the load. A fresh holder sees only what was stored.
    HolderRun third = c.make();
    Await(third.load());
    EXPECT_EQ(third.describe(), c.expected) << "as stored";
    EXPECT_GT(log.CountContaining("before the load has finished is refused"), 0);
}

// The last argument names each test after its case. GoogleTest accepts only letters, digits and
// underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Holders, BeforeLoad,
    ::testing::Values(BeforeLoadCase{"Inventory", "inventory_item_data.dat", InventoryRun, "howitzer 2 shells 25"},
                      BeforeLoadCase{"Currency", "currency_item_data.dat", CurrencyRun, "coins 1234/500"},
                      // Normal, battle one won and battle two unlocked at Normal.
                      BeforeLoadCase{"BattleProgress", "map_battle_data.dat", ProgressRun, "difficulty 1 3 2 1"},
                      BeforeLoadCase{"BattleReport", "battle_report_data.dat", ReportRun,
                                     "id 36 chars, ally 1x5, enemy 0"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
