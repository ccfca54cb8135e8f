/*
 * Tracks which battles are locked, unlocked or won at each difficulty and keeps those states in
 * line with the battle catalogue. The saved list and the catalogue are matched by position, not by
 * id, so the order of both matters. Loading fills an empty list, lets CheckingData reconcile it
 * and saves the result; WonBattle then applies the same unlocking rule to one battle and its
 * successor. Each difficulty is a separate chain, reached through GetBattleStatus and
 * SetBattleStatus, and a win counts for currentDiffType alone.
 */
#include "src/game_data/holders/MapBattleDataHolder.h"

#include "src/game_data/storage/RecordJsonDefine.h"

#include <stdexcept>

namespace {
constexpr const char* kTag = "MapBattleDataHolder";

constexpr BattleDiffType kDifficulties[] = {BattleDiffType::Normal, BattleDiffType::Hard, BattleDiffType::VeryHard};
} // namespace

MapBattlePlayStatus MapBattleData::GetBattleStatus(BattleDiffType diffType) const {
    switch (diffType) {
    case BattleDiffType::Normal:
        return mapBattlePlayNormalStatus;
    case BattleDiffType::Hard:
        return mapBattlePlayStatus;
    case BattleDiffType::VeryHard:
        return mapBattlePlayVeryHardStatus;
    default:
        return MapBattlePlayStatus::Locked;
    }
}

void MapBattleData::SetBattleStatus(BattleDiffType diffType, MapBattlePlayStatus status) {
    switch (diffType) {
    case BattleDiffType::Normal:
        mapBattlePlayNormalStatus = status;
        break;
    case BattleDiffType::Hard:
        mapBattlePlayStatus = status;
        break;
    case BattleDiffType::VeryHard:
        mapBattlePlayVeryHardStatus = status;
        break;
    default:
        break;
    }
}

MapBattleDataRuntime& MapBattleDataHolder::Record() {
    // Before the first load there is no record; an empty one keeps early callers safe.
    if (!data) data = std::make_shared<MapBattleDataRuntime>();
    return *data;
}

MapBattlePlayStatus MapBattleDataHolder::ConfigStatusAt(size_t index) const {
    if (!mapBattleDataConfig || index >= mapBattleDataConfig->DefaultData().size())
        return MapBattlePlayStatus::CommingSoon;
    return mapBattleDataConfig->DefaultData()[index].configPlayStatus;
}

Eng::Task<void> MapBattleDataHolder::LoadDataAsync() {
    std::shared_ptr<MapBattleDataRuntime> loaded = co_await LoadDataLocalAsync();
    if (!mapBattleDataConfig) throw std::logic_error("MapBattleDataHolder: no battle catalogue set");
    // Assigned only after the catalogue check, so a load that throws there leaves the earlier
    // record in place.
    data = loaded ? loaded : std::make_shared<MapBattleDataRuntime>();
    if (data->IsEmpty()) {
        auto record = std::make_shared<MapBattleDataRuntime>();
        for (const auto& config : mapBattleDataConfig->DefaultData()) {
            MapBattleData entry;
            entry.idBattle = config.idBattle;
            entry.mapBattlePlayNormalStatus = config.configPlayStatus;
            entry.mapBattlePlayStatus = config.configPlayStatus;
            entry.mapBattlePlayVeryHardStatus = config.configPlayStatus;
            // A placeholder: CheckingData, run below on new and stored lists alike, overwrites it
            // with the catalogue's state.
            entry.configPlayStatus = MapBattlePlayStatus::CommingSoon;
            record->DataRuntime.push_back(entry);
        }
        record->currentDiffType = BattleDiffType::Normal;
        data = std::move(record);
    }
    CheckingData();
    // With None, GetBattleStatus would answer Locked for every battle and SetBattleStatus would
    // drop a win, so a real difficulty is put in.
    if (data->currentDiffType == BattleDiffType::None) data->currentDiffType = BattleDiffType::Hard;
    co_await SaveDataLocalAsync();
    DoneLoadData();
}

