/*
 * Keeps a currency label in step with burst payloads. Enabling the counter writes the previous
 * quantity, and a later payload for the same currency starts CountRoutine, which animates the
 * label from the old value to the new one. A gain first launches the flying icons and then counts;
 * anything else counts straight away.
 */
#include "src/game_data/economy/currency/PlayerCurrencyUI.h"

#include "src/core/language/LocaleHelper.h"
#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"
#include "src/game_data/economy/IconSprites.h"
#include "src/ui/overlays/MonoToast.h"

#include "engine/tween/UITweens.h"

#include <algorithm>
#include <limits>
#include <string>

namespace MorvaGames::Velk21::Currency {

using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;

namespace {
// The counter's values are 32-bit; amounts outside that range are shown at its edge.
int32_t To32(int64_t v) {
    // For example, 3,000,000,000 is shown as 2,147,483,647.
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
} // namespace

void PlayerCurrencyUI::Inject(Eng::DI::IObjectResolver& resolver) {
    currencyItemDataHolder = resolver.ResolveShared<CurrencyItemDataHolder>();
}

void PlayerCurrencyUI::Awake() {
    if (imgIconCurrency && currencyItemDataConfig)
        imgIconCurrency->SetSprite(IconSprites::Get(currencyItemDataConfig->GetData(categoryID, currencyID).imgIcon));
    DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<CheckBurstCurrencyPayLoad>(this, &PlayerCurrencyUI::OnChangeCurrencyData), *this);
}

void PlayerCurrencyUI::OnEnable() {
    if (!currencyItemDataHolder || !txtCurrencyAmount) return;
    // The older quantity is written on purpose, so that the count started by the next payload has
    // a visible starting point.
    if (auto entry = currencyItemDataHolder->GetItemData(categoryID, EnumToInt(currencyID)))
        txtCurrencyAmount->SetText(std::to_string(entry->previousQuantity));
}

void PlayerCurrencyUI::Start() {
    if (btnCurrency) btnCurrency->onClick.AddListener(Eng::Event<>::Handler::Bind(this, &PlayerCurrencyUI::OnClickCurrency));
}

void PlayerCurrencyUI::OnClickCurrency() {
    if (categoryID != IDCategoryInventoryItem::Currency || currencyID != IDCurrencyItem::Star) return;
    Core::UINavigator::MonoToast::ShowToast(kStarToastKey, LocaleHelper::GetLocale(kStarToastTextKey), kStarToastSeconds).Forget();
}

void PlayerCurrencyUI::OnChangeCurrencyData(CheckBurstCurrencyPayLoad payload) {
    if (payload.Id != currencyID) return;
    CountRoutine(payload).Forget();
}

Eng::Task<void> PlayerCurrencyUI::CountRoutine(CheckBurstCurrencyPayLoad payload) {
    // Taken before the first suspension, so the code after the await can tell whether the counter
    // still exists.
    Eng::Ref<PlayerCurrencyUI> self(this);
    const int32_t before = To32(payload.beforeValue);
    const int32_t after = To32(payload.afterValue);
    // Widened before subtracting, because two 32-bit values can differ by more than 32 bits hold:
    // from -2,000,000,000 to 2,000,000,000 is 4,000,000,000. If both inputs were clamped to the
    // same edge, the gain is 0 and no icons fly.
    const int64_t gain = static_cast<int64_t>(after) - before;
    if (gain <= 0) {
        if (txtCurrencyAmount) Eng::Tween::DOCounter(*txtCurrencyAmount, before, after, kCountSeconds);
        co_return;
    }
    if (currencyFlyingReceive) co_await currencyFlyingReceive->OnFlyingReceive(currencyID, To32(gain));
    // The counter may have been destroyed during the await, so self is tested before any member is
    // read.
    if (!self || !txtCurrencyAmount) co_return;
    Eng::Tween::DOCounter(*txtCurrencyAmount, before, after, kCountSeconds).SetDelay(kGainDelaySeconds);
}

} // namespace MorvaGames::Velk21::Currency
