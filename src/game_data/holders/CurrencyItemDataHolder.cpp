/*
 * Keeps the currency amounts in step with the currency catalogue, changes them and announces the
 * changes. Loading builds a fresh list from the catalogue and copies the stored amounts into it,
 * so later lookups meet catalogue currencies only. A change goes through Find, writes the shared
 * entry, saves and then publishes. previousQuantity links the two announcements: a change leaves
 * the old amount there, and the burst check later compares it with Quantity and levels them.
 */
#include "src/game_data/holders/CurrencyItemDataHolder.h"

#include "src/core/message/MorvaPipe.h"
#include "src/game_data/GameMath.h"

#include <stdexcept>

namespace {
constexpr const char* kTag = "CurrencyItemDataHolder";
}

Eng::Task<void> CurrencyItemDataHolder::LoadDataAsync() {
    std::shared_ptr<CurrencyItemDataRuntime> loaded = co_await LoadDataLocalAsync();
    if (!currencyItemDataConfig) throw std::logic_error("CurrencyItemDataHolder: no currency catalogue set");
    auto record = std::make_shared<CurrencyItemDataRuntime>();
    if (loaded && !loaded->IsEmpty()) {
        for (const auto& entry : currencyItemDataConfig->Data()) {
            auto currency = std::make_shared<CurrencyData>(entry.ParseToRuntimeData());
            // ParseToRuntimeData brings the starting amount, which an existing player must not be
            // granted again, so both fields are zeroed before the stored ones are looked up. With
            // A and B in the catalogue and only B stored, at 40, the result is A 0 and B 40.
            currency->Quantity = 0;
            currency->previousQuantity = 0;
            for (const auto& stored : loaded->DataRuntime) {
                if (stored && stored->CategoryId == currency->CategoryId &&
                    stored->SubCategoryId == currency->SubCategoryId) {
                    currency->Quantity = stored->Quantity;
                    currency->previousQuantity = stored->previousQuantity;
                    break;
                }
            }
            record->DataRuntime.push_back(std::move(currency));
        }
        data = std::move(record);
    } else {
        for (const auto& entry : currencyItemDataConfig->Data())
            record->DataRuntime.push_back(std::make_shared<CurrencyData>(entry.ParseToRuntimeData()));
        data = std::move(record);
        co_await SaveDataLocalAsync();
    }
    DoneLoadData();
}

CurrencyItemDataRuntime& CurrencyItemDataHolder::Record() {
    // Before the first load there is no record; an empty one keeps early callers safe.
    if (!data) data = std::make_shared<CurrencyItemDataRuntime>();
    return *data;
}

std::shared_ptr<CurrencyData> CurrencyItemDataHolder::Find(IDCategoryInventoryItem category, int32_t idItem) {
    for (const auto& entry : Record().DataRuntime)
        if (entry && entry->CategoryId == category && entry->SubCategoryId == idItem) return entry;
    return nullptr;
}

int64_t CurrencyItemDataHolder::GetQuantityItemPlayerData(IDCategoryInventoryItem category, int32_t idItem) {
    auto entry = Find(category, idItem);
    return entry ? entry->Quantity : 0;
}

std::shared_ptr<CurrencyData> CurrencyItemDataHolder::GetItemData(IDCategoryInventoryItem idCategory, int32_t idItem) {
    return Find(idCategory, idItem);
}

Eng::Task<int64_t> CurrencyItemDataHolder::ChangeQuantityItemPlayerDataAsync(IDCategoryInventoryItem idCategory,
                                                                             int32_t idItem, int64_t quantity) {
    // Before the load the change would land in a record that the load replaces.
    if (RefusedBeforeLoad(kTag, "ChangeQuantityItemPlayerDataAsync")) co_return -1;
    std::shared_ptr<CurrencyData> entry = Find(idCategory, idItem);
    if (!entry) co_return -1;
    const int64_t sum = GameMath::SaturatingAdd(entry->Quantity, quantity);
    if (sum < 0) co_return -1;
    const int64_t before = entry->Quantity;
    // With 100 held, +50 leaves previousQuantity 100 and Quantity 150, while -150 gives -50 and
    // has already returned above with both untouched.
    entry->previousQuantity = before;
    entry->Quantity = sum;
    co_await SaveDataLocalLoggingFailure(kTag);
    // The old amount comes from the local, because a burst check during the save may already have
    // levelled previousQuantity.
    MorvaMessage::MorvaPipe::Publish(ChangeCurrencyPayLoad{static_cast<IDCurrencyItem>(idItem), before, entry->Quantity});
    co_return entry->Quantity;
}

void CurrencyItemDataHolder::CheckBurstCurrency() {
    if (RefusedBeforeLoad(kTag, "CheckBurstCurrency")) return;
    bool published = false;
    // A copy of the list: a handler may change the currencies while they are announced.
    const auto entries = Record().DataRuntime;
    for (const auto& entry : entries) {
        if (!entry || entry->Quantity == entry->previousQuantity) continue;
        const int64_t before = entry->previousQuantity;
        // Levelled before publishing, so a handler that runs this check again does not announce
        // the same change twice. The copied list shares its entries with the record, so this
        // reaches the saved data.
        entry->previousQuantity = entry->Quantity;
        MorvaMessage::MorvaPipe::Publish(
            CheckBurstCurrencyPayLoad{static_cast<IDCurrencyItem>(entry->SubCategoryId), before, entry->Quantity});
        published = true;
    }
    if (published) SaveDataLocalLoggingFailure(kTag).Forget();
}
