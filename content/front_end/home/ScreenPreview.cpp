#include "content/front_end/home/ScreenPreview.h"

#include "src/front_end/home_menu/HomeScreen.h"
#include "src/front_end/map_battle/MapBattleRequireItemScreen.h"
#include "src/front_end/map_battle/MapBattleScreen.h"
#include "src/ui/screens/ScreenContainer.h"

#include "engine/core/Engine.h"

namespace Content {

namespace {
namespace UI = MorvaGames::Core::UINavigator;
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
    _opened = true;
    Open().Forget();
}

Eng::Task<void> ScreenPreview::Open() {
    const std::string screenKey = key;
    const auto id = static_cast<IDMapBattle>(battle);
    UI::Screen* screen = co_await UI::ScreenContainer::Push(screenKey);
    if (auto* ready = dynamic_cast<Velk21::MapBattle::MapBattleRequireItemScreen*>(screen)) {
        ready->SetData(id);
    } else if (auto* map = dynamic_cast<Velk21::MapBattle::MapBattleScreen*>(screen); map && id != IDMapBattle::None) {
        Eng::Ref<Velk21::MapBattle::MapBattleScreen> mapRef(map);
        co_await Eng::Tasks::Delay(kSheetDelayMs);
        if (mapRef) mapRef->OnClickOpenDetailBattle(id);
    }
}

} // namespace Content
