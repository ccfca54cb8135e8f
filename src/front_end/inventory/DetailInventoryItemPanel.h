#pragma once
#include "src/front_end/map_battle/IGamePurchaseProcessor.h"
#include "src/game_data/holders/InventoryItemDataHolder.h"
#include "src/game_data/records/Catalogues.h"
#include "src/game_data/report_views/InventoryStatView.h"

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Velk21::Inventory {

// The inventory's detail panel: the selected item's stat row, its related item (a weapon's
// ammunition) with a button that switches to it, and a buy button for packs of the item.
class DetailInventoryItemPanel : public Eng::Behaviour, public Eng::DI::IInjectable {
public:
    // The most packs one purchase buys.
    static constexpr int32_t kMaxPack = 100;

    Eng::Ref<Eng::Button> btnBuyMore;
    // The panel's content, hidden until an item is shown.
    Eng::Ref<Eng::CanvasGroup> view;
    // Shown while no item is.
    Eng::Ref<Eng::Text> txtDescriptionHint;
    Eng::Ref<InventoryStatView> inventoryStatView;
    Eng::Ref<InventoryStatView> inventoryRelatedStatView;
    Eng::Ref<Eng::Button> btnRelatedViewItem;
    // Injected.
    InventoryItemDataConfig* _inventoryItemDataConfig = nullptr;
    CurrencyItemDataConfig* _currencyItemDataConfig = nullptr;
    IGamePurchaseProcessor* _gamePurchaseProcessor = nullptr;
    InventoryItemDataHolder* _inventoryItemDataHolder = nullptr;
    // The record shown.
    std::shared_ptr<InventoryItemDataModel> _dataItem;
    // Run after a purchase (the grid renders again).
    std::function<void()> _onRerenderItem;

    void Inject(Eng::DI::IObjectResolver& resolver) override;
    // Shows `data`: its stat row, and its related item's row (amount 0) or none.
    void Renderer(std::shared_ptr<InventoryItemDataModel> data);
    // Keeps `onRerenderAdapter` as the re-render callback when given.
    void Init(std::function<void()> onRerenderAdapter);
    // Opens the buy-packs dialog for the shown item.
    void OnPurchaseItem();
    // Buys the chosen packs; the outcome reaches the panel only while it lives.
    void OnConfirmPurchase(int32_t amoutPack, const std::string& idPack);
    // Shows the item's record after the purchase, then lets the grid render again.
    void OnSuccessPurchase(std::shared_ptr<InventoryItemDataModel> model);
    // Shows the not-enough-currency alert ("ok" / "Cancel"); nothing else changes.
    void OnErrorPurchase();
    // Switches the panel to the shown item's related item, with the quantity owned; nothing
    // when it has none.
    void OnRenderRelatedViewItem();

protected:
    void Awake() override;

private:
    InventoryConfigDataModel Entry(const InventoryItemDataModel& data) const;
};

} // namespace Velk21::Inventory