// Runs front to back, because each battle is judged by its predecessor's state after that one was
// reconciled. Won, Locked, Locked becomes Won, Unlocked, Locked.
void MapBattleDataHolder::CheckingData() {
    auto& list = Record().DataRuntime;
    const size_t catalogueSize = mapBattleDataConfig ? mapBattleDataConfig->DefaultData().size() : 0;
    for (size_t i = 0; i < list.size(); ++i) {
        MapBattleData& entry = list[i];
        if (i >= catalogueSize) {
            // The catalogue no longer lists a battle at this position: nothing to reconcile
            // with, and nothing makes it playable.
            entry.configPlayStatus = MapBattlePlayStatus::CommingSoon;
            continue;
        }
        const MapBattlePlayStatus configured = ConfigStatusAt(i);
        for (BattleDiffType diff : kDifficulties) {
            // Only a state still at CommingSoon takes the catalogue's value; progress already made
            // is kept. A battle opened as Unlocked behind one not yet won is set back to Locked by
            // the next step.
            if (entry.GetBattleStatus(diff) == MapBattlePlayStatus::CommingSoon &&
                configured != MapBattlePlayStatus::CommingSoon)
                entry.SetBattleStatus(diff, configured);
        }
        // The first battle has no predecessor to depend on and keeps its state.
        if (i > 0) {
            const MapBattleData& previous = list[i - 1];
            for (BattleDiffType diff : kDifficulties) {
                const MapBattlePlayStatus status = entry.GetBattleStatus(diff);
                if (status != MapBattlePlayStatus::Locked && status != MapBattlePlayStatus::Unlocked) continue;
                entry.SetBattleStatus(diff, previous.GetBattleStatus(diff) == MapBattlePlayStatus::Won
                                                ? MapBattlePlayStatus::Unlocked
                                                : MapBattlePlayStatus::Locked);
            }
        }
        entry.configPlayStatus = configured;
    }
}

MapBattleData MapBattleDataHolder::GetBattleData(IDMapBattle id) const {
    if (!data) return {};
    const auto& list = data->DataRuntime;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].idBattle != id) continue;
        MapBattleData copy = list[i];
        copy.configPlayStatus = ConfigStatusAt(i);
        return copy;
    }
    return {};
}

Eng::Task<void> MapBattleDataHolder::WonBattle(IDMapBattle currentBattle) {
    if (RefusedBeforeLoad(kTag, "WonBattle")) co_return;
    auto& record = Record();
    const BattleDiffType diff = record.currentDiffType;
    auto& list = record.DataRuntime;
    for (size_t k = 0; k < list.size(); ++k) {
        if (list[k].idBattle != currentBattle) continue;
        list[k].SetBattleStatus(diff, MapBattlePlayStatus::Won);
        // Only Locked is lifted: a successor already won stays won, and one at CommingSoon stays
        // closed. The bound check covers the last battle.
        if (k + 1 < list.size() && list[k + 1].GetBattleStatus(diff) == MapBattlePlayStatus::Locked)
            list[k + 1].SetBattleStatus(diff, MapBattlePlayStatus::Unlocked);
        break;
    }
    co_await SaveDataLocalLoggingFailure(kTag);
}

void MapBattleDataHolder::SetCurrentHardType(BattleDiffType diffType) {
    if (RefusedBeforeLoad(kTag, "SetCurrentHardType")) return;
    // This value decides which chain the next WonBattle writes to. None is stored as given and
    // becomes Hard at the next load.
    Record().currentDiffType = diffType;
    SaveDataLocal();
}

// configPlayStatus is stored too, but CheckingData replaces it at each load.
GAME_JSON_RECORD_DEFINE(MapBattleData, idBattle, mapBattlePlayNormalStatus, mapBattlePlayStatus,
                        mapBattlePlayVeryHardStatus, configPlayStatus)
GAME_JSON_RECORD_DEFINE(MapBattleDataRuntime, currentDiffType, DataRuntime)
