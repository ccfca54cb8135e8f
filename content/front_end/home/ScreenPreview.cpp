/*
 * Opens one requested screen or modal once the home screen is on top of the screen stack. Update
 * polls for that moment and starts Open a single time. Open then chooses between modal and screen
 * and, after a short delay, picks a tab or opens a battle's details.
 */
#include "content/front_end/home/ScreenPreview.h"

#include "src/front_end/home_menu/HomeScreen.h"
#include "src/front_end/map_battle/MapBattleRequireItemScreen.h"
#include "src/front_end/map_battle/MapBattleScreen.h"
#include "src/ui/dialogs/Modal.h"
#include "src/ui/dialogs/ModalContainer.h"
#include "src/ui/screens/Screen.h"
#include "src/ui/screens/ScreenContainer.h"

#include "engine/assets/Assets.h"
#include "engine/ui/Toggle.h"

#include "engine/core/Engine.h"

namespace Content {

namespace {
namespace UI = MorvaGames::Core::UINavigator;
// Static, so the request outlives a single scene. Set writes this pair, while Update and Open read
// the component's own key and battle.
std::string s_key;
int s_battle = 0;
constexpr int kSheetDelayMs = 800;
} // namespace

void ScreenPreview::Set(std::string screenKey, int battleId) {
    s_key = std::move(screenKey);
    s_battle = battleId;
}
const std::string& ScreenPreview::Key() { return s_key; }
int ScreenPreview::Battle() { return s_battle; }

void ScreenPreview::Update() {
    if (_opened || key.empty() || UI::ScreenContainer::stackScreen.empty()) return;
    if (!dynamic_cast<Velk21::HomeMenu::HomeScreen*>(UI::ScreenContainer::stackScreen.back().get())) return;
    // Set before Open starts, because Open suspends and a later Update would otherwise start it
    // again.
    _opened = true;
    Open().Forget();
}

namespace {
bool IsModal(const std::string& key) {
    Eng::GameObject* tmpl = Eng::Assets::GetTemplate(key);
    // A key without a template gives false and so takes the screen path, as does a template that
    // carries both a Screen and a Modal.
    return tmpl && !tmpl->GetComponent<UI::Screen>() && tmpl->GetComponent<UI::Modal>();
}

// Turns on the `tab`-th (from 1) tab toggle of a modal: a toggle whose object's name ends in "Tab".
void OpenTab(UI::Modal& modal, int tab) {
    int seen = 0;
    for (Eng::Toggle* toggle : modal.gameObject().GetComponentsInChildren<Eng::Toggle>()) {
        const std::string& name = toggle->gameObject().name();
        // The length is tested first, since size() - 3 would wrap around for a shorter name.
        if (name.size() < 3 || name.compare(name.size() - 3, 3, "Tab") != 0) continue;
        if (++seen == tab) toggle->SetIsOn(true);
    }
}
} // namespace

Eng::Task<void> ScreenPreview::Open() {
    // Key and battle are copied before the first await, so the coroutine reads no member of this
    // component after it has been suspended.
    const std::string screenKey = key;
    const auto id = static_cast<IDMapBattle>(battle);
    if (IsModal(screenKey)) {
        const int tab = battle;
        Eng::Ref<UI::Modal> modal(co_await UI::ModalContainer::Show(screenKey));
        co_await Eng::Tasks::Delay(kSheetDelayMs);
        if (modal && tab > 0) OpenTab(*modal, tab);
        co_return;
    }
    UI::Screen* screen = co_await UI::ScreenContainer::Push(screenKey);
    if (auto* ready = dynamic_cast<Velk21::MapBattle::MapBattleRequireItemScreen*>(screen)) {
        ready->SetData(id);
    } else if (auto* map = dynamic_cast<Velk21::MapBattle::MapBattleScreen*>(screen); map && id != IDMapBattle::None) {
        // The screen may be closed during the delay, so it is held through a Ref and tested again
        // before use.
        Eng::Ref<Velk21::MapBattle::MapBattleScreen> mapRef(map);
        co_await Eng::Tasks::Delay(kSheetDelayMs);
        if (mapRef) mapRef->OnClickOpenDetailBattle(id);
    }
}

} // namespace Content
