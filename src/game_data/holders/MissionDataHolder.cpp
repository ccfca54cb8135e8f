/*
 * Runs the player's set of missions: live mission objects are the working state, and the saved
 * records are copies of their Data. Loading turns records into live missions, or generates a new
 * set when there are none or one has expired. SaveData goes the other way and rebuilds the records
 * from the live list. ReplaceLiveMissions swaps the live list, so that replaced missions are
 * disposed. A new set needs BattleDataHolder, from which the battle to win is picked.
 */
#include "src/game_data/holders/MissionDataHolder.h"

#include "src/game_data/storage/RecordJsonDefine.h"

#include "src/game_data/missions/MissionGenerator.h"

#include "engine/log/Log.h"

#include <stdexcept>
#include <string>

using namespace MorvaGames::Velk21::SystemMission;

namespace {

// The live mission of a stored record, or nullptr for a type without a mission kind.
std::shared_ptr<MissionBase> MakeLiveMission(const MissionDataModel& record) {
    // A mission type needs a case here to survive a reload; without one its record gets no live
    // mission.
    switch (record.missionType) {
    case MissionType::DailyBattle:
        return std::make_shared<MissionDailyBattle>(record);
    case MissionType::WinBattle:
        return std::make_shared<MissionWinBattle>(record);
    case MissionType::DestroyEnemy:
        return std::make_shared<MissionDestroyEnemy>(record);
    case MissionType::DailyLogin:
        return std::make_shared<MissionDailyLogin>(record);
    default:
        return nullptr;
    }
}

void DisposeAll(const std::vector<std::shared_ptr<MissionBase>>& missions) {
    for (const auto& mission : missions)
        if (mission) mission->Dispose();
}

} // namespace

MissionDataHolder::~MissionDataHolder() { DisposeAll(ListMissionBase); }

void MissionDataHolder::ReplaceLiveMissions(std::vector<std::shared_ptr<MissionBase>> missions) {
    // The old list is set aside and disposed last, so whatever Dispose sets off already meets the
    // new list.
    std::vector<std::shared_ptr<MissionBase>> old = std::move(ListMissionBase);
    ListMissionBase = std::move(missions);
    DisposeAll(old);
}

Eng::Task<void> MissionDataHolder::LoadDataAsync() {
    data = co_await LoadDataLocalAsync();
    ReplaceLiveMissions({});
    if (data.IsEmpty()) {
        data.SetDefault();
        GenerateDefaultData();
        co_await SaveDataLocalAsync();
    } else {
        bool anyExpired = false;
        std::vector<std::shared_ptr<MissionBase>> restored;
        for (const auto& record : data.dataRuntime) {
            // One expired record is enough to replace the whole set.
            if (record.IsExpired()) anyExpired = true;
            if (auto mission = MakeLiveMission(record)) {
                restored.push_back(std::move(mission));
            } else {
                Eng::Log::Warning("[MissionDataHolder] the stored mission \"" + record.id + "\" has type " +
                                  std::to_string(EnumToInt(record.missionType)) +
                                  ", which no mission kind plays; it is left out");
            }
        }
        ReplaceLiveMissions(std::move(restored));
        if (anyExpired) {
            GenerateDefaultData();
            // GenerateDefaultData appended its four records to the stored ones, so four old ones
            // would make eight; clearing and copying the live list again leaves four.
            data.dataRuntime.clear();
            for (const auto& mission : ListMissionBase) data.dataRuntime.push_back(mission->Data);
            SaveDataLocal();
        }
    }
    DoneLoadData();
}

IDMapBattle MissionDataHolder::ChooseBattleToWin() const {
    if (!BattleDataHolder) throw std::logic_error("MissionDataHolder: no battle progress holder set");
    IDMapBattle battle = IDMapBattle::Sarvo;
    const auto progress = BattleDataHolder->Data();
    if (!progress) return battle;
    for (const auto& entry : progress->DataRuntime) {
        if (entry.configPlayStatus == MapBattlePlayStatus::CommingSoon) continue;
        // There is no break, so the last unlocked battle is taken: Won, Unlocked, Locked picks the
        // second. With none unlocked, Sarvo stays.
        if (entry.GetBattleStatus(progress->currentDiffType) == MapBattlePlayStatus::Unlocked) battle = entry.idBattle;
    }
    return battle;
}

void MissionDataHolder::GenerateDefaultData() {
    // Chosen first, because it may throw, and the current missions are then still in place.
    const IDMapBattle battle = ChooseBattleToWin();
    std::vector<std::shared_ptr<MissionBase>> missions;
    missions.push_back(MissionGenerator::GenerateDailyBattle());
    missions.push_back(MissionGenerator::GenerateWinBattle(1, battle));
    missions.push_back(MissionGenerator::GenerateDestroyEnemyRandom());
    missions.push_back(MissionGenerator::GenerateDailLogin());
    ReplaceLiveMissions(std::move(missions));
    for (const auto& mission : ListMissionBase) data.dataRuntime.push_back(mission->Data);
}

void MissionDataHolder::SaveData() {
    // Until the load is done the live list may be empty, and saving it would overwrite the stored
    // missions.
    if (!IsDoneLoad()) return;
    data.dataRuntime.clear();
    for (const auto& mission : ListMissionBase)
        if (mission) data.dataRuntime.push_back(mission->Data);
    SaveDataLocal();
}

bool MissionDataHolder::IsHaveMissionCompleted() const {
    // Asks the live missions, whose Data may be ahead of the records last saved.
    for (const auto& mission : ListMissionBase)
        if (mission && mission->Data.IsCanClaim()) return true;
    return false;
}

GAME_JSON_RECORD_DEFINE(MissionData, dataRuntime)
