/*
 * Reads the game's content files into typed catalogues and checks that their values are usable and
 * agree with each other. LoadGameCatalogues first parses every file through LoadFile, then runs
 * the validators on those that parsed, handing some of them a second catalogue for cross-checks.
 * Problems do not stop the work: they gather in one shared list, each line prefixed with its
 * file's path. If the list is not empty at the end, a CatalogueLoadError carrying all of it is
 * thrown and no catalogue is returned.
 */
#include "src/game_data/records/CatalogueLoader.h"

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Puts each problem on its own indented line below a heading, so one exception text shows
// everything that has to be corrected.
std::string JoinProblems(const std::vector<std::string>& problems) {
    std::string text = "the game's content data is not usable:";
    for (const auto& p : problems) text += "\n  " + p;
    return text;
}

// The problems of one file, each line prefixed with the file's path.
class FileProblems {
public:
    // Keeps a reference to the shared list, so that list must outlive this object.
    FileProblems(fs::path path, std::vector<std::string>& all) : _path(std::move(path)), _all(all) {}

    void Add(const std::string& what) {
        _all.push_back(_path.string() + ": " + what);
        // Counts only what was added through this object. The shared list may already hold
        // problems of other files, so its size could not tell whether this file failed.
        ++_count;
    }
    bool Any() const { return _count > 0; }

private:
    fs::path _path;
    std::vector<std::string>& _all;
    int _count = 0;
};

template <class E>
std::string Named(E value) {
    // A defined value prints as number and name, such as "2 (Unlocked)". A number without a name
    // is still printed, so a wrong entry can be found in the file.
    auto name = EnumName(value);
    return std::to_string(EnumToInt(value)) + (name.empty() ? std::string(" (not a known value)") : " (" + std::string(name) + ")");
}

// Calls can be nested to build a longer path, as in "mapInventoryData[2].requireItemData[0]".
// Indexes start at 0.
std::string At(const std::string& list, size_t index) { return list + "[" + std::to_string(index) + "]"; }

// Every member of the file must be one the catalogue knows, and every member the catalogue
// writes must be in the file. Members whose name starts with "_" are notes.
void CheckMembers(const Eng::Json& source, const Eng::Json& written, const std::string& path, FileProblems& problems) {
    // Walks the parsed file and the catalogue written back as JSON side by side. Comparing the two
    // finds misspelt names without a separate list of allowed members.
    if (source.is_object() && written.is_object()) {
        for (auto it = source.begin(); it != source.end(); ++it) {
            const std::string& key = it.key();
            // A note is skipped together with everything below it, so its content may have any
            // shape.
            if (key.starts_with("_")) continue;
            auto match = written.find(key);
            const std::string member = path.empty() ? key : path + "." + key;
            if (match == written.end()) {
                problems.Add(member + ": unknown member");
                // An unknown member has no counterpart to compare with, so its own members are not
                // examined.
                continue;
            }
            CheckMembers(*it, *match, member, problems);
        }
        // The second pass goes the other way: a member that the catalogue writes but the file
        // lacks is reported, so a value left at its default by omission does not go unnoticed.
        for (auto it = written.begin(); it != written.end(); ++it) {
            if (!source.contains(it.key()))
                problems.Add((path.empty() ? std::string("the file") : path) + ": member \"" + it.key() + "\" is missing");
        }
    } else if (source.is_array() && written.is_array()) {
        // Elements are paired by position, and the path gains the index, so a problem in the third
        // entry of "data" is reported under "data[2]".
        for (size_t i = 0; i < source.size() && i < written.size(); ++i) CheckMembers(source[i], written[i], At(path, i), problems);
    }
}

