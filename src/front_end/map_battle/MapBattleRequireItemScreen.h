#pragma once
#include "src/front_end/map_battle/ItemRequireView.h"
#include "src/game_data/holders/InventoryItemDataHolder.h"
#include "src/ui/screens/Screen.h"

#include "engine/ui/Canvas.h"

#include <vector>

namespace Velk21::MapBattle {

// "prefab_ready_to_battle_screen": the items a battle requires, owned against required, with a
// top-up per row and a play button that loads the battle once every requirement is met.
class MapBattleRequireItemScreen : public MorvaGames::Core::UINavigator::Screen, public Eng::DI::IInjectable {
public:
    // Seconds of the content's fade-in after each fill, and of the refusal toast.
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kToastSeconds = 2.0f;

    // The rows; the first is the template of further rows.
    std::vector<Eng::Ref<ItemRequireView>> itemRequireViews;
    Eng::Ref<Eng::Transform> contentItemRequire;
    Eng::Ref<Eng::Button> btnPlay;
    Eng::Ref<Eng::Text> titleTxt;
    Eng::Ref<Eng::CanvasGroup> viewCanvasGroup;
    // Injected.
    MapBattleDataConfig* _mapBattleDataConfig = nullptr;
    InventoryItemDataHolder* _inventoryItemDataHolder = nullptr;
    IDMapBattle _idMapBattle = IDMapBattle::None;
    bool _isAcceptToBattle = false;

    void Inject(Eng::DI::IObjectResolver& resolver) override;
    // Fills the screen for a battle from the inventory as it is now.
    void SetData(IDMapBattle idMapBattle);
    // Refuses with a red toast and a shake of the short rows, else loads the battle's scene
    // under the loading overlay. A load that fails hides the overlay and says so in a toast.
    void OnClickPlay();

protected:
    void Awake() override;
    void Start() override;

private:
    static Eng::Task<void> LoadBattle(std::string sceneKey);
};

} // namespace Velk21::MapBattle
