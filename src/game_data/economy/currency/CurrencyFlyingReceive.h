#pragma once
// The burst emitter of a currency counter: sends up to maxItemFlying icons from a source point
// into the counter, spread over the circle.
#include "src/game_data/economy/currency/CurrencyFlyingItem.h"
#include "src/game_data/records/Catalogues.h"

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>
#include <memory>

namespace MorvaGames::Velk21::Currency {

class CurrencyFlyingReceive : public Eng::Behaviour {
public:
    // The most icons one burst sends; 0 or less sends none.
    int32_t maxItemFlying = 20;
    // Where the icons start (the screen centre when empty) and what they fly into.
    Eng::Ref<Eng::RectTransform> fromTransform;
    Eng::Ref<Eng::RectTransform> toTransform;
    std::shared_ptr<CurrencyItemDataConfig> currencyConfig;
    // The pooled icon's template; it carries a CurrencyFlyingItem.
    Eng::Ref<Eng::GameObject> flyingItemTemplate;

    // Sends min(amount, maxItemFlying) icons of the currency, the i-th at 360 / maxItemFlying x i
    // degrees, from the start point; completes once they are launched.
    Eng::Task<void> OnFlyingReceive(IDCurrencyItem currencyType, int32_t amount);
    // The start point of the latest burst.
    Eng::Vec3 FromPosition() const { return _fromPosition; }


private:
    Eng::Vec3 _fromPosition{};
};

} // namespace MorvaGames::Velk21::Currency
