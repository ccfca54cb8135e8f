/*
 * Launches a burst of pooled icons from one start point towards the counter. Each icon is taken
 * from the pool, activated, parented here, placed and only then told to play, so its animation
 * starts from the final position.
 */
#include "src/game_data/economy/currency/CurrencyFlyingReceive.h"

#include "src/core/pool/QuonPoolManager.h"
#include "src/game_data/economy/IconSprites.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"

#include <algorithm>

namespace MorvaGames::Velk21::Currency {

Eng::Task<void> CurrencyFlyingReceive::OnFlyingReceive(IDCurrencyItem currencyType, int32_t amount) {
    _fromPosition = fromTransform ? fromTransform->position()
                                  : Eng::Vec3{Eng::Screen::width() / 2.0f, Eng::Screen::height() / 2.0f, 0};
    Eng::Sprite* icon =
        currencyConfig ? IconSprites::Get(currencyConfig->GetData(IDCategoryInventoryItem::Currency, currencyType).imgIcon)
                       : nullptr;
    const int32_t count = std::min(amount, maxItemFlying);
    // Past this check maxItemFlying is at least 1, which the angle's division below relies on.
    if (count <= 0 || !flyingItemTemplate) co_return;
    Eng::Task<void> first;
    for (int32_t i = 0; i < count; ++i) {
        auto* item = QuonPool::QuonPoolManager::Take<CurrencyFlyingItem>(flyingItemTemplate.get(), true);
        if (!item) continue;
        item->gameObject().SetActive(true);
        item->transform().SetParent(&transform(), false);
        item->transform().SetPosition(_fromPosition);
        // The step depends on the cap, not on count: with a cap of 20 it is 18 degrees, so 5 icons
        // leave at 0, 18, 36, 54 and 72.
        const float angle = 360.0f / static_cast<float>(maxItemFlying) * static_cast<float>(i);
        Eng::Task<void> played = item->Play(icon, angle, toTransform);
        if (i == 0) first = played;
    }
    co_await first;
}

} // namespace MorvaGames::Velk21::Currency
