/*
 * Works out when a mission ends and whether that time has passed, and defines how the mission
 * records are written as JSON.
 */
#include "src/game_data/missions/MissionDataModel.h"

#include "src/game_data/storage/RecordJsonDefine.h"

#include "engine/platform/Clock.h"

namespace MorvaGames::Velk21::SystemMission {

void MissionDataModel::SetTimeEnd() {
    // Infinity has the value 0, so adding its days would end the mission at the moment it starts.
    // Weekly adds 7 days to TimeStart, which must therefore be set first.
    if (cycleType == MissionCycleType::Infinity) {
        TimeEnd = Eng::DateTime(Eng::DateTime::MaxTicks, Eng::DateTime::Kind::Utc);
        return;
    }
    // AddDays stops at the largest date.
    TimeEnd = TimeStart.AddDays(static_cast<double>(EnumToInt(cycleType)));
}

// At exactly TimeEnd the mission has not expired yet.
bool MissionDataModel::IsExpired() const { return TimeEnd < Eng::Clock::UtcNow(); }

// The read-only values follow the fields in the file; readers ignore them.
void EngJsonWriteExtra(Eng::Json& json, const MissionDataModel& value) {
    json["IsCompleted"] = value.IsCompleted();
    json["IsExpired"] = value.IsExpired();
    json["IsCanClaim"] = value.IsCanClaim();
}

GAME_JSON_RECORD_DEFINE(MissionRewardData, rewards)
GAME_JSON_RECORD_DEFINE(MissionDataModel, id, amount, amountPass, TimeStart, TimeEnd, cycleType, rewardData,
                        missionType, extraDataJson, isClaimed)
GAME_JSON_RECORD_DEFINE(MissionWinBattleExtraData, battleId)
GAME_JSON_RECORD_DEFINE(MissionDestroyEnemyExtraData, enemyId)

} // namespace MorvaGames::Velk21::SystemMission
