/*
 * Fixes the numbers of the game's enumerations and gives each one a compile-time table of names.
 * EnumName scans the table of its enumeration, and IsDefined is built on EnumName, so a value
 * counts as defined only if the table lists it. A new enumerator therefore needs a table entry as
 * well. Static assertions pin a few numbers and check the look-up while compiling.
 */
#pragma once
// The game's vocabulary of items, currencies, battles and difficulties. All enumerations are
// signed 32-bit with fixed, not always consecutive values, stored and compared as numbers; any
// value reads back from a file, named or not.
#include <cstdint>
#include <string_view>

// The value 2 is unused; the assertion at the end of the file relies on that gap.
enum class IDCategoryInventoryItem : int32_t { None = 0, Weapon = 1, Bullet = 3, Currency = 4, Soldier = 5 };

// Item numbers are unique only within their own enumeration: 1 is VelkCoin here and Howitzer_105mm
// in IDInventoryItem. That is why catalogue look-ups compare the category as well.
enum class IDCurrencyItem : int32_t { None = 0, VelkCoin = 1, Star = 2 };

// Give a new item an unused number and leave the existing ones alone, because stored data holds
// the numbers.
enum class IDInventoryItem : int32_t {
    None = 0,
    Howitzer_105mm = 1,
    SMG_K50 = 10,
    AR_MAS = 12,
    DP28 = 13,
    AntiTankGun_Bazoka = 20,
    RocketArtillery_Katyusha_H6 = 40,
    AntiAircraftArtillery_37mm = 41,
    MountainArtillery_75mm = 42,
    Mortar_60mm = 50,
    Mortar_120mm = 51,
    BlowUp = 60,
    Grenade = 61,
    // There is no fixed offset between weapon and ammunition numbers: Howitzer_105mm is 1 and
    // Bullet_105mm 70, while Mortar_60mm is 50 and Bullet_Mortar_60mm 77. The link between two
    // items is held in the catalogue entry's relatedItem.
    Bullet_105mm = 70,
    Bullet_7d62x25mm = 71,
    Bullet_9mm = 72,
    Bullet_Bazoka = 73,
    Bullet_Katyusha_H6 = 74,
    Bullet_37mm = 75,
    Bullet_75mm = 76,
    Bullet_Mortar_60mm = 77,
    Bullet_Mortar_120mm = 78,
    Soldier_Infantry = 1000,
};

// Numbers here do not carry over to IDInventoryItem: 10 is MAS_36 here but SMG_K50 there, although
// 1 and 1000 have the same names in both. The separate type keeps the two from being compared by
// accident.
enum class IDEnemyInventoryItem : int32_t {
    None = 0,
    Howitzer_105mm = 1,
    MAS_36 = 10,
    Mat49 = 11,
    M1_Garand = 12,
    RPD = 13,
    Soldier_Infantry = 1000,
};

// The campaign runs in the order of the battle catalogue's entries.
enum class IDMapBattle : int32_t {
    // Records start with this value, so a look-up that finds no battle returns it.
    None = 0,
    Sarvo = 1,
    Tessan = 2,
    Orlin = 3,
    Fennet = 4,
    Brasko = 5,
    Tolvin = 6,
    Quarrin = 7,
    Kelmor = 8,
    Vantor = 9,
    Hollin = 10,
    // A battle added after this one needs a BattleScene value of 100 plus its own number, and an
    // entry in both name tables.
    CommandBunker = 11,
};

// One scene per battle: 100 + the battle's IDMapBattle value. The names are the scene keys.
enum class BattleScene : int32_t {
    // There is no enumerator for 0, so the value-initialised gameScene of an empty
    // MapBattleDataModel is a scene without a name.
    SarvoBattle = 101,
    TessanBattle = 102,
    OrlinBattle = 103,
    FennetBattle = 104,
    BraskoBattle = 105,
    TolvinBattle = 106,
    QuarrinBattle = 107,
    KelmorBattle = 108,
    VantorBattle = 109,
    HollinBattle = 110,
    CommandBunkerBattle = 111,
};

// CommingSoon is 0 and also the initial status of a MapBattleConfigData.
enum class MapBattlePlayStatus : int32_t { CommingSoon = 0, Locked = 1, Unlocked = 2, Won = 3 };

enum class BattleDiffType : int32_t { None = 0, Normal = 1, Hard = 2, VeryHard = 3 };

// Numbering starts at 1, so a value-initialised FlagData has a country that matches neither side.
enum class CountryBattle : int32_t { VietNam = 1, France = 2 };

// Unlike BattleScene, 0 is a real scene here, so a zeroed value means Loading.
enum class SceneEnum : int32_t { Loading = 0, HomeMenu = 1 };

