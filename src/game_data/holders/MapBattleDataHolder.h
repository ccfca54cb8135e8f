#pragma once
// The player's campaign progress, in "map_battle_data.dat": each battle's state at the three
// difficulties and the difficulty last chosen on the campaign map.
#include "src/game_data/records/Catalogues.h"
#include "src/game_data/records/GameEnums.h"
#include "src/game_data/storage/DataHolder.h"
#include "src/game_data/storage/IStructable.h"
#include "src/game_data/storage/RecordJson.h"

#include <memory>
#include <vector>

// One battle of the saved list.
struct MapBattleData {
    IDMapBattle idBattle = IDMapBattle::None;
    MapBattlePlayStatus mapBattlePlayNormalStatus = MapBattlePlayStatus::CommingSoon;   // Normal
    MapBattlePlayStatus mapBattlePlayStatus = MapBattlePlayStatus::CommingSoon;         // Hard
    MapBattlePlayStatus mapBattlePlayVeryHardStatus = MapBattlePlayStatus::CommingSoon; // VeryHard
    // The battle's state in the catalogue, copied at every load; CommingSoon means the battle
    // cannot be played at all.
    MapBattlePlayStatus configPlayStatus = MapBattlePlayStatus::CommingSoon;

    // The state at a difficulty; Locked for anything but Normal, Hard and VeryHard.
    MapBattlePlayStatus GetBattleStatus(BattleDiffType diffType) const;
    // Sets the state at a difficulty; any other value is ignored.
    void SetBattleStatus(BattleDiffType diffType, MapBattlePlayStatus status);
};
GAME_JSON_RECORD_DECLARE(MapBattleData)

// The record of "map_battle_data": shared by the holder and whoever reads Data().
class MapBattleDataRuntime : public IStructable<MapBattleDataRuntime> {
public:
    static constexpr bool IsClassRecord = true;

    BattleDiffType currentDiffType = BattleDiffType::Hard;
    std::vector<MapBattleData> DataRuntime; // campaign order

    MapBattleDataRuntime SetDefault() override {
        DataRuntime = {};
        return *this;
    }
    bool IsEmpty() const { return DataRuntime.empty(); }
};
GAME_JSON_RECORD_DECLARE(MapBattleDataRuntime)

class MapBattleDataHolder final : public LocalDataHolder<MapBattleDataRuntime> {
public:
    // The battle being played (not stored): set by the battle when it starts and kept until the
    // next one starts.
    IDMapBattle idMapPlaying = IDMapBattle::None;
    // The battle catalogue; set by whoever creates the holder. Entry i of its defaultData answers
    // for entry i of the saved list.
    std::shared_ptr<MapBattleDataConfig> mapBattleDataConfig;

    // Loads the file (a new player gets one entry per catalogue battle at its configured state,
    // difficulty Normal), reconciles the states with the catalogue, and saves before reporting
    // loaded; a failed save fails the load.
    Eng::Task<void> LoadDataAsync() override;

    // A copy of the battle's entry with the catalogue's configured state, or an all-zero entry
    // (None, CommingSoon everywhere) for a battle the list does not hold.
    MapBattleData GetBattleData(IDMapBattle id) const;

    // Marks the battle won at the current difficulty, unlocks the next battle there when it is
    // locked, and saves (also when the battle is not in the list). A failed save is logged; the
    // states in memory keep the win. Refused (logged, nothing saved) before the load has finished.
    Eng::Task<void> WonBattle(IDMapBattle currentBattle);

    // Sets the difficulty chosen on the campaign map and starts a save. Refused (logged) before
    // the load has finished.
    void SetCurrentHardType(BattleDiffType diffType);

private:
    MapBattleDataRuntime& Record();
    // The catalogue's configured state for saved position `index` (CommingSoon past its end).
    MapBattlePlayStatus ConfigStatusAt(size_t index) const;
    // Opens what the catalogue now opens and recomputes every locked or unlocked state from the
    // battle before it. Entries past the end of the catalogue are left as they are, except that
    // their configured state reads CommingSoon.
    void CheckingData();
};
