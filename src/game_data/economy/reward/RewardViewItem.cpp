/*
 * Turns one reward into the text and picture of a popup row. The amount is written first for every
 * category, then the category decides which catalogue supplies the icon and which key supplies the
 * name. Both are gathered in locals and applied together at the end.
 */
#include "src/game_data/economy/reward/RewardViewItem.h"

#include "src/core/language/LocaleInventoryHelper.h"
#include "src/core/language/LocaleTables.h"
#include "src/game_data/economy/IconSprites.h"

#include "engine/l10n/Format.h"

#include <string>

void RewardViewItem::Inject(Eng::DI::IObjectResolver& resolver) {
    _inventoryItemDataConfig = resolver.ResolveShared<InventoryItemDataConfig>();
    _currencyItemDataConfig = resolver.ResolveShared<CurrencyItemDataConfig>();
    _currencyItemDataHolder = resolver.ResolveShared<CurrencyItemDataHolder>();
}

std::string RewardViewItem::GetLocale(std::string_view keyLocale) const {
    return MorvaGames::LocaleInventoryHelper::GetLocale(keyLocale);
}

void RewardViewItem::Setup(const InventoryItemDataModel& dataReward) {
    if (txtAmountReward) txtAmountReward->SetText("+" + std::to_string(dataReward.Quantity));
    Eng::Sprite* icon = nullptr;
    std::string name;
    switch (dataReward.CategoryId) {
    case IDCategoryInventoryItem::Weapon:
    case IDCategoryInventoryItem::Bullet:
    case IDCategoryInventoryItem::Soldier: {
        // Without a catalogue a default record stands in, so the icon and name lookups below still
        // run on defined values.
        const InventoryConfigDataModel item =
            _inventoryItemDataConfig ? _inventoryItemDataConfig->GetItem(dataReward.CategoryId,
                                                                         static_cast<IDInventoryItem>(dataReward.SubCategoryId))
                                     : InventoryConfigDataModel{};
        icon = IconSprites::Get(item.iconItem);
        name = GetLocale(Eng::Format(MorvaGames::LocaleTables::WeaponKey, EnumToInt(item.idItem)));
        break;
    }
    case IDCategoryInventoryItem::Currency: {
        const auto currency = static_cast<IDCurrencyItem>(dataReward.SubCategoryId);
        // Coins take their picture from the quantity, so two coin rows of different amounts may
        // look different. Other currencies have one icon whatever the amount.
        if (currency == IDCurrencyItem::VelkCoin) {
            if (currencyPackConfig) icon = IconSprites::Get(currencyPackConfig->GetDataPackConfig(dataReward.Quantity).sprite);
        } else if (_currencyItemDataConfig) {
            icon = IconSprites::Get(_currencyItemDataConfig->GetData(IDCategoryInventoryItem::Currency, currency).imgIcon);
        }
        // The name depends on the id alone: id 2 looks up "currency_2", even if no config supplied
        // an icon.
        name = GetLocale(Eng::Format(kCurrencyNameKey, dataReward.SubCategoryId));
        break;
    }
    default:
        // Returns before the two setters, so the template's picture and name survive; the amount
        // has already been replaced.
        return;
    }
    // A null icon is passed on as well, so a copied row does not keep the template's picture when
    // none was found.
    if (imgIconItem) imgIconItem->SetSprite(icon);
    if (txtNameItem) txtNameItem->SetText(name);
}
