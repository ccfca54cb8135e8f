#pragma once
// The player's missions, in "mission_data.dat", and the live missions that count progress while
// the game runs. A fresh set of four daily missions is generated on the first start and at any
// start after a stored mission has expired.
#include "src/game_data/holders/MapBattleDataHolder.h"
#include "src/game_data/missions/MissionBase.h"
#include "src/game_data/storage/DataHolder.h"
#include "src/game_data/storage/IStructable.h"
#include "src/game_data/storage/RecordJson.h"

#include <memory>
#include <vector>

// The record of "mission_data".
struct MissionData : IStructable<MissionData> {
    std::vector<MorvaGames::Velk21::SystemMission::MissionDataModel> dataRuntime;

    MissionData SetDefault() override {
        dataRuntime = {};
        return *this;
    }
    bool IsEmpty() const { return dataRuntime.empty(); }
};
GAME_JSON_RECORD_DECLARE(MissionData)

class MissionDataHolder final : public LocalDataHolder<MissionData> {
public:
    using MissionBase = MorvaGames::Velk21::SystemMission::MissionBase;

    MissionDataHolder() = default;
    MissionDataHolder(const MissionDataHolder&) = delete;
    MissionDataHolder& operator=(const MissionDataHolder&) = delete;
    ~MissionDataHolder() override;

    // The live missions: daily battle, win battle, destroy enemy, daily login for a generated
    // set; file order for a restored one.
    std::vector<std::shared_ptr<MissionBase>> ListMissionBase;
    // The battle progress holder, read when a win-battle mission is generated; set by whoever
    // creates the holder.
    std::shared_ptr<MapBattleDataHolder> BattleDataHolder;

    // Restores the live missions from the file, skipping records of a type without a mission
    // kind. An empty file gets a generated set, saved before the holder reports loaded; when any
    // stored mission has expired the whole set is replaced by a generated one and a save is
    // started. Missions that are replaced stop listening.
    Eng::Task<void> LoadDataAsync() override;

    // Replaces the live missions by a new generated set (the replaced ones stop listening) and
    // appends the new records to the stored list. Throws std::logic_error without a battle
    // progress holder.
    void GenerateDefaultData();

    // Writes the live missions' records to the stored list, in list order, and starts the file
    // save. Does nothing until the missions have loaded, so an early call cannot overwrite the
    // stored missions with an empty list.
    void SaveData();

    // Whether any live mission is complete and not claimed (expired or not).
    bool IsHaveMissionCompleted() const;

private:
    // The battle a new win-battle mission targets: the last battle that is playable and unlocked
    // but not won at the current difficulty, else the first battle.
    IDMapBattle ChooseBattleToWin() const;
    void ReplaceLiveMissions(std::vector<std::shared_ptr<MissionBase>> missions);
};
