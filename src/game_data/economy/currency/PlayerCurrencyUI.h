#pragma once
// A currency counter. It shows the amount as it was before the latest change until the currency
// holder's burst check reports its currency; a gain then bursts into flying icons and counts up
// after a second, a loss counts down at once.
#include "src/game_data/economy/currency/CurrencyFlyingReceive.h"
#include "src/game_data/holders/CurrencyItemDataHolder.h"
#include "src/game_data/records/Catalogues.h"

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace MorvaGames::Velk21::Currency {

class PlayerCurrencyUI : public Eng::Behaviour, public Eng::DI::IInjectable {
public:
    // Seconds of the count, and the delay before a gain's count.
    static constexpr float kCountSeconds = 1.0f;
    static constexpr float kGainDelaySeconds = 1.0f;

    IDCategoryInventoryItem categoryID = IDCategoryInventoryItem::Currency;
    IDCurrencyItem currencyID = IDCurrencyItem::VelkCoin;
    Eng::Ref<Eng::Text> txtCurrencyAmount;
    Eng::Ref<CurrencyFlyingReceive> currencyFlyingReceive;
    Eng::Ref<Eng::Image> imgIconCurrency;
    std::shared_ptr<CurrencyItemDataConfig> currencyItemDataConfig;
    // The counter's button (may be empty).
    Eng::Ref<Eng::Button> btnCurrency;

    // A burst payload of this counter's currency: a gain flies icons and counts from
    // beforeValue to afterValue over 1 s after 1 s; no gain counts over 1 s at once.
    void OnChangeCurrencyData(CheckBurstCurrencyPayLoad payload);

    // The toast a star counter's press shows, and for how long.
    static constexpr const char* kStarToastKey = "prefab_toast_default";
    static constexpr const char* kStarToastTextKey = "play_game_to_earn_star";
    static constexpr float kStarToastSeconds = 2.0f;
    // A press on a star counter shows the toast; other counters do nothing.
    void OnClickCurrency();

    void Inject(Eng::DI::IObjectResolver& resolver) override;

protected:
    // Shows the currency's icon and listens for burst payloads for the counter's lifetime.
    void Awake() override;
    // Shows the amount before the latest change (the text stays for a currency not held).
    void OnEnable() override;
    // Binds the counter's button: on a star counter a press shows how stars are earned.
    void Start() override;

private:
    Eng::Task<void> CountRoutine(CheckBurstCurrencyPayLoad payload);

    std::shared_ptr<CurrencyItemDataHolder> currencyItemDataHolder;
};

} // namespace MorvaGames::Velk21::Currency
