/*
 * Drives the aim marker and the detail sheet of the campaign map. Awake hides the marker and Start
 * paints the flags; afterwards SetupInfoBattle stores the chosen battle's record in _battleData,
 * which OnClickPlay later judges and starts. SetupInfoBattle therefore has to run before a press
 * on play means anything. The open and close animation is separate and shares only the marker and
 * its overlay with it.
 */
#include "src/front_end/map_battle/MapBattleAimController.h"

#include "src/core/language/LocaleMapBattleHelper.h"
#include "src/front_end/map_battle/BattleDifficulty.h"
#include "src/front_end/map_battle/MapBattleRequireItemScreen.h"
#include "src/game_data/report_views/ItemSprites.h"
#include "src/ui/overlays/MonoToast.h"
#include "src/ui/screens/ScreenContainer.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UITweens.h"

namespace Velk21::MapBattle {

namespace {
namespace UI = MorvaGames::Core::UINavigator;
constexpr const char* kToastKey = "prefab_toast_default";
constexpr const char* kReadyScreenKey = "prefab_ready_to_battle_screen";
} // namespace

void MapBattleAimController::Inject(Eng::DI::IObjectResolver& resolver) {
    _mapBattleData = resolver.TryResolve<MapBattleDataHolder>();
}

void MapBattleAimController::Awake() {
    if (aimMapBattle) {
        cGAimMapBattle = aimMapBattle->gameObject().GetComponent<Eng::CanvasGroup>();
        // Zero scale makes the first opening grow from nothing; a finished close leaves 0.5, so
        // later openings grow from half size.
        aimMapBattle->SetLocalScale({0, 0, 0});
    }
    if (cGAimMapBattle) cGAimMapBattle->SetAlpha(0);
    if (btnPlay) btnPlay->onClick.AddListener(Eng::Event<>::Handler::Bind(this, &MapBattleAimController::OnClickPlay));
    toastLockBattleStr = MorvaGames::LocaleMapBattleHelper::GetToastLockedBattle();
    toastCommingSoonBattleStr = MorvaGames::LocaleMapBattleHelper::GetToastCommingSoonBattle();
}

void MapBattleAimController::Start() {
    // Without the flag pictures or the loaded progress, the flags keep whatever sprite they
    // already have.
    if (!flagHoldConfig || !_mapBattleData || !_mapBattleData->Data()) return;
    Eng::Sprite* won = ItemSprites::Get(flagHoldConfig->GetFlagSprite(CountryBattle::VietNam));
    Eng::Sprite* other = ItemSprites::Get(flagHoldConfig->GetFlagSprite(CountryBattle::France));
    const BattleDiffType diff = CurrentDifficulty(_mapBattleData);
    for (const MapBattleData& entry : _mapBattleData->Data()->DataRuntime) {
        const AimBattleConfig* config = GetAimBattleConfig(entry.idBattle);
        if (!config || !config->flagHold) continue;
        // Anything short of a win at the current difficulty, locked battles included, gets the
        // second flag.
        config->flagHold->SetSprite(entry.GetBattleStatus(diff) == MapBattlePlayStatus::Won ? won : other);
    }
}

const AimBattleConfig* MapBattleAimController::GetAimBattleConfig(IDMapBattle id) const {
    for (const auto& c : aimBattleConfigs)
        if (c.iDMapBattle == id) return &c;
    return nullptr;
}

Eng::Transform* MapBattleAimController::GetAimTransform(IDMapBattle id) const {
    const AimBattleConfig* c = GetAimBattleConfig(id);
    return c ? c->tfAim.get() : nullptr;
}

void MapBattleAimController::SetupInfoBattle(IDMapBattle id) {
    // A battle without a place on the map leaves the marker where it was.
    if (Eng::Transform* anchor = GetAimTransform(id)) {
        if (overlayAim) overlayAim->transform().SetPosition(anchor->position());
        if (aimMapBattle) aimMapBattle->SetPosition(anchor->position());
    }
    // The record is kept by value, so the play button judges the progress as it stood when the
    // battle was chosen. Without a holder it is a default record.
    _battleData = _mapBattleData ? _mapBattleData->GetBattleData(id) : MapBattleData{};
    const std::string name = MorvaGames::LocaleMapBattleHelper::GetLocalizeName(id);
    if (txtAimNameBattle) txtAimNameBattle->SetText(name);
    if (txtNameBattle) txtNameBattle->SetText(name);
    if (txtDescriptionBattle) txtDescriptionBattle->SetText(MorvaGames::LocaleMapBattleHelper::GetLocalizeDetail(id));
    // Either reason shows the lock: a battle unlocked in the progress still counts as locked here
    // while its config status is coming soon.
    const bool locked = _battleData.GetBattleStatus(CurrentDifficulty(_mapBattleData)) == MapBattlePlayStatus::Locked ||
                        _battleData.configPlayStatus == MapBattlePlayStatus::CommingSoon;
    if (imgLockIcon) imgLockIcon->gameObject().SetActive(locked);
}

void MapBattleAimController::OnChangeSheetDetailBattleStatus(bool isOn) {
    // Both tweens stop before new ones start, since an old pair would write the same alpha and
    // scale. A close left running could also switch off a marker that was just reopened.
    _fade.Kill();
    _scale.Kill();
    if (!aimMapBattle || !cGAimMapBattle) return;
    // The completion callbacks capture these handles instead of this, and test each one before
    // use.
    Eng::Ref<Eng::CanvasGroup> grid = gridCanvasGroup;
    Eng::Ref<Eng::CanvasGroup> overlay = overlayAim;
    Eng::Ref<Eng::Transform> aim = aimMapBattle;
    if (isOn) {
        if (overlay) overlay->gameObject().SetActive(true);
        aim->gameObject().SetActive(true);
        _fade = Eng::Tween::DOFade(*cGAimMapBattle, 1, kAimDuration).SetLink(this);
        // The grid vanishes only once the marker is at full size, so it stays visible for the 0.2
        // seconds of growth.
        _scale = Eng::Tween::DOScale(*aim, Eng::Vec3{1, 1, 1}, kAimDuration).SetLink(this).OnComplete([grid] {
            if (grid) grid->SetAlpha(0);
        });
    } else {
        // Closing restores the grid at once, before the marker fades. The marker and overlay are
        // deactivated only at the end, so that the fade can be seen.
        if (grid) grid->SetAlpha(1);
        _fade = Eng::Tween::DOFade(*cGAimMapBattle, 0, kAimDuration).SetLink(this);
        _scale = Eng::Tween::DOScale(*aim, Eng::Vec3{0.5f, 0.5f, 0.5f}, kAimDuration).SetLink(this).OnComplete([overlay, aim] {
            if (overlay) overlay->gameObject().SetActive(false);
            if (aim) aim->gameObject().SetActive(false);
        });
    }
}

void MapBattleAimController::OnClickPlay() {
    // Coming soon is tested first, so a battle that is also locked gets the coming-soon message.
    if (_battleData.configPlayStatus == MapBattlePlayStatus::CommingSoon) {
        UI::MonoToast::ShowToast(kToastKey, toastCommingSoonBattleStr, kToastSeconds).Forget();
        return;
    }
    if (_battleData.GetBattleStatus(CurrentDifficulty(_mapBattleData)) == MapBattlePlayStatus::Locked) {
        UI::MonoToast::ShowToast(kToastKey, toastLockBattleStr, kToastSeconds).Forget();
        return;
    }
    PlayRoutine(_battleData.idBattle).Forget();
}

// The id is taken by value and no member is read after the await, so the routine does not depend
// on this controller once the push is running. The cast gives nullptr for a null or different
// screen, which is then left unfilled.
Eng::Task<void> MapBattleAimController::PlayRoutine(IDMapBattle id) {
    UI::Screen* screen = co_await UI::ScreenContainer::Push(kReadyScreenKey);
    if (auto* ready = dynamic_cast<MapBattleRequireItemScreen*>(screen)) ready->SetData(id);
}

} // namespace Velk21::MapBattle
