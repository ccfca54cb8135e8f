/*
 * Buys whatever a battle requires and the player lacks, all of it or nothing. Run first plans
 * whole packs per short item and sums their price per currency, then compares the sums with the
 * purse, and only then buys. Afterwards it counts the inventory again, logs what is still missing
 * and returns the number of short items. A listener subscribed for the length of the purchases
 * logs the rewards they announce.
 */
#include "src/front_end/loading/RequiredItemTopUp.h"

#include "src/core/message/MorvaPipe.h"

#include "engine/log/Log.h"

#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Velk21::Loading {

namespace {
constexpr const char* kTag = "[RequiredItemTopUp] ";

// An id without an enumerator name is shown by number, for instance "item 42", so the log line
// still identifies it.
std::string ItemName(IDInventoryItem id) {
    const std::string_view name = EnumName(id);
    return name.empty() ? "item " + std::to_string(EnumToInt(id)) : std::string(name);
}

// One purchase the top-up makes.
struct Purchase {
    MapBattleRequireItemData need;
    int32_t packs = 0;
};
} // namespace

void RequiredItemTopUp::OnPurchaseAnnounced(ListRewardDataPayload payload) {
    for (const auto& row : payload.Rewards)
        Eng::Log::Info(std::string(kTag) + "received " + std::to_string(row.Quantity) + " " +
                       ItemName(static_cast<IDInventoryItem>(row.SubCategoryId)));
}

Eng::Task<int> RequiredItemTopUp::Run(IDMapBattle battle, std::shared_ptr<const MapBattleDataConfig> battles,
                                      std::shared_ptr<GamePurchaseProcessor> purchases) {
    const std::shared_ptr<InventoryItemDataHolder> inventory = purchases ? purchases->InventoryItemDataHolder : nullptr;
    const std::shared_ptr<CurrencyItemDataHolder> purse = purchases ? purchases->CurrencyItemDataHolder : nullptr;
    // A null purchases leaves inventory null, so the test stops before the last operand would
    // dereference it. The caller catches the exception and logs it.
    if (!battles || !inventory || !purse || !purchases->InventoryItemDataConfig)
        throw std::logic_error("the battle catalogue, the purchase processor or its holders are missing");
    const std::string battleName(EnumName(battle));
    const MapBattleInventoryData required = battles->GetRequireBattleItem(battle);

    // What each short item needs in whole packs, and the price of it all in each currency.
    std::vector<Purchase> plan;
    std::map<std::pair<IDCategoryInventoryItem, IDCurrencyItem>, int64_t> price;
    bool sold = true;
    for (const MapBattleRequireItemData& need : required.requireItemData) {
        const int64_t owned = inventory->GetQuantityItemPlayerData(need.idCategory, EnumToInt(need.idInventoryItem));
        if (owned >= need.requireQuantity) continue;
        const InventoryConfigDataModel item = purchases->InventoryItemDataConfig->GetItem(need.idCategory, need.idInventoryItem);
        // This check also keeps the division below from dividing by zero.
        if (item.quantityPack < 1) { // sold in empty packs, or not sold at all
            sold = false;
            continue;
        }
        // Rounds up to whole packs: 25 required, 7 owned and packs of 10 give (18 + 9) / 10 = 2
        // packs, leaving the player with 27.
        const int64_t packs = (need.requireQuantity - owned + item.quantityPack - 1) / item.quantityPack;
        // The plan stores packs as 32 bits; a larger count is treated as not sold instead of being
        // cut off by the cast.
        if (packs > std::numeric_limits<int32_t>::max()) {
            sold = false;
            continue;
        }
        plan.push_back(Purchase{need, static_cast<int32_t>(packs)});
        // Summed per currency because items may be payable one by one but not together: prices of
        // 60 and 70 against a purse of 100 must fail as 130.
        price[{item.priceOther.idCategory, item.priceOther.idItem}] += packs * item.priceOther.amount;
    }
    // One item that cannot be bought rules out the whole plan, however much the purse holds.
    bool affordable = sold;
    for (const auto& [currency, amount] : price)
        if (purse->GetQuantityItemPlayerData(currency.first, EnumToInt(currency.second)) < amount) affordable = false;

    // The battle opens only with everything it requires: buying part of it would spend the
    // player's coins and still leave the battle short.
    if (affordable && !plan.empty()) {
        // Lives in this routine's frame: the announcements are heard until the last purchase ends.
        RequiredItemTopUp listener;
        // Declared after listener and so destroyed before it: the subscription ends while its
        // target still exists, also when a purchase throws.
        struct Unsubscribe {
            std::shared_ptr<MorvaMessage::IDisposable> subscription;
            ~Unsubscribe() {
                if (subscription) subscription->Dispose();
            }
        } unsubscribe{MorvaMessage::MorvaPipe::Subscriber<ListRewardDataPayload>(
            &listener, &RequiredItemTopUp::OnPurchaseAnnounced, listener._busOwner)};
        // Each purchase is awaited before the next one starts.
        for (const Purchase& purchase : plan)
            co_await purchases->BuyItemRoutine(purchase.need.idCategory, purchase.need.idInventoryItem, purchase.packs,
                                               nullptr, nullptr);
    }

    // Counted from the inventory and not from the plan, so a purchase that delivered too little
    // shows up as well.
    int stillShort = 0;
    std::string shortList;
    for (const MapBattleRequireItemData& need : required.requireItemData) {
        const int64_t held = inventory->GetQuantityItemPlayerData(need.idCategory, EnumToInt(need.idInventoryItem));
        if (held >= need.requireQuantity) continue;
        ++stillShort;
        shortList += (shortList.empty() ? "" : ", ") + ItemName(need.idInventoryItem) + " " + std::to_string(held) + "/" +
                     std::to_string(need.requireQuantity);
    }
    if (stillShort > 0)
        Eng::Log::Warning(std::string(kTag) + battleName + " starts short of what it requires (held/required): " +
                          shortList +
                          (affordable ? ""
                           : sold     ? "; nothing was bought: the coins do not pay for all of it"
                                      : "; nothing was bought: an item it lacks is not sold"));
    co_return stillShort;
}

} // namespace Velk21::Loading