// Returns the catalogue only when the file was read, parsed, converted and had exactly the
// expected members. Each path that returns null has added a problem first, and LoadGameCatalogues
// relies on that to know that a load without problems has every catalogue.
template <class Config>
std::shared_ptr<Config> LoadFile(const fs::path& directory, const char* name, std::vector<std::string>& all) {
    const fs::path path = directory / name;
    FileProblems problems(path, all);
    Eng::FileReadResult read = Eng::Files::ReadAllBytes(Eng::AbsolutePath(path));
    if (!read.ok) {
        problems.Add(read.missing ? "the file is missing" : "the file cannot be read: " + read.error);
        return nullptr;
    }
    std::string parseError;
    // The view points into the bytes just read and copies nothing, so the read result has to stay
    // alive during the parse.
    std::optional<Eng::Json> json =
        Eng::ParseJson(std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()), &parseError);
    if (!json) {
        problems.Add("not valid JSON: " + parseError);
        return nullptr;
    }
    if (!json->is_object()) {
        problems.Add(std::string("expected a JSON object, got ") + Eng::JsonTypeName(*json));
        return nullptr;
    }
    std::string typeError;
    std::optional<Config> config = Eng::TryFromJson<Config>(*json, &typeError);
    if (!config) {
        problems.Add(typeError);
        return nullptr;
    }
    // The conversion has succeeded here, but a wrong member name still rejects the file. The path
    // starts empty, so top-level members are reported by name alone.
    CheckMembers(*json, Eng::ToJsonValue(*config), "", problems);
    if (problems.Any()) return nullptr;
    return std::make_shared<Config>(std::move(*config));
}

bool IsItemCategory(IDCategoryInventoryItem c) {
    return c == IDCategoryInventoryItem::Weapon || c == IDCategoryInventoryItem::Bullet ||
           c == IDCategoryInventoryItem::Soldier;
}

// The category an item must have: soldiers are soldiers, cartridges and shells are ammunition;
// the rest are weapons or (thrown and placed charges) ammunition.
bool CategoryFitsItem(IDCategoryInventoryItem category, IDInventoryItem item) {
    // The ammunition test below compares numbers and includes both ends, so it depends on the
    // order of IDInventoryItem: an id inserted between the two limits would be treated as
    // ammunition.
    const int32_t id = EnumToInt(item);
    if (item == IDInventoryItem::Soldier_Infantry) return category == IDCategoryInventoryItem::Soldier;
    if (id >= EnumToInt(IDInventoryItem::Bullet_105mm) && id <= EnumToInt(IDInventoryItem::Bullet_Mortar_120mm))
        return category == IDCategoryInventoryItem::Bullet;
    // Soldier is not accepted here, which leaves the infantry item as the only one that may have
    // that category.
    return category == IDCategoryInventoryItem::Weapon || category == IDCategoryInventoryItem::Bullet;
}

// Checks that a list names each value of the enumeration E exactly once, in any order. With
// skipNone the value 0 is neither allowed in the list nor expected there. For values A, B and C, a
// list A, B, A gives two problems: the entry at index 2 is listed twice, and C is not listed.
template <class E, class List, class GetId>
void CheckEveryValueOnce(const List& list, const std::string& listName, GetId getId, bool skipNone, FileProblems& problems) {
    std::set<int32_t> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        const E id = getId(list[i]);
        // A rejected id is not remembered as seen, so it yields this one problem and not a
        // duplicate message as well.
        if (!IsDefined(id) || (skipNone && EnumToInt(id) == 0)) {
            problems.Add(At(listName, i) + ": id " + Named(id) + " is not allowed here");
            continue;
        }
        if (!seen.insert(EnumToInt(id)).second) problems.Add(At(listName, i) + ": " + Named(id) + " is listed twice");
    }
    // Going through the enumeration's own table means that a newly added value is reported until
    // the list has an entry for it.
    for (const auto& entry : EnumTable<E>::entries) {
        if (skipNone && EnumToInt(entry.value) == 0) continue;
        if (!seen.contains(EnumToInt(entry.value))) problems.Add(listName + ": " + Named(entry.value) + " is not listed");
    }
}

