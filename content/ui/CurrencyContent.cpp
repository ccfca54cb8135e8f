/*
 * Builds the flying icon and the two currency counters as templates, and places a pair of counters
 * on a menu. Both counters come from BuildCounter and differ only in their currency; each connects
 * its display to a burst emitter that sends copies of the shared flying icon. AddCurrencyCounters
 * registers the templates itself before copying them, so a menu needs no earlier call. The
 * currency config is read from Catalogues() while a counter is being built, so the catalogues have
 * to be loaded by then.
 */
#include "content/ui/CurrencyContent.h"

#include "content/Content.h"
#include "content/ui/UiLook.h"
#include "src/game_data/economy/currency/CurrencyFlyingItem.h"
#include "src/game_data/economy/currency/CurrencyFlyingReceive.h"
#include "src/game_data/economy/currency/PlayerCurrencyUI.h"
#include "src/game_data/startup/CommonScope.h"

#include "engine/assets/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <utility>

namespace Content {

namespace {
using namespace UiLook;
namespace Cur = MorvaGames::Velk21::Currency;

constexpr Eng::Vec2 kCounterSize{248, 72};
constexpr Eng::Vec2 kIconSize{56, 56};
// Icons one burst sends at most.
constexpr int32_t kMaxItemFlying = 20;

// No sprite is set here because the coin and the star counter both send this one template.
void BuildFlyingItem(Eng::GameObject& root) {
    root.transformAs<Eng::RectTransform>()->SetSizeDelta({48, 48});
    auto* item = root.AddComponent<Cur::CurrencyFlyingItem>();
    item->imgCurrency = Element("Icon", root.transform(), {48, 48})->AddComponent<Eng::Image>();
    item->imgCurrency->SetPreserveAspect(true);
    item->imgCurrency->SetRaycastTarget(false);
}

// A rounded counter: the currency's icon on the left, the amount beside it; the whole counter is
// its button, and its burst flies into the icon.
void BuildCounter(Eng::GameObject& root, IDCurrencyItem currency) {
    root.transformAs<Eng::RectTransform>()->SetSizeDelta(kCounterSize);
    auto* back = root.AddComponent<Eng::Image>();
    back->SetSprite(Panel(kCounterSize, 36));
    back->SetColor(kPanelDark);
    auto* scope = root.AddComponent<CommonScope>();
    auto* counter = root.AddComponent<Cur::PlayerCurrencyUI>();
    scope->_injectableComponents = {counter};
    counter->categoryID = IDCategoryInventoryItem::Currency;
    counter->currencyID = currency;
    counter->currencyItemDataConfig = Catalogues().currencyItemDataConfig;
    counter->btnCurrency = root.AddComponent<Eng::Button>();
    // The icon's centre lies at -124 + 40 = -84, so it covers -112 to -56. The amount covers -52
    // to 108, which leaves 4 between them and 16 to the right edge; a larger icon or wider label
    // would overlap.
    Eng::GameObject* icon = Element("Icon", root.transform(), kIconSize, {-kCounterSize.x / 2 + 40, 0});
    counter->imgIconCurrency = icon->AddComponent<Eng::Image>();
    counter->imgIconCurrency->SetPreserveAspect(true);
    // Presses on the icon pass through to the counter's own image, which carries the button.
    counter->imgIconCurrency->SetRaycastTarget(false);
    counter->txtCurrencyAmount = Label("Amount", root.transform(), {160, 56}, {28, 0}, "0", kTitleSize, kText, true);
    counter->txtCurrencyAmount->SetAlignment(Eng::TextAnchor::MiddleRight);

    Eng::GameObject* burst = Element("Burst", root.transform(), {0, 0});
    auto* emitter = burst->AddComponent<Cur::CurrencyFlyingReceive>();
    emitter->maxItemFlying = kMaxItemFlying;
    emitter->toTransform = icon->transformAs<Eng::RectTransform>();
    emitter->currencyConfig = Catalogues().currencyItemDataConfig;
    // Looked up by key, so the flying icon has to be registered before a counter is built.
    emitter->flyingItemTemplate = Eng::Assets::GetTemplate(kFlyingCurrencyKey);
    counter->currencyFlyingReceive = emitter;
}
} // namespace

void AddCurrencyCounters(Eng::Transform& parent, Eng::Vec2 topRight) {
    RegisterCurrencyContent();
    constexpr float kGap = 24;
    // Positions are centres while topRight is a corner, hence the half sizes. For {936, 516} the
    // star counter goes to (812, 480) and the coin counter to (540, 480), 24 apart.
    const Eng::Vec2 star{topRight.x - kCounterSize.x / 2, topRight.y - kCounterSize.y / 2};
    const Eng::Vec2 coin{star.x - kCounterSize.x - kGap, star.y};
    for (auto [key, at] : {std::pair{kCoinCounterKey, coin}, std::pair{kStarCounterKey, star}}) {
        Eng::GameObject* counter = Eng::Instantiate(*Eng::Assets::GetTemplate(key), &parent);
        // This compares pointers, not text. It holds because the pair copies the very constant it
        // is compared with; a key spelled out elsewhere need not match.
        counter->SetName(key == kCoinCounterKey ? "CoinCounter" : "StarCounter");
        counter->transformAs<Eng::RectTransform>()->SetAnchoredPosition(at);
    }
}

// The flag makes later calls return at once, so each menu can ask for registration. The flying
// icon goes first because the counters look it up.
void RegisterCurrencyContent() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kFlyingCurrencyKey, &BuildFlyingItem);
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(
        kCoinCounterKey, [](Eng::GameObject& root) { BuildCounter(root, IDCurrencyItem::VelkCoin); });
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(
        kStarCounterKey, [](Eng::GameObject& root) { BuildCounter(root, IDCurrencyItem::Star); });
}

} // namespace Content
