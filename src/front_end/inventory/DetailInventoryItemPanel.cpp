/*
 * Shows one inventory record in detail and lets the player buy more of it. Grid taps, the
 * related-item button and finished purchases all go through Renderer, which sets the _dataItem
 * that the other handlers read. Buying runs from OnPurchaseItem through the dialog to
 * OnConfirmPurchase, and from there to OnSuccessPurchase or OnErrorPurchase. The dialog and the
 * purchase answer through a Ref, so a late answer to a destroyed panel is dropped.
 */
#include "src/front_end/inventory/DetailInventoryItemPanel.h"

#include "src/core/language/LocaleInventoryHelper.h"
#include "src/front_end/inventory/InventoryIcon.h"
#include "src/ui/dialogs/AlertContainer.h"
#include "src/ui/dialogs/PurchaseModalContainer.h"

#include "engine/core/GameObject.h"
#include "engine/l10n/Format.h"
#include "engine/log/Log.h"

namespace Velk21::Inventory {

namespace {
namespace UI = MorvaGames::Core::UINavigator;
constexpr const char* kPurchaseModalKey = "prefab_purchase_modal";
constexpr const char* kNotEnoughCurrencyKey = "prefab_not_enough_currency_modal";
} // namespace

// Each dependency is optional: the methods below test for null and fall back to a default entry,
// an owned quantity of 0 or the error alert.
void DetailInventoryItemPanel::Inject(Eng::DI::IObjectResolver& resolver) {
    _inventoryItemDataConfig = resolver.TryResolve<InventoryItemDataConfig>();
    _currencyItemDataConfig = resolver.TryResolve<CurrencyItemDataConfig>();
    _gamePurchaseProcessor = resolver.TryResolve<IGamePurchaseProcessor>();
    _inventoryItemDataHolder = resolver.TryResolve<InventoryItemDataHolder>();
}

void DetailInventoryItemPanel::Awake() {
    if (btnBuyMore) btnBuyMore->onClick.AddListener(Eng::Event<>::Handler::Bind(this, &DetailInventoryItemPanel::OnPurchaseItem));
    if (btnRelatedViewItem)
        btnRelatedViewItem->onClick.AddListener(Eng::Event<>::Handler::Bind(this, &DetailInventoryItemPanel::OnRenderRelatedViewItem));
    // The starting state, with no record: Renderer reverses both lines when the first one arrives.
    if (view) view->gameObject().SetActive(false);
    if (txtDescriptionHint) txtDescriptionHint->gameObject().SetActive(true);
}

void DetailInventoryItemPanel::Init(std::function<void()> onRerenderAdapter) {
    if (onRerenderAdapter) _onRerenderItem = std::move(onRerenderAdapter);
}

// Finds the record's catalogue entry by category and item id, the id being its SubCategoryId.
// Without a catalogue the result is a default entry, so callers need no null check.
InventoryConfigDataModel DetailInventoryItemPanel::Entry(const InventoryItemDataModel& data) const {
    return _inventoryItemDataConfig
               ? _inventoryItemDataConfig->GetItem(data.CategoryId, static_cast<IDInventoryItem>(data.SubCategoryId))
               : InventoryConfigDataModel{};
}

void DetailInventoryItemPanel::Renderer(std::shared_ptr<InventoryItemDataModel> data) {
    // An empty record leaves the panel as it was, including the record that a purchase would use.
    if (!data) return;
    _dataItem = std::move(data);
    if (inventoryStatView) inventoryStatView->Setup(static_cast<IDInventoryItem>(_dataItem->SubCategoryId), _dataItem->Quantity);
    const InventoryConfigDataModel entry = Entry(*_dataItem);
    if (inventoryRelatedStatView) {
        const bool related = !entry.relatedItem.IsEmpty();
        inventoryRelatedStatView->gameObject().SetActive(related);
        if (related) inventoryRelatedStatView->Setup(entry.relatedItem.idItem, 0);
    }
    if (view) view->gameObject().SetActive(true);
    if (txtDescriptionHint) txtDescriptionHint->gameObject().SetActive(false);
}

void DetailInventoryItemPanel::OnRenderRelatedViewItem() {
    if (!_dataItem) return;
    const InventoryConfigDataModel entry = Entry(*_dataItem);
    if (entry.relatedItem.IsEmpty()) return;
    const int32_t id = EnumToInt(entry.relatedItem.idItem);
    const int64_t owned =
        _inventoryItemDataHolder ? _inventoryItemDataHolder->GetQuantityItemPlayerData(entry.relatedItem.idCategory, id) : 0;
    // This record is built here with the quantity owned now, so later changes in the holder do not
    // reach it, unlike a grid record, which is the holder's own object. Renderer makes it the
    // current item, so the buy button then applies to it.
    Renderer(std::make_shared<InventoryItemDataModel>(entry.relatedItem.idCategory, id, owned));
}

void DetailInventoryItemPanel::OnPurchaseItem() {
    if (!_dataItem) return;
    const InventoryConfigDataModel entry = Entry(*_dataItem);
    // The currency is looked up only for its icon; the price itself comes from the item's entry.
    const CurrencyConfigData currency =
        _currencyItemDataConfig ? _currencyItemDataConfig->GetData(entry.priceOther.idCategory, entry.priceOther.idItem)
                                : CurrencyConfigData{};
    // A SubCategoryId of 3 gives the key "weapon_3".
    const std::string description =
        MorvaGames::LocaleInventoryHelper::GetLocale(Eng::Format("weapon_{0}", _dataItem->SubCategoryId));
    // The dialog may answer after the screen has gone.
    Eng::Ref<DetailInventoryItemPanel> self(this);
    // Nothing is bought yet: the dialog is given the pack size, the price and the kMaxPack limit,
    // and the purchase starts from its callback.
    UI::PurchaseModalContainer::Show(
        kPurchaseModalKey, std::to_string(_dataItem->SubCategoryId), "", InventoryIcon(currency.imgIcon),
        static_cast<int32_t>(entry.quantityPack), entry.priceOther.amount, "", description, InventoryIcon(entry.iconItem),
        [self](int32_t packs, std::string id) {
            if (self) self->OnConfirmPurchase(packs, id);
        },
        "", kMaxPack);
}

void DetailInventoryItemPanel::OnConfirmPurchase(int32_t amoutPack, const std::string& /*idPack*/) {
    if (!_dataItem) return;
    // A missing service ends like a failed purchase, with the alert, and only the log tells the
    // two apart.
    if (!_gamePurchaseProcessor) {
        Eng::Log::Error("Inventory: no purchase service to buy with");
        OnErrorPurchase();
        return;
    }
    // The purchase ends in a later frame; by then the panel may be gone with its screen.
    Eng::Ref<DetailInventoryItemPanel> self(this);
    _gamePurchaseProcessor->BuyItemAsync(
        _dataItem->CategoryId, static_cast<IDInventoryItem>(_dataItem->SubCategoryId), amoutPack,
        [self](std::shared_ptr<InventoryItemDataModel> model) {
            if (self) self->OnSuccessPurchase(std::move(model));
        },
        [self] {
            if (self) self->OnErrorPurchase();
        });
}

void DetailInventoryItemPanel::OnSuccessPurchase(std::shared_ptr<InventoryItemDataModel> model) {
    Renderer(std::move(model));
    if (_onRerenderItem) _onRerenderItem();
}

void DetailInventoryItemPanel::OnErrorPurchase() {
    // The callback is empty, so neither answer to the alert leads to a further step here.
    UI::AlertContainer::Alert(kNotEnoughCurrencyKey, "", "", std::function<void(UI::CallbackStatus)>{}, "ok", "Cancel", "");
}

} // namespace Velk21::Inventory