void ValidateItems(const InventoryItemDataConfig& items, FileProblems& problems) {
    // Guarantees one entry for each item except None; the loop below then judges every entry
    // separately, so one item can yield several problems.
    CheckEveryValueOnce<IDInventoryItem>(items.data, "data", [](const auto& e) { return e.idItem; }, true, problems);
    for (size_t i = 0; i < items.data.size(); ++i) {
        const auto& e = items.data[i];
        const std::string at = At("data", i);
        if (!IsItemCategory(e.idCategory) || !CategoryFitsItem(e.idCategory, e.idItem))
            problems.Add(at + ".idCategory: " + Named(e.idCategory) + " is not the category of " + Named(e.idItem));
        if (e.iconItem.empty()) problems.Add(at + ".iconItem: no icon");
        if (e.quantityPack < 1) problems.Add(at + ".quantityPack: a pack must add at least 1, is " + std::to_string(e.quantityPack));
        if (e.priceOther.idCategory != IDCategoryInventoryItem::Currency)
            problems.Add(at + ".priceOther.idCategory: prices are in category Currency (4), is " + Named(e.priceOther.idCategory));
        if (e.priceOther.amount < 1) problems.Add(at + ".priceOther.amount: a pack costs at least 1, is " + std::to_string(e.priceOther.amount));
        if (e.defaultValue < 0) problems.Add(at + ".defaultValue: negative starting amount " + std::to_string(e.defaultValue));
        // A related item is optional. When there is one, the lookup's answer is compared with the
        // pair that was asked for, and any difference counts as not found. The test for an item
        // related to itself is reached only after a successful lookup.
        if (!e.relatedItem.IsEmpty()) {
            const auto related = items.GetItem(e.relatedItem.idCategory, e.relatedItem.idItem);
            if (related.idItem != e.relatedItem.idItem || related.idCategory != e.relatedItem.idCategory)
                problems.Add(at + ".relatedItem: " + Named(e.relatedItem.idCategory) + " / " + Named(e.relatedItem.idItem) +
                             " is not an item of the catalogue");
            else if (e.relatedItem.idItem == e.idItem)
                problems.Add(at + ".relatedItem: an item cannot be its own related item");
        }
    }
}

void ValidateCurrencies(const CurrencyItemDataConfig& currencies, FileProblems& problems) {
    // The id is held as a plain number here, so it is converted for the check; IsDefined then
    // rejects numbers that are not a known currency.
    CheckEveryValueOnce<IDCurrencyItem>(
        currencies.data, "data", [](const auto& e) { return static_cast<IDCurrencyItem>(e.ItemId); }, true, problems);
    for (size_t i = 0; i < currencies.data.size(); ++i) {
        const auto& e = currencies.data[i];
        const std::string at = At("data", i);
        if (e.CategoryId != IDCategoryInventoryItem::Currency)
            problems.Add(at + ".CategoryId: currencies are in category Currency (4), is " + Named(e.CategoryId));
        // Zero is a valid starting amount.
        if (e.defaultAmout < 0) problems.Add(at + ".defaultAmout: negative starting amount " + std::to_string(e.defaultAmout));
        if (e.imgIcon.empty()) problems.Add(at + ".imgIcon: no icon");
    }
}

// Kept apart from ValidateItems because it needs both catalogues, and it is called only when both
// were loaded. Its problems are reported against the items file, where the price stands.
void ValidatePrices(const InventoryItemDataConfig& items, const CurrencyItemDataConfig& currencies, FileProblems& problems) {
    for (size_t i = 0; i < items.data.size(); ++i) {
        const auto& price = items.data[i].priceOther;
        const auto currency = currencies.GetData(price.idCategory, price.idItem);
        if (currency.CategoryId != price.idCategory || currency.ItemId != EnumToInt(price.idItem))
            problems.Add(At("data", i) + ".priceOther: the price currency " + Named(price.idItem) +
                         " is not in the currency catalogue");
    }
}

