#pragma once
// Loads the game's catalogues from the JSON files of the content directory at start.
//
// Every file must exist and hold exactly the members of its catalogue (members whose name starts
// with "_" are notes and are skipped); the values must be of the right types and make sense
// together (known ids, each battle once and in campaign order, prices in a listed currency, ...).
// Anything else is a CatalogueLoadError whose message names the file and what is wrong with it;
// there is no silent empty catalogue.
#include "src/game_data/records/Catalogues.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class CatalogueLoadError : public std::runtime_error {
public:
    explicit CatalogueLoadError(const std::vector<std::string>& problems);
    // One line per problem, each starting with the file's path.
    const std::vector<std::string>& Problems() const { return _problems; }

private:
    std::vector<std::string> _problems;
};

// The file of each catalogue in the content directory.
namespace CatalogueFiles {
inline constexpr const char* kInventoryItems = "inventory_items.json";
inline constexpr const char* kCurrencies = "currencies.json";
inline constexpr const char* kMapBattles = "map_battles.json";
inline constexpr const char* kBattleReportSprites = "battle_report_sprites.json";
inline constexpr const char* kCurrencyPacks = "currency_packs.json";
inline constexpr const char* kEnemyInventory = "enemy_inventory.json";
inline constexpr const char* kFlags = "flags.json";
inline constexpr const char* kMetricCalculator = "metric_calculator.json";
} // namespace CatalogueFiles

// Every catalogue of the game, one shared instance each.
struct GameCatalogues {
    std::shared_ptr<InventoryItemDataConfig> inventoryItemDataConfig;
    std::shared_ptr<CurrencyItemDataConfig> currencyItemDataConfig;
    std::shared_ptr<MapBattleDataConfig> mapBattleDataConfig;
    std::shared_ptr<BattleReportSpriteConfig> battleReportSpriteConfig;
    std::shared_ptr<CurrencyPackConfig> currencyPackConfig;
    std::shared_ptr<EnemyInventoryDataConfig> enemyInventoryDataConfig;
    std::shared_ptr<FlagHoldConfig> flagHoldConfig;
    // The values of the battle reward formulas.
    MetricData metricData;
};

// The directory of the game's content data (the build's content/data).
std::filesystem::path DefaultContentDataDirectory();

// Loads every catalogue from `directory`; throws CatalogueLoadError listing every problem found.
GameCatalogues LoadGameCatalogues(const std::filesystem::path& directory);
inline GameCatalogues LoadGameCatalogues() { return LoadGameCatalogues(DefaultContentDataDirectory()); }
