/*
 * Shows how much of a required item the player owns and lets a tap buy more. Setup stores the
 * entry that all later steps read. A tap opens the pack dialog, its confirmation starts the
 * purchase, and the result returns through a success or error callback. Dialog and purchase can
 * both outlast the row, so their callbacks hold a checked reference to it.
 */
#include "src/front_end/map_battle/ItemRequireView.h"

#include "src/core/language/LocaleInventoryHelper.h"
#include "src/game_data/economy/IconSprites.h"
#include "src/game_data/report_views/ItemSprites.h"
#include "src/ui/dialogs/AlertContainer.h"
#include "src/ui/dialogs/PurchaseModalContainer.h"

#include "engine/l10n/Format.h"
#include "engine/tween/TransformTweens.h"

namespace Velk21::MapBattle {

namespace {
namespace UI = MorvaGames::Core::UINavigator;
constexpr float kShakeSeconds = 1.0f;
constexpr float kShakeStrength = 0.2f;
constexpr int kShakeVibrato = 10;
} // namespace

void ItemRequireView::Inject(Eng::DI::IObjectResolver& resolver) {
    _inventoryItemDataConfig = resolver.TryResolve<InventoryItemDataConfig>();
    _currencyItemDataConfig = resolver.TryResolve<CurrencyItemDataConfig>();
    _gamePurchaseProcessor = resolver.TryResolve<IGamePurchaseProcessor>();
}

void ItemRequireView::Start() {
    if (btnItem) btnItem->onClick.AddListener(Eng::Event<>::Handler::Bind(this, &ItemRequireView::OnClickItem));
}

void ItemRequireView::Setup(const MapBattleOwnedPerRequireItemData& data) {
    _data = data;
    if (imgIcon && battleReportSpriteConfig)
        imgIcon->SetSprite(ItemSprites::Get(battleReportSpriteConfig->GetSpriteAlly(data.idInventoryItem)));
    // The marker and the text colour both follow IsEnough, so they cannot disagree.
    if (notEnoughItemObject) notEnoughItemObject->SetActive(!data.IsEnough());
    if (txtAmountPerAmountRequire) {
        txtAmountPerAmountRequire->SetColor(data.IsEnough() ? colorAccepted : colorNotAccepted);
        // Owning 3 of 5 required gives "3/5" with the default format.
        txtAmountPerAmountRequire->SetText(Eng::Format(amountFormat, data.ownedQuantity, data.requireQuantity));
    }
    // The text key is built from the item's numeric id: an id of 7 looks up "weapon_7".
    if (txtName)
        txtName->SetText(MorvaGames::LocaleInventoryHelper::GetLocale(Eng::Format("weapon_{0}", EnumToInt(data.idInventoryItem))));
}

void ItemRequireView::ShakeNotEnoughItem() {
    if (_data.IsEnough()) return;
    // The completion step may run after the row is gone, so it holds a checked reference instead
    // of the transform itself.
    Eng::Ref<Eng::Transform> row(&transform());
    Eng::Tween::DOShakeScale(transform(), kShakeSeconds, kShakeStrength, kShakeVibrato, 0, true)
        .SetLink(this)
        .OnComplete([row] {
            // Scale is set back to exactly 1 so that no remainder of the shake stays on the row.
            if (row) row->SetLocalScale({1, 1, 1});
        });
}

void ItemRequireView::OnClickItem() {
    // Without a catalogue a default record stands in, and the dialog still opens.
    const InventoryConfigDataModel item =
        _inventoryItemDataConfig ? _inventoryItemDataConfig->GetItem(_data.idCategory, _data.idInventoryItem)
                                 : InventoryConfigDataModel{};
    // The currency is looked up from the item's own price, so this has to follow the item lookup.
    const CurrencyConfigData currency = _currencyItemDataConfig
                                            ? _currencyItemDataConfig->GetData(item.priceOther.idCategory, item.priceOther.idItem)
                                            : CurrencyConfigData{};
    const std::string description =
        MorvaGames::LocaleInventoryHelper::GetLocale(Eng::Format("weapon_{0}", EnumToInt(_data.idInventoryItem)));
    Eng::Ref<ItemRequireView> self(this);
    // The title is the item's enum name, while the localised name goes in as the description. The
    // dialog receives the units per pack and the price amount as separate values.
    UI::PurchaseModalContainer::Show(
        "prefab_purchase_modal", std::string(EnumName(_data.idInventoryItem)), "", IconSprites::Get(currency.imgIcon),
        static_cast<int32_t>(item.quantityPack), item.priceOther.amount, "", description, ItemSprites::Get(item.iconItem),
        [self](int32_t packs, std::string id) {
            if (self) self->OnConfirmPurchase(packs, id);
        },
        "", kMaxPack);
}

// The pack id from the dialog is ignored; the item bought is the one in _data when the player
// confirms.
void ItemRequireView::OnConfirmPurchase(int32_t amoutPack, const std::string& /*idPack*/) {
    // A missing purchase service ends in the same alert as a price that cannot be paid.
    if (!_gamePurchaseProcessor) {
        OnErrorPurchase();
        return;
    }
    // The purchase ends in a later frame; by then this row may be gone with its screen.
    Eng::Ref<ItemRequireView> self(this);
    _gamePurchaseProcessor->BuyItemAsync(
        _data.idCategory, _data.idInventoryItem, amoutPack,
        [self](std::shared_ptr<InventoryItemDataModel> model) {
            if (self) self->OnSuccessPurchase(std::move(model));
        },
        [self] {
            if (self) self->OnErrorPurchase();
        });
}

void ItemRequireView::OnSuccessPurchase(std::shared_ptr<InventoryItemDataModel> /*model*/) {
    // The updated record is not used here; the row's amounts change only when Setup is called
    // again, which is left to the callback's owner.
    if (OnPurchaseSuccess) OnPurchaseSuccess();
}

void ItemRequireView::OnErrorPurchase() {
    // The status callback is empty, so neither answer triggers anything in this row.
    UI::AlertContainer::Alert("prefab_not_enough_currency_modal", "", "", std::function<void(UI::CallbackStatus)>{}, "ok",
                              "Cancel", "");
}

} // namespace Velk21::MapBattle