void ValidateBattles(const MapBattleDataConfig& battles, const InventoryItemDataConfig* items, FileProblems& problems) {
    // The battle list and the starting states are in campaign order, which is the order of the
    // battle ids; the required items list each battle once.
    const auto& named = EnumTable<IDMapBattle>::entries;
    // Relies on None being the first entry of the table: index 0 is skipped, and list position i
    // is compared with table entry i + 1.
    const size_t battleCount = std::size(named) - 1;  // without None
    auto checkOrder = [&](const auto& list, const std::string& name) {
        // A wrong length does not end the check; the positions that both sides have are still
        // compared. An entry left out near the start therefore also produces a problem for each
        // later entry that has moved up.
        if (list.size() != battleCount)
            problems.Add(name + ": " + std::to_string(list.size()) + " entries, the campaign has " + std::to_string(battleCount) + " battles");
        for (size_t i = 0; i < list.size() && i < battleCount; ++i) {
            const IDMapBattle expected = named[i + 1].value;
            if (list[i].idBattle != expected)
                problems.Add(At(name, i) + ".idBattle: " + Named(list[i].idBattle) + " where the campaign has " + Named(expected));
        }
    };
    checkOrder(battles.data, "data");
    checkOrder(battles.defaultData, "defaultData");

    for (size_t i = 0; i < battles.data.size(); ++i) {
        const auto& b = battles.data[i];
        const std::string at = At("data", i);
        // A scene's number is its battle's number plus 100, so battle 3 needs scene 103.
        if (EnumToInt(b.gameScene) != 100 + EnumToInt(b.idBattle))
            problems.Add(at + ".gameScene: " + Named(b.gameScene) + " is not the scene of battle " + Named(b.idBattle));
        if (b.maxTimeBattle <= 0) problems.Add(at + ".maxTimeBattle: the time limit must be positive, is " + std::to_string(b.maxTimeBattle));
    }
    for (size_t i = 0; i < battles.defaultData.size(); ++i) {
        const auto status = battles.defaultData[i].configPlayStatus;
        const std::string at = At("defaultData", i) + ".configPlayStatus";
        // Position stands for campaign order here, which is why index 0 alone has to be unlocked.
        if (i == 0 && status != MapBattlePlayStatus::Unlocked)
            problems.Add(at + ": the first battle must start Unlocked (2), is " + Named(status));
        if (i > 0 && status != MapBattlePlayStatus::Locked && status != MapBattlePlayStatus::CommingSoon)
            problems.Add(at + ": a later battle starts Locked (1) or CommingSoon (0), is " + Named(status));
    }

    // Unlike the two lists above, this one may be in any order.
    CheckEveryValueOnce<IDMapBattle>(battles.mapInventoryData, "mapInventoryData", [](const auto& e) { return e.idBattle; }, true,
                                     problems);
    for (size_t i = 0; i < battles.mapInventoryData.size(); ++i) {
        const auto& entry = battles.mapInventoryData[i];
        // A new set for each battle: two battles may require the same item, but one battle may not
        // list it twice. The key holds category and item together, so the same item number under
        // another category is a different requirement.
        std::set<std::pair<int32_t, int32_t>> seen;
        for (size_t k = 0; k < entry.requireItemData.size(); ++k) {
            const auto& r = entry.requireItemData[k];
            const std::string at = At(At("mapInventoryData", i) + ".requireItemData", k);
            if (r.requireQuantity < 1) problems.Add(at + ".requireQuantity: must be at least 1, is " + std::to_string(r.requireQuantity));
            if (!seen.insert({EnumToInt(r.idCategory), EnumToInt(r.idInventoryItem)}).second)
                problems.Add(at + ": " + Named(r.idInventoryItem) + " is required twice");
            // The items are null when their file failed to load. The lookup is then left out, so
            // that one broken file does not add a problem for every required item.
            if (items) {
                const auto item = items->GetItem(r.idCategory, r.idInventoryItem);
                if (item.idItem != r.idInventoryItem || item.idCategory != r.idCategory)
                    problems.Add(at + ": " + Named(r.idCategory) + " / " + Named(r.idInventoryItem) + " is not an item of the catalogue");
            }
        }
    }
}

void ValidateSprites(const BattleReportSpriteConfig& sprites, FileProblems& problems) {
    // The player's items and the enemy's units are separate enumerations, and each list must cover
    // its own completely, apart from None.
    CheckEveryValueOnce<IDInventoryItem>(sprites.dataAlly, "dataAlly", [](const auto& e) { return e.id; }, true, problems);
    CheckEveryValueOnce<IDEnemyInventoryItem>(sprites.dataEnemy, "dataEnemy", [](const auto& e) { return e.id; }, true, problems);
    for (size_t i = 0; i < sprites.dataAlly.size(); ++i)
        if (sprites.dataAlly[i].sprite.empty()) problems.Add(At("dataAlly", i) + ".sprite: no picture");
    for (size_t i = 0; i < sprites.dataEnemy.size(); ++i)
        if (sprites.dataEnemy[i].sprite.empty()) problems.Add(At("dataEnemy", i) + ".sprite: no picture");
}

