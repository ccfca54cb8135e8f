/*
 * Counts mission progress from bus events and produces the localised titles and descriptions. Each
 * of the four kinds subscribes its own handler in its constructor, and that handler leads to the
 * shared OnMissionEvent, which changes the mission's own record and raises the callbacks.
 * Win-battle and destroy-enemy missions first compare the payload with a target, which a new
 * mission writes into its record as JSON and a restored one reads back. Dispose ends the
 * subscription and is also run by each kind's destructor.
 */
#include "src/game_data/missions/MissionBase.h"

#include "src/core/language/LocaleInventoryHelper.h"
#include "src/core/language/LocaleMapBattleHelper.h"
#include "src/core/language/LocaleTables.h"
#include "src/core/message/MorvaPipe.h"

#include "engine/l10n/Format.h"
#include "engine/l10n/Localization.h"
#include "engine/log/Log.h"
#include "engine/platform/Json.h"

#include <optional>

namespace MorvaGames::Velk21::SystemMission {

using MorvaMessage::MorvaPipe;

namespace {

// The target stored in a mission's extraDataJson: an object whose member `member` is a number
// the target record reads. nullopt (with a warning naming the mission) for anything else.
template <class T>
std::optional<T> ReadTarget(const MissionDataModel& data, const char* member) {
    // Whichever step fails leaves its reason here for the warning below; only a fully read target
    // returns before it.
    std::string problem;
    if (!data.extraDataJson) {
        problem = "it has no target";
    } else if (auto json = Eng::ParseJson(*data.extraDataJson, &problem)) {
        // The member is looked for before the conversion, so {} is reported as a missing member.
        // An array such as [3] gets the same message, because it is not an object.
        if (!json->is_object() || !json->contains(member)) {
            problem = std::string("the member \"") + member + "\" is missing";
        } else if (auto target = Eng::TryFromJson<T>(*json, &problem)) {
            return target;
        }
    }
    Eng::Log::Warning("[Mission] the stored mission \"" + data.id + "\" of type " +
                      std::to_string(EnumToInt(data.missionType)) + " cannot be read (" + problem +
                      "); it will not count");
    return std::nullopt;
}

template <class T>
std::string TargetJson(const T& target) {
    // The text must stay readable by ReadTarget, which gets it back when the stored mission is
    // restored.
    return Eng::DumpJson(Eng::ToJsonValue(target));
}

} // namespace

// ---- MissionBase ----------------------------------------------------------------------------

std::string MissionBase::GetLocale(std::string_view keyLocale) {
    return Eng::LocalizationSettings::GetLocalizedString(LocaleTables::Mission, keyLocale);
}

std::string MissionBase::GetMissionTitle() {
    // The number of the type selects the text: DestroyEnemy is 3, so its key ends in 3.
    // Renumbering MissionType would pair missions with other texts.
    TitleStr = GetLocale(Eng::Format(LocaleTables::MissionTitleKey, EnumToInt(Data.missionType)));
    return TitleStr;
}

std::string MissionBase::DescriptionFormat() {
    return GetLocale(Eng::Format(LocaleTables::MissionDescKey, EnumToInt(Data.missionType)));
}

void MissionBase::OnMissionEvent() {
    // With a target of 3, an event at 2 moves the amount to 3 and raises both callbacks; a further
    // event leaves it at 3 and raises both again.
    if (Data.amount < Data.amountPass) ++Data.amount;
    // The amount is updated before either callback runs, so both see the new progress.
    if (Data.amount >= Data.amountPass && OnCompleteMission) OnCompleteMission();
    if (OnChangeMission) OnChangeMission();
}

// ---- MissionDailyBattle ---------------------------------------------------------------------

MissionDailyBattle::MissionDailyBattle(MissionDataModel data) : MissionBase(std::move(data)) {
    MorvaPipe::Subscriber<MissionDailyBattleExtraData>(this, &MissionDailyBattle::OnDailyBattle, _busOwner);
    _listening = true;
}

// The unsubscription belongs in this destructor and not in the base's: by the time the base is
// destroyed, the part of the object that holds the handler is gone.
MissionDailyBattle::~MissionDailyBattle() { Dispose(); }

void MissionDailyBattle::Dispose() {
    if (!_listening) return;
    // Cleared first, so the destructor's call after an explicit Dispose returns at the check above
    // and does not unsubscribe twice.
    _listening = false;
    MorvaPipe::Unsubscriber<MissionDailyBattleExtraData>(this, &MissionDailyBattle::OnDailyBattle);
}

void MissionDailyBattle::OnDailyBattle(MissionDailyBattleExtraData) { OnMissionEvent(); }

std::string MissionDailyBattle::GetMissionDescription() {
    DescriptionStr = Eng::Format(DescriptionFormat(), Data.amountPass);
    return DescriptionStr;
}

// ---- MissionWinBattle -----------------------------------------------------------------------

MissionWinBattle::MissionWinBattle(MissionDataModel data) : MissionBase(std::move(data)) {
    // The parameter has already been moved into the base, so the target is read from Data. This
    // comes before the subscription, so the handler finds the target in place from its first
    // event.
    if (auto target = ReadTarget<MissionWinBattleExtraData>(Data, "battleId")) {
        ExtraData = *target;
        _hasTarget = true;
    }
    // The mission subscribes even when it has no target; OnWinBattle then ignores every event.
    MorvaPipe::Subscriber<MissionWinBattleExtraData>(this, &MissionWinBattle::OnWinBattle, _busOwner);
    _listening = true;
}

MissionWinBattle::MissionWinBattle(MissionDataModel data, IDMapBattle battleId) : MissionBase(std::move(data)) {
    ExtraData.battleId = battleId;
    _hasTarget = true;
    // Replaces any target text that came with the record, so that what is saved matches ExtraData.
    Data.extraDataJson = TargetJson(ExtraData);
    MorvaPipe::Subscriber<MissionWinBattleExtraData>(this, &MissionWinBattle::OnWinBattle, _busOwner);
    _listening = true;
}

MissionWinBattle::~MissionWinBattle() { Dispose(); }

void MissionWinBattle::Dispose() {
    if (!_listening) return;
    _listening = false;
    MorvaPipe::Unsubscriber<MissionWinBattleExtraData>(this, &MissionWinBattle::OnWinBattle);
}

void MissionWinBattle::OnWinBattle(MissionWinBattleExtraData payload) {
    // Without the _hasTarget test, a mission whose target could not be read would still hold None
    // and would match an event that carries None.
    if (_hasTarget && payload.battleId == ExtraData.battleId) OnMissionEvent();
}

std::string MissionWinBattle::GetMissionDescription() {
    DescriptionStr = Eng::Format(DescriptionFormat(), LocaleMapBattleHelper::GetLocalizeName(ExtraData.battleId));
    return DescriptionStr;
}

// ---- MissionDestroyEnemy --------------------------------------------------------------------

MissionDestroyEnemy::MissionDestroyEnemy(MissionDataModel data) : MissionBase(std::move(data)) {
    if (auto target = ReadTarget<MissionDestroyEnemyExtraData>(Data, "enemyId")) {
        ExtraData = *target;
        _hasTarget = true;
    }
    MorvaPipe::Subscriber<MissionDestroyEnemyExtraData>(this, &MissionDestroyEnemy::OnDestroyEnemy, _busOwner);
    _listening = true;
}

MissionDestroyEnemy::MissionDestroyEnemy(MissionDataModel data, IDEnemyInventoryItem enemyId)
    : MissionBase(std::move(data)) {
    ExtraData.enemyId = enemyId;
    _hasTarget = true;
    // Written into the record because ExtraData itself is not part of what is stored; the other
    // constructor rebuilds it from this text.
    Data.extraDataJson = TargetJson(ExtraData);
    MorvaPipe::Subscriber<MissionDestroyEnemyExtraData>(this, &MissionDestroyEnemy::OnDestroyEnemy, _busOwner);
    _listening = true;
}

MissionDestroyEnemy::~MissionDestroyEnemy() { Dispose(); }

void MissionDestroyEnemy::Dispose() {
    if (!_listening) return;
    _listening = false;
    MorvaPipe::Unsubscriber<MissionDestroyEnemyExtraData>(this, &MissionDestroyEnemy::OnDestroyEnemy);
}

void MissionDestroyEnemy::OnDestroyEnemy(MissionDestroyEnemyExtraData payload) {
    // The payload carries a kind but no quantity, so one event counts one unit: a target of 6
    // needs six matching events.
    if (_hasTarget && payload.enemyId == ExtraData.enemyId) OnMissionEvent();
}

std::string MissionDestroyEnemy::GetMissionDescription() {
    // The enemy's name comes from the inventory texts, under the weapon key with the enemy's
    // number, and not from the mission table.
    const std::string enemyName =
        LocaleInventoryHelper::GetLocale(Eng::Format(LocaleTables::WeaponKey, EnumToInt(ExtraData.enemyId)));
    DescriptionStr = Eng::Format(DescriptionFormat(), Data.amountPass, enemyName);
    return DescriptionStr;
}

// ---- MissionDailyLogin ----------------------------------------------------------------------

MissionDailyLogin::MissionDailyLogin(MissionDataModel data) : MissionBase(std::move(data)) {
    MorvaPipe::Subscriber<MissionDailyLoginExtraData>(this, &MissionDailyLogin::OnDailyLogin, _busOwner);
    _listening = true;
}

MissionDailyLogin::~MissionDailyLogin() { Dispose(); }

void MissionDailyLogin::Dispose() {
    if (!_listening) return;
    _listening = false;
    MorvaPipe::Unsubscriber<MissionDailyLoginExtraData>(this, &MissionDailyLogin::OnDailyLogin);
}

void MissionDailyLogin::OnDailyLogin(MissionDailyLoginExtraData) { OnMissionEvent(); }

std::string MissionDailyLogin::GetMissionDescription() {
    // The text has no placeholder and is shown as it is.
    DescriptionStr = DescriptionFormat();
    return DescriptionStr;
}

} // namespace MorvaGames::Velk21::SystemMission