static_assert(static_cast<int32_t>(IDCategoryInventoryItem::Bullet) == 3);
static_assert(static_cast<int32_t>(IDInventoryItem::Soldier_Infantry) == 1000);
// The offset of 100 is checked for the first and last battle only, 1 to 101 and 11 to 111; the
// battles between them must be kept in step by hand.
static_assert(static_cast<int32_t>(BattleScene::SarvoBattle) == 100 + static_cast<int32_t>(IDMapBattle::Sarvo));
static_assert(static_cast<int32_t>(BattleScene::CommandBunkerBattle) ==
              100 + static_cast<int32_t>(IDMapBattle::CommandBunker));

// A named value of an enumeration.
template <class E>
struct EnumEntry {
    E value;
    // The tables below fill this from string literals, so a view returned by EnumName stays valid
    // for the whole run.
    std::string_view name;
};

// Every named value of an enumeration with its name, in declaration order.
template <class E>
struct EnumTable;

// The general template is only declared, so using EnumName with an enumeration that has no
// specialisation fails to compile.
template <>
struct EnumTable<IDCategoryInventoryItem> {
    static constexpr EnumEntry<IDCategoryInventoryItem> entries[] = {
        {IDCategoryInventoryItem::None, "None"},
        {IDCategoryInventoryItem::Weapon, "Weapon"},
        {IDCategoryInventoryItem::Bullet, "Bullet"},
        {IDCategoryInventoryItem::Currency, "Currency"},
        {IDCategoryInventoryItem::Soldier, "Soldier"},
    };
};

template <>
struct EnumTable<IDCurrencyItem> {
    static constexpr EnumEntry<IDCurrencyItem> entries[] = {
        {IDCurrencyItem::None, "None"},
        {IDCurrencyItem::VelkCoin, "VelkCoin"},
        {IDCurrencyItem::Star, "Star"},
    };
};

template <>
struct EnumTable<IDInventoryItem> {
    // The array takes its size from the entries, so nothing reports an enumerator left out; it
    // would simply read as undefined.
    static constexpr EnumEntry<IDInventoryItem> entries[] = {
        {IDInventoryItem::None, "None"},
        {IDInventoryItem::Howitzer_105mm, "Howitzer_105mm"},
        {IDInventoryItem::SMG_K50, "SMG_K50"},
        {IDInventoryItem::AR_MAS, "AR_MAS"},
        {IDInventoryItem::DP28, "DP28"},
        {IDInventoryItem::AntiTankGun_Bazoka, "AntiTankGun_Bazoka"},
        {IDInventoryItem::RocketArtillery_Katyusha_H6, "RocketArtillery_Katyusha_H6"},
        {IDInventoryItem::AntiAircraftArtillery_37mm, "AntiAircraftArtillery_37mm"},
        {IDInventoryItem::MountainArtillery_75mm, "MountainArtillery_75mm"},
        {IDInventoryItem::Mortar_60mm, "Mortar_60mm"},
        {IDInventoryItem::Mortar_120mm, "Mortar_120mm"},
        {IDInventoryItem::BlowUp, "BlowUp"},
        {IDInventoryItem::Grenade, "Grenade"},
        {IDInventoryItem::Bullet_105mm, "Bullet_105mm"},
        {IDInventoryItem::Bullet_7d62x25mm, "Bullet_7d62x25mm"},
        {IDInventoryItem::Bullet_9mm, "Bullet_9mm"},
        {IDInventoryItem::Bullet_Bazoka, "Bullet_Bazoka"},
        {IDInventoryItem::Bullet_Katyusha_H6, "Bullet_Katyusha_H6"},
        {IDInventoryItem::Bullet_37mm, "Bullet_37mm"},
        {IDInventoryItem::Bullet_75mm, "Bullet_75mm"},
        {IDInventoryItem::Bullet_Mortar_60mm, "Bullet_Mortar_60mm"},
        {IDInventoryItem::Bullet_Mortar_120mm, "Bullet_Mortar_120mm"},
        {IDInventoryItem::Soldier_Infantry, "Soldier_Infantry"},
    };
};

template <>
struct EnumTable<IDEnemyInventoryItem> {
    static constexpr EnumEntry<IDEnemyInventoryItem> entries[] = {
        {IDEnemyInventoryItem::None, "None"},
        {IDEnemyInventoryItem::Howitzer_105mm, "Howitzer_105mm"},
        {IDEnemyInventoryItem::MAS_36, "MAS_36"},
        {IDEnemyInventoryItem::Mat49, "Mat49"},
        {IDEnemyInventoryItem::M1_Garand, "M1_Garand"},
        {IDEnemyInventoryItem::RPD, "RPD"},
        {IDEnemyInventoryItem::Soldier_Infantry, "Soldier_Infantry"},
    };
};