void ValidatePacks(const CurrencyPackConfig& packs, FileProblems& problems) {
    // An amount at or above the last rangeMax gets no picture, so the last range must reach any
    // amount a player can hold.
    constexpr int64_t kLastRangeAtLeast = int64_t{1} << 62;
    // Returns at once for an empty list, because the check of the last range below calls back(),
    // which needs at least one entry.
    if (packs.dataConfig.empty()) {
        problems.Add("dataConfig: no currency pack");
        return;
    }
    for (size_t i = 0; i < packs.dataConfig.size(); ++i) {
        const auto& p = packs.dataConfig[i];
        if (p.sprite.empty()) problems.Add(At("dataConfig", i) + ".sprite: no picture");
        // The first limit must be above 0 and each later one above the one before it, so a list
        // without problems has only positive limits.
        if (i == 0 && p.rangeMax <= 0) problems.Add(At("dataConfig", i) + ".rangeMax: must be positive");
        // Equal limits count as not ascending: with 100, 500, 500 the entry at index 2 is
        // reported.
        if (i > 0 && p.rangeMax <= packs.dataConfig[i - 1].rangeMax)
            problems.Add(At("dataConfig", i) + ".rangeMax: " + std::to_string(p.rangeMax) + " does not ascend");
    }
    // Only the last entry is compared with the minimum of 2 to the power 62, which is
    // 4,611,686,018,427,387,904.
    if (packs.dataConfig.back().rangeMax < kLastRangeAtLeast)
        problems.Add(At("dataConfig", packs.dataConfig.size() - 1) + ".rangeMax: the last range must reach any amount (at least " +
                     std::to_string(kLastRangeAtLeast) + ")");
}

void ValidateEnemyCosts(const EnemyInventoryDataConfig& costs, FileProblems& problems) {
    CheckEveryValueOnce<IDEnemyInventoryItem>(costs.enemyWeaponCosts, "enemyWeaponCosts", [](const auto& e) { return e.id; }, true,
                                              problems);
    // A cost of 0 is accepted; only negative costs are reported.
    for (size_t i = 0; i < costs.enemyWeaponCosts.size(); ++i)
        if (costs.enemyWeaponCosts[i].cost < 0) problems.Add(At("enemyWeaponCosts", i) + ".cost: negative cost");
}

void ValidateFlags(const FlagHoldConfig& flags, FileProblems& problems) {
    // The value 0 is not skipped for countries, so it needs a flag like the others.
    CheckEveryValueOnce<CountryBattle>(flags.dataConfigs, "dataConfigs", [](const auto& e) { return e.country; }, false, problems);
    for (size_t i = 0; i < flags.dataConfigs.size(); ++i)
        if (flags.dataConfigs[i].flag.empty()) problems.Add(At("dataConfigs", i) + ".flag: no picture");
}

void ValidateMetric(const MetricData& metric, const MapBattleDataConfig* battles, FileProblems& problems) {
    // The finite test is needed beside the comparison, because NaN <= 0 is false and NaN would
    // otherwise pass as positive.
    if (!std::isfinite(metric.ratioCoinPerBattle) || metric.ratioCoinPerBattle <= 0)
        problems.Add("metricData.ratioCoinPerBattle: must be a positive number");
    if (!std::isfinite(metric.bestTimePerBattle) || metric.bestTimePerBattle <= 0)
        problems.Add("metricData.bestTimePerBattle: must be a positive number of seconds");
    if (battles) {
        // The best time must be strictly below every battle's limit: with a limit of 300 seconds,
        // 300 is reported and 299 is accepted. Limits of 0 or less are passed over, since
        // ValidateBattles already reports them.
        for (const auto& b : battles->data)
            if (b.maxTimeBattle > 0 && metric.bestTimePerBattle >= static_cast<float>(b.maxTimeBattle))
                problems.Add("metricData.bestTimePerBattle: not below the time limit of battle " + Named(b.idBattle));
    }
}

} // namespace

// Keeps the problems twice: joined into the text of the exception, and as a separate list for
// callers that want them one by one.
CatalogueLoadError::CatalogueLoadError(const std::vector<std::string>& problems)
    : std::runtime_error(JoinProblems(problems)), _problems(problems) {}

fs::path DefaultContentDataDirectory() {
#ifdef GAME_CONTENT_DIR
    // A directory defined at build time takes precedence. Otherwise the path is relative, so it
    // depends on the working directory of the process.
    return fs::path(GAME_CONTENT_DIR);
#else
    return fs::path("content") / "data";
#endif
}

