#pragma once
// The player's identity, in "player_data.dat": a random identifier made on the first start.
// The holder also tells the interstitial ads whether the player is exempt from them.
#include "src/core/ads/IExemptionIAA.h"
#include "src/game_data/storage/DataHolder.h"
#include "src/game_data/storage/IStructable.h"
#include "src/game_data/storage/RecordJson.h"

#include <string>

// The record of "player_data".
struct PlayerDataModel : IStructable<PlayerDataModel> {
    std::string playerId;

    PlayerDataModel() = default;
    explicit PlayerDataModel(std::string id) : playerId(std::move(id)) {}

    PlayerDataModel SetDefault() override {
        playerId.clear();
        return *this;
    }
    bool IsEmpty() const { return playerId.empty(); }
};
GAME_JSON_RECORD_DECLARE(PlayerDataModel)

class PlayerDataHolder final : public LocalDataHolder<PlayerDataModel>, public MorvaGames::IAA::Admob::IExemptionIAA {
public:
    // Loads the file; without an identifier (a new player, or a file that cannot be read) a new
    // one is made and saved before the holder reports loaded. A failed save fails the load.
    Eng::Task<void> LoadDataAsync() override;

    // True once the holder has loaded: from then on no interstitial ad is loaded or shown.
    bool IsExempted() override { return IsDoneLoad(); }
};
