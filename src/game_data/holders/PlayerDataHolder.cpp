/*
 * Loads the player record, waits for a new identifier to be saved when the record is empty, then
 * marks the holder loaded.
 */
#include "src/game_data/holders/PlayerDataHolder.h"

#include "src/game_data/storage/RecordJsonDefine.h"

#include "engine/platform/Random.h"

Eng::Task<void> PlayerDataHolder::LoadDataAsync() {
    data = co_await LoadDataLocalAsync();
    if (data.IsEmpty()) {
        data = PlayerDataModel(Eng::Random::NewGuid());
        co_await SaveDataLocalAsync();
    }
    DoneLoadData();
}

GAME_JSON_RECORD_DEFINE(PlayerDataModel, playerId)