template <>
struct EnumTable<IDMapBattle> {
    static constexpr EnumEntry<IDMapBattle> entries[] = {
        {IDMapBattle::None, "None"},
        {IDMapBattle::Sarvo, "Sarvo"},
        {IDMapBattle::Tessan, "Tessan"},
        {IDMapBattle::Orlin, "Orlin"},
        {IDMapBattle::Fennet, "Fennet"},
        {IDMapBattle::Brasko, "Brasko"},
        {IDMapBattle::Tolvin, "Tolvin"},
        {IDMapBattle::Quarrin, "Quarrin"},
        {IDMapBattle::Kelmor, "Kelmor"},
        {IDMapBattle::Vantor, "Vantor"},
        {IDMapBattle::Hollin, "Hollin"},
        {IDMapBattle::CommandBunker, "CommandBunker"},
    };
};

template <>
struct EnumTable<BattleScene> {
    // These strings double as scene keys, so renaming one changes the key that EnumName returns
    // for the battle.
    static constexpr EnumEntry<BattleScene> entries[] = {
        {BattleScene::SarvoBattle, "SarvoBattle"},
        {BattleScene::TessanBattle, "TessanBattle"},
        {BattleScene::OrlinBattle, "OrlinBattle"},
        {BattleScene::FennetBattle, "FennetBattle"},
        {BattleScene::BraskoBattle, "BraskoBattle"},
        {BattleScene::TolvinBattle, "TolvinBattle"},
        {BattleScene::QuarrinBattle, "QuarrinBattle"},
        {BattleScene::KelmorBattle, "KelmorBattle"},
        {BattleScene::VantorBattle, "VantorBattle"},
        {BattleScene::HollinBattle, "HollinBattle"},
        {BattleScene::CommandBunkerBattle, "CommandBunkerBattle"},
    };
};

template <>
struct EnumTable<MapBattlePlayStatus> {
    // The text repeats the enumerator's spelling exactly, CommingSoon included.
    static constexpr EnumEntry<MapBattlePlayStatus> entries[] = {
        {MapBattlePlayStatus::CommingSoon, "CommingSoon"},
        {MapBattlePlayStatus::Locked, "Locked"},
        {MapBattlePlayStatus::Unlocked, "Unlocked"},
        {MapBattlePlayStatus::Won, "Won"},
    };
};

template <>
struct EnumTable<BattleDiffType> {
    static constexpr EnumEntry<BattleDiffType> entries[] = {
        {BattleDiffType::None, "None"},
        {BattleDiffType::Normal, "Normal"},
        {BattleDiffType::Hard, "Hard"},
        {BattleDiffType::VeryHard, "VeryHard"},
    };
};

template <>
struct EnumTable<CountryBattle> {
    static constexpr EnumEntry<CountryBattle> entries[] = {
        {CountryBattle::VietNam, "VietNam"},
        {CountryBattle::France, "France"},
    };
};

template <>
struct EnumTable<SceneEnum> {
    static constexpr EnumEntry<SceneEnum> entries[] = {
        {SceneEnum::Loading, "Loading"},
        {SceneEnum::HomeMenu, "HomeMenu"},
    };
};

// The enumerator's name ("Howitzer_105mm", "SarvoBattle", ...), or an empty view for a value
// the enumeration does not name. A battle scene's name is the scene key of that battle.
template <class E>
constexpr std::string_view EnumName(E value) {
    // The scan compares values, not positions, so gaps in the numbering do no harm: item 78 yields
    // "Bullet_Mortar_120mm", while 2 matches nothing and yields the empty view.
    for (const auto& entry : EnumTable<E>::entries)
        if (entry.value == value) return entry.name;
    return {};
}

// Whether the enumeration names `value`.
template <class E>
constexpr bool IsDefined(E value) {
    // This works because no table entry has an empty name. None is listed in the tables of the
    // enumerations that have it, so it counts as defined; a caller that needs a real item must
    // rule it out separately.
    return !EnumName(value).empty();
}

// The underlying number of an enumeration value.
template <class E>
constexpr int32_t EnumToInt(E value) {
    // The enumerations in this header are all int32_t underneath, so the cast keeps the value,
    // even one without a name.
    return static_cast<int32_t>(value);
}

// Compares the text near the end of the longest table, so the scan has to pass the entries before
// it.
static_assert(EnumName(IDInventoryItem::Bullet_Mortar_120mm) == "Bullet_Mortar_120mm");
// 2 lies in the gap between Weapon (1) and Bullet (3), so it must come out as undefined.
static_assert(!IsDefined(static_cast<IDCategoryInventoryItem>(2)));