// Either returns a complete set of catalogues or throws CatalogueLoadError; a partly filled set
// never reaches the caller.
GameCatalogues LoadGameCatalogues(const fs::path& directoryIn) {
    std::error_code ec;
    fs::path directory = fs::absolute(directoryIn, ec);
    // If no absolute path can be made, the given one is used as it is, and a wrong directory then
    // shows up as problems with the files.
    if (ec) directory = directoryIn;

    std::vector<std::string> problems;
    // Gives the validators the same path prefix that LoadFile uses, so the problems of both stages
    // name a file in the same way.
    auto problemsOf = [&](const char* name) { return FileProblems(directory / name, problems); };

    GameCatalogues c;
    // All files are loaded before the first validation, because prices need the currencies,
    // battles need the items and the metric needs the battles. A file that fails leaves a null
    // pointer, and the blocks below skip it.
    c.inventoryItemDataConfig = LoadFile<InventoryItemDataConfig>(directory, CatalogueFiles::kInventoryItems, problems);
    c.currencyItemDataConfig = LoadFile<CurrencyItemDataConfig>(directory, CatalogueFiles::kCurrencies, problems);
    c.mapBattleDataConfig = LoadFile<MapBattleDataConfig>(directory, CatalogueFiles::kMapBattles, problems);
    c.battleReportSpriteConfig = LoadFile<BattleReportSpriteConfig>(directory, CatalogueFiles::kBattleReportSprites, problems);
    c.currencyPackConfig = LoadFile<CurrencyPackConfig>(directory, CatalogueFiles::kCurrencyPacks, problems);
    c.enemyInventoryDataConfig = LoadFile<EnemyInventoryDataConfig>(directory, CatalogueFiles::kEnemyInventory, problems);
    c.flagHoldConfig = LoadFile<FlagHoldConfig>(directory, CatalogueFiles::kFlags, problems);
    auto metric = LoadFile<MetricCalculatorData>(directory, CatalogueFiles::kMetricCalculator, problems);

    if (c.inventoryItemDataConfig) {
        auto p = problemsOf(CatalogueFiles::kInventoryItems);
        ValidateItems(*c.inventoryItemDataConfig, p);
        if (c.currencyItemDataConfig) ValidatePrices(*c.inventoryItemDataConfig, *c.currencyItemDataConfig, p);
    }
    if (c.currencyItemDataConfig) {
        auto p = problemsOf(CatalogueFiles::kCurrencies);
        ValidateCurrencies(*c.currencyItemDataConfig, p);
    }
    if (c.mapBattleDataConfig) {
        auto p = problemsOf(CatalogueFiles::kMapBattles);
        // Passes a plain pointer that may be null; the validator uses it only during the call and
        // does not take ownership.
        ValidateBattles(*c.mapBattleDataConfig, c.inventoryItemDataConfig.get(), p);
    }
    if (c.battleReportSpriteConfig) {
        auto p = problemsOf(CatalogueFiles::kBattleReportSprites);
        ValidateSprites(*c.battleReportSpriteConfig, p);
    }
    if (c.currencyPackConfig) {
        auto p = problemsOf(CatalogueFiles::kCurrencyPacks);
        ValidatePacks(*c.currencyPackConfig, p);
    }
    if (c.enemyInventoryDataConfig) {
        auto p = problemsOf(CatalogueFiles::kEnemyInventory);
        ValidateEnemyCosts(*c.enemyInventoryDataConfig, p);
    }
    if (c.flagHoldConfig) {
        auto p = problemsOf(CatalogueFiles::kFlags);
        ValidateFlags(*c.flagHoldConfig, p);
    }
    if (metric) {
        auto p = problemsOf(CatalogueFiles::kMetricCalculator);
        ValidateMetric(metric->metricData, c.mapBattleDataConfig.get(), p);
        // Copies only the inner data out of the loaded file; the wrapper around it is dropped when
        // this function ends.
        c.metricData = metric->metricData;
    }

    // Comes after every check, so a single start reports the problems of all files together. Past
    // this line no pointer in the result is null, since a failed load would have added a problem.
    if (!problems.empty()) throw CatalogueLoadError(problems);
    return c;
}
