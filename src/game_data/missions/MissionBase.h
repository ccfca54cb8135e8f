#pragma once
// The live missions: each owns a copy of its record, listens on the bus for its one event from
// construction until it is disposed, and counts progress in that copy.
#include "src/core/message/HandlerOwner.h"
#include "src/core/message/IDisposable.h"
#include "src/game_data/missions/MissionDataModel.h"

#include <functional>
#include <string>
#include <string_view>

namespace MorvaGames::Velk21::SystemMission {

class MissionBase : public MorvaMessage::IDisposable {
public:
    MissionBase(const MissionBase&) = delete;
    MissionBase& operator=(const MissionBase&) = delete;
    ~MissionBase() override = default;

    // The mission's own record; progress is counted here.
    MissionDataModel Data;
    // Raised by each counted event: complete (on every event once the target is reached), then
    // change. Either may be empty.
    std::function<void()> OnCompleteMission;
    std::function<void()> OnChangeMission;
    // The last description and title produced.
    std::string TitleStr;
    std::string DescriptionStr;

    // The kind's localised description (kept in DescriptionStr).
    virtual std::string GetMissionDescription() = 0;
    // "mission_title_str_{type}" of "mission_table" (kept in TitleStr).
    virtual std::string GetMissionTitle();
    // Stops listening. Disposing again does nothing.
    void Dispose() override = 0;

    // The text of `keyLocale` in "mission_table", in the selected language.
    std::string GetLocale(std::string_view keyLocale);

protected:
    explicit MissionBase(MissionDataModel data) : Data(std::move(data)) {}

    // The bus checks it before each call of the mission's handler: a mission freed while a
    // publish is under way is never called.
    MorvaMessage::HandlerOwner _busOwner;

    // Counts one event: adds 1 up to the target, then raises the callbacks. Ignores expiry and
    // claim, and saves nothing.
    virtual void OnMissionEvent();

    // "mission_desc_str_{type}" of "mission_table".
    std::string DescriptionFormat();
};

// Play a battle (won or lost).
class MissionDailyBattle final : public MissionBase {
public:
    explicit MissionDailyBattle(MissionDataModel data);
    ~MissionDailyBattle() override;
    std::string GetMissionDescription() override;
    void Dispose() override;

private:
    void OnDailyBattle(MissionDailyBattleExtraData payload);
    bool _listening = false;
};

// Win one given battle.
class MissionWinBattle final : public MissionBase {
public:
    // A stored mission: the target is read back from extraDataJson. When it cannot be read the
    // mission never counts.
    explicit MissionWinBattle(MissionDataModel data);
    // A new mission for `battleId`, written into extraDataJson.
    MissionWinBattle(MissionDataModel data, IDMapBattle battleId);
    ~MissionWinBattle() override;
    std::string GetMissionDescription() override;
    void Dispose() override;

    MissionWinBattleExtraData ExtraData;
    // False for a stored mission whose target could not be read.
    bool HasTarget() const { return _hasTarget; }

private:
    void OnWinBattle(MissionWinBattleExtraData payload);
    bool _hasTarget = false;
    bool _listening = false;
};

// Destroy a number of enemy units of one kind.
class MissionDestroyEnemy final : public MissionBase {
public:
    explicit MissionDestroyEnemy(MissionDataModel data);
    MissionDestroyEnemy(MissionDataModel data, IDEnemyInventoryItem enemyId);
    ~MissionDestroyEnemy() override;
    std::string GetMissionDescription() override;
    void Dispose() override;

    MissionDestroyEnemyExtraData ExtraData;
    bool HasTarget() const { return _hasTarget; }

private:
    void OnDestroyEnemy(MissionDestroyEnemyExtraData payload);
    bool _hasTarget = false;
    bool _listening = false;
};

// Enter the home scene.
class MissionDailyLogin final : public MissionBase {
public:
    explicit MissionDailyLogin(MissionDataModel data);
    ~MissionDailyLogin() override;
    std::string GetMissionDescription() override;
    void Dispose() override;

private:
    void OnDailyLogin(MissionDailyLoginExtraData payload);
    bool _listening = false;
};

} // namespace MorvaGames::Velk21::SystemMission
