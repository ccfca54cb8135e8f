/*
 * Checks a battle's required items against the inventory and starts its scene. SetData computes
 * the requirement list and the accept flag together, binds the rows to the list and fades the
 * content in; each row's callback runs SetData again, so the list and the flag are refreshed
 * together. OnClickPlay relies on that stored flag and does not ask the inventory again.
 * LoadBattle then works without the screen.
 */
#include "src/front_end/map_battle/MapBattleRequireItemScreen.h"

#include "src/core/language/LocaleHelper.h"
#include "src/core/language/LocaleMapBattleHelper.h"
#include "src/front_end/map_battle/ILoadingOverlay.h"
#include "src/ui/overlays/MonoToast.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/tween/UITweens.h"

namespace Velk21::MapBattle {

namespace {
namespace UI = MorvaGames::Core::UINavigator;
constexpr const char* kRedToastKey = "prefab_toast_red";
constexpr int kScenePriority = 100;
} // namespace

void MapBattleRequireItemScreen::Inject(Eng::DI::IObjectResolver& resolver) {
    _mapBattleDataConfig = resolver.TryResolve<MapBattleDataConfig>();
    _inventoryItemDataHolder = resolver.TryResolve<InventoryItemDataHolder>();
}

void MapBattleRequireItemScreen::Awake() {
    Screen::Awake();
    // Transparent until SetData's fade, so the unfilled rows are not seen.
    if (viewCanvasGroup) viewCanvasGroup->SetAlpha(0);
}

void MapBattleRequireItemScreen::Start() {
    Screen::Start();
    if (btnPlay)
        btnPlay->onClick.AddListener(Eng::Event<>::Handler::Bind(this, &MapBattleRequireItemScreen::OnClickPlay));
}

void MapBattleRequireItemScreen::SetData(IDMapBattle idMapBattle) {
    if (titleTxt) titleTxt->SetText(MorvaGames::LocaleMapBattleHelper::GetLocalizeName(idMapBattle));
    _idMapBattle = idMapBattle;
    std::vector<MapBattleOwnedPerRequireItemData> list;
    // If either service is absent the check is skipped: the list stays empty, the rows are hidden
    // and play is refused.
    _isAcceptToBattle = _mapBattleDataConfig && _inventoryItemDataHolder &&
                        _mapBattleDataConfig->IsAcceptToBattle(*_inventoryItemDataHolder, idMapBattle, list);
    if (!itemRequireViews.empty() && itemRequireViews.front()) {
        // A copy is made after the scope filled the rows, so it takes the template row's services.
        ItemRequireView& first = *itemRequireViews.front();
        // With one template row and three requirements this adds two copies; later fills reuse
        // them.
        while (itemRequireViews.size() < list.size()) {
            auto* copy = Eng::Instantiate(first, contentItemRequire.get());
            copy->TakeServicesFrom(first);
            copy->gameObject().SetActive(true);
            itemRequireViews.emplace_back(copy);
        }
    }
    Eng::Ref<MapBattleRequireItemScreen> self(this);
    for (size_t i = 0; i < itemRequireViews.size(); ++i) {
        ItemRequireView* row = itemRequireViews[i].get();
        if (!row) continue;
        if (i < list.size()) {
            row->gameObject().SetActive(true);
            row->Setup(list[i]);
            // The battle id is read when the callback runs, not when it is bound, so the refresh
            // is for the battle shown at that time.
            row->SetCallBack([self] {
                if (self) self->SetData(self->_idMapBattle);
            });
        } else {
            row->gameObject().SetActive(false);
        }
    }
    if (viewCanvasGroup) Eng::Tween::DOFade(*viewCanvasGroup, 1, kFadeSeconds).SetLink(this);
}

void MapBattleRequireItemScreen::OnClickPlay() {
    if (!_isAcceptToBattle) {
        UI::MonoToast::ShowToast(kRedToastKey, MorvaGames::LocaleHelper::GetLocale("you_not_enough_item_to_start_str"), kToastSeconds)
            .Forget();
        // Rows that SetData hid as surplus are skipped.
        for (auto& row : itemRequireViews)
            if (row && row->gameObject().activeInHierarchy()) row->ShakeNotEnoughItem();
        return;
    }
    const MapBattleDataModel model =
        _mapBattleDataConfig ? _mapBattleDataConfig->GetDataModel(_idMapBattle) : MapBattleDataModel{};
    LoadBattle(std::string(EnumName(model.gameScene))).Forget();
}

// Static, with the key held by value in the coroutine's own frame, so nothing here reads the
// destroyed screen.
Eng::Task<void> MapBattleRequireItemScreen::LoadBattle(std::string sceneKey) {
    // The load destroys this screen: from here on only the overlay is touched.
    if (ILoadingOverlay* overlay = ILoadingOverlay::Current) co_await overlay->Show();
    bool failed = false;
    try {
        // Thrown inside the try so that a missing name takes the same path as a failed load: log,
        // overlay hidden, toast.
        if (sceneKey.empty()) throw std::runtime_error("the battle names no scene");
        co_await Eng::Assets::LoadSceneAsync(sceneKey, Eng::LoadSceneMode::Single, true, kScenePriority);
    } catch (const std::exception& e) {
        Eng::Log::Error("Battle scene \"" + sceneKey + "\" failed to load: " + e.what());
        // C++ forbids co_await inside a catch handler, so the flag carries the failure out to the
        // toast below.
        failed = true;
    }
    // Current is read again instead of being kept across the load, so no old overlay pointer is
    // used after the await.
    if (ILoadingOverlay* overlay = ILoadingOverlay::Current) co_await overlay->Hide();
    if (failed) co_await UI::MonoToast::ShowToast(kRedToastKey, MorvaGames::LocaleHelper::GetLocale("battle_load_failed_str"), kToastSeconds);
}

} // namespace Velk21::MapBattle
