#pragma once
// The stored mission record, its enumerations, and the four mission events.
#include "src/game_data/records/GameEnums.h"
#include "src/game_data/records/InventoryItemDataModel.h"
#include "src/game_data/storage/RecordJson.h"

#include "engine/platform/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace MorvaGames::Velk21::SystemMission {

enum class MissionType : int32_t { DailyBattle = 0, WinBattle = 1, WinAnyBattle = 2, DestroyEnemy = 3, DailyLogin = 4 };

// The value is the cycle's length in days.
enum class MissionCycleType : int32_t { Infinity = 0, Daily = 1, Weekly = 7, Monthly = 30, Yearly = 365 };

// What claiming a mission pays.
struct MissionRewardData {
    std::vector<InventoryItemDataModel> rewards;
};
GAME_JSON_RECORD_DECLARE(MissionRewardData)

// One mission as stored: a value record; a changed copy must be written back.
struct MissionDataModel {
    std::string id;      // "daily_battle", "win_battle", "destroy_enemy", "daily_login" (informative)
    int32_t amount = 0;  // progress, 0 to amountPass
    int32_t amountPass = 0;
    Eng::DateTime TimeStart{0, Eng::DateTime::Kind::Utc};
    Eng::DateTime TimeEnd{0, Eng::DateTime::Kind::Utc};
    MissionCycleType cycleType = MissionCycleType::Infinity;
    MissionRewardData rewardData;
    MissionType missionType = MissionType::DailyBattle;
    // The kind's target as JSON ({"battleId":n} or {"enemyId":n}); null for the other kinds.
    std::optional<std::string> extraDataJson;
    bool isClaimed = false;

    // TimeEnd = TimeStart plus the cycle's days, or the largest date for Infinity.
    void SetTimeEnd();

    bool IsCompleted() const { return amount >= amountPass; }
    // TimeEnd is earlier than the current UTC time (Eng::Clock).
    bool IsExpired() const;
    bool IsCanClaim() const { return IsCompleted() && !isClaimed; }
};

// In the file the read-only values IsCompleted, IsExpired and IsCanClaim follow the fields;
// readers ignore them.
GAME_JSON_RECORD_DECLARE(MissionDataModel)

// ---- Mission events (bus payloads) ----------------------------------------------------------

// A battle ended, won or lost.
struct MissionDailyBattleExtraData {};

// A battle was won. Also the win-battle mission's target as stored in extraDataJson.
struct MissionWinBattleExtraData {
    IDMapBattle battleId = IDMapBattle::None;
};
GAME_JSON_RECORD_DECLARE(MissionWinBattleExtraData)

// One enemy unit of this kind was destroyed. Also the destroy mission's target.
struct MissionDestroyEnemyExtraData {
    IDEnemyInventoryItem enemyId = IDEnemyInventoryItem::None;
};
GAME_JSON_RECORD_DECLARE(MissionDestroyEnemyExtraData)

// The player entered the home scene.
struct MissionDailyLoginExtraData {};

} // namespace MorvaGames::Velk21::SystemMission
