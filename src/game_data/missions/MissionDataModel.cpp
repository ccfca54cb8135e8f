#include "src/game_data/missions/MissionDataModel.h"

#include "engine/platform/Clock.h"

namespace MorvaGames::Velk21::SystemMission {

void MissionDataModel::SetTimeEnd() {
    if (cycleType == MissionCycleType::Infinity) {
        TimeEnd = Eng::DateTime(Eng::DateTime::MaxTicks, Eng::DateTime::Kind::Utc);
        return;
    }
    // AddDays stops at the largest date.
    TimeEnd = TimeStart.AddDays(static_cast<double>(EnumToInt(cycleType)));
}

bool MissionDataModel::IsExpired() const { return TimeEnd < Eng::Clock::UtcNow(); }

} // namespace MorvaGames::Velk21::SystemMission
