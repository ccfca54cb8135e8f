#pragma once
// One row of the reward popup: the amount, the picture and the name of one reward.
#include "src/game_data/holders/CurrencyItemDataHolder.h"
#include "src/game_data/records/Catalogues.h"

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>
#include <string_view>

class RewardViewItem : public Eng::Behaviour, public Eng::DI::IInjectable {
public:
    static constexpr const char* tableInventory = "inventory_table";
    // Name key of a currency, by IDCurrencyItem.
    static constexpr const char* kCurrencyNameKey = "currency_{0}";

    Eng::Ref<Eng::Image> imgIconItem;
    Eng::Ref<Eng::Text> txtNameItem;
    Eng::Ref<Eng::Text> txtAmountReward;
    // Editor data: the coin picture by amount.
    std::shared_ptr<CurrencyPackConfig> currencyPackConfig;

    // Fills the row: "+{quantity}"; a Weapon, Bullet or Soldier row shows the catalogue icon and
    // "weapon_{id}" (an item not listed shows no icon and the name of id 0); a coin row shows the
    // pack picture for the amount, any other currency its own icon, each under its own name
    // ("currency_{id}"); any other category keeps the template's icon and name.
    void Setup(const InventoryItemDataModel& dataReward);
    // The text of `keyLocale` in "inventory_table" in the selected language.
    std::string GetLocale(std::string_view keyLocale) const;

    void Inject(Eng::DI::IObjectResolver& resolver) override;

private:
    std::shared_ptr<InventoryItemDataConfig> _inventoryItemDataConfig;
    std::shared_ptr<CurrencyItemDataConfig> _currencyItemDataConfig;
    std::shared_ptr<CurrencyItemDataHolder> _currencyItemDataHolder;   // held, not used
};
