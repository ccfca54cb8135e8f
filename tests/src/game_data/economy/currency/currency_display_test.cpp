// The currency counters: the amount before the latest change until the burst check, then a burst
// of flying icons and a count up, or a count down without icons.
#include "tests/support/EconomyFixture.h"

#include "src/core/message/MorvaPipe.h"
#include "src/game_data/economy/currency/PlayerCurrencyUI.h"

#include "engine/assets/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace EconomyTesting;
using namespace MorvaGames::Velk21::Currency;

namespace {

// Drives real counters and their icon emitters against the fixture's currency holder, one
// simulated frame at a time. AddCounter needs the icon template that SetUp registers, and builds a
// counter, its target icon and the emitter as one wired set. A test then changes the balance with
// Gain, calls CheckBurstCurrency to release the animation and moves time on with Advance. Shown
// and Flying read the outcome from the scene itself: the counter's text and the icons still active
// under the emitter.
constexpr const char* kIconTemplate = "test_flying_coin";

// The template is registered with a RectTransform, which is what makes the transformAs call here
// valid. The item and its image sit on the same object, and imgCurrency has to be linked by hand
// because no prefab does it.
void BuildFlyingIcon(Eng::GameObject& root) {
    root.transformAs<Eng::RectTransform>()->SetSizeDelta({40, 40});
    auto* item = root.AddComponent<CurrencyFlyingItem>();
    item->imgCurrency = root.AddComponent<Eng::Image>();
}

class CurrencyDisplay : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // Must run before AddCounter, which looks the template up under the same key.
        Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kIconTemplate, &BuildFlyingIcon);
        canvas = Eng::CreateUIObject("Canvas");
        canvas->AddComponent<Eng::Canvas>();
    }
    // A counter of `currency` at the top right, its emitter sending from the centre.
    PlayerCurrencyUI* AddCounter(IDCurrencyItem currency, int32_t maxItemFlying) {
        Eng::GameObject* go = Eng::CreateUIObject("Counter", &canvas->transform());
        // Kept inactive until the fields are set and the dependencies injected, so whatever the
        // counter does on activation finds them in place.
        go->SetActive(false);
        go->transformAs<Eng::RectTransform>()->SetAnchoredPosition({700, 450});
        auto* counter = go->AddComponent<PlayerCurrencyUI>();
        counter->currencyID = currency;
        counter->currencyItemDataConfig = currencies;
        Eng::GameObject* text = Eng::CreateUIObject("Amount", &go->transform());
        counter->txtCurrencyAmount = text->AddComponent<Eng::Text>();
        // A text that no amount can produce, so a later match on "0" or "500" proves that the
        // counter wrote it.
        counter->txtCurrencyAmount->SetText("template");
        Eng::GameObject* icon = Eng::CreateUIObject("Icon", &go->transform());
        icon->transformAs<Eng::RectTransform>()->SetSizeDelta({64, 64});
        counter->imgIconCurrency = icon->AddComponent<Eng::Image>();
        Eng::GameObject* emitterGo = Eng::CreateUIObject("Burst", &canvas->transform());
        auto* emitter = emitterGo->AddComponent<CurrencyFlyingReceive>();
        // The upper limit on icons in one burst; 0 gives an emitter that sends none.
        emitter->maxItemFlying = maxItemFlying;
        emitter->toTransform = icon->transformAs<Eng::RectTransform>();
        emitter->currencyConfig = currencies;
        emitter->flyingItemTemplate = Eng::Assets::GetTemplate(kIconTemplate);
        counter->currencyFlyingReceive = emitter;
        root->Container()->Inject(static_cast<Eng::Component&>(*counter));
        go->SetActive(true);
        return counter;
    }
    std::string Shown(PlayerCurrencyUI* counter) { return counter->txtCurrencyAmount->text(); }
    // Counts only active children, so an icon handed back to its pool drops out even if it stays
    // parented to the emitter.
    std::vector<CurrencyFlyingItem*> Flying(PlayerCurrencyUI* counter) {
        std::vector<CurrencyFlyingItem*> out;
        Eng::Transform& e = counter->currencyFlyingReceive->transform();
        for (int i = 0; i < e.childCount(); ++i) {
            auto* item = e.GetChild(i)->gameObject().GetComponent<CurrencyFlyingItem>();
            if (item && item->gameObject().activeSelf()) out.push_back(item);
        }
        return out;
    }
    void Advance(float seconds) {
        // Summing 0.05f drifts slightly, and the 1e-4 slack keeps that drift from adding a frame:
        // 0.45 s runs exactly nine frames. A time that is no multiple of 0.05 is rounded up to the
        // next whole frame.
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) Frame(0.05f);
    }
    // The amount is signed, so a negative one spends. A negative result from the holder counts as
    // a failed change.
    void Gain(int32_t currency, int64_t amount) {
        ASSERT_GE(Await(Currency().ChangeQuantityItemPlayerDataAsync(Cat::Currency, currency, amount)), 0);
    }

    Eng::GameObject* canvas = nullptr;
};

TEST_F(CurrencyDisplay, ACounterShowsTheAmountBeforeTheLatestChangeUntilTheBurstCheck) {
    PlayerCurrencyUI* fresh = AddCounter(IDCurrencyItem::VelkCoin, 10);
    EXPECT_EQ(Shown(fresh), "0") << "a fresh installation starts every counter at 0";
    Currency().CheckBurstCurrency();
    Gain(kCoin, 40);   // the win
    Gain(kCoin, 40);   // its doubling ad
    // The balance went 500, 540, 580. A counter built now starts at 540, so the first 40 is
    // already included and only the second is left to animate.
    PlayerCurrencyUI* home = AddCounter(IDCurrencyItem::VelkCoin, 10);
    EXPECT_EQ(Shown(home), "540") << "only the last change is animated";
}

TEST_F(CurrencyDisplay, AGainFliesOneIconPerCoinUpToTheMostSpreadOverTheCircleThenCountsAfterASecond) {
    // Marks the opening 500 as seen. Without this check a new counter would start from 0, as the
    // fresh counter in the test above does.
    Currency().CheckBurstCurrency();
    Drain();
    PlayerCurrencyUI* coins = AddCounter(IDCurrencyItem::VelkCoin, 10);
    PlayerCurrencyUI* stars = AddCounter(IDCurrencyItem::Star, 10);
    // Three coins stay below the limit of 10, so the burst has one icon for each coin.
    Gain(kCoin, 3);
    EXPECT_EQ(Shown(coins), "500");
    Currency().CheckBurstCurrency();

    const std::vector<CurrencyFlyingItem*> icons = Flying(coins);
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_TRUE(Flying(stars).empty()) << "the burst is for coins only";
    const Eng::Vec3 start = coins->currencyFlyingReceive->FromPosition();
    Advance(0.45f);   // blooming: each icon is on its way out along its angle
    // The 36 degree step is a tenth of the circle, so it follows the limit of 10 and not the
    // number of icons sent; three icons sharing the circle evenly would be 120 degrees apart.
    const float expected[] = {0, 36, 72};
    for (size_t i = 0; i < icons.size(); ++i) {
        const Eng::Vec3 p = icons[i]->transform().position();
        // With x passed before y, the angle is measured from straight up and grows towards the
        // right, so 0 is +y and 90 would be +x.
        const float degrees = std::atan2(p.x - start.x, p.y - start.y) * 180.0f / std::numbers::pi_v<float>;
        EXPECT_NEAR(degrees, expected[i], 0.5f) << "icon " << i;
    }
    Advance(0.1f);   // the bloom is over; the later icons wait dirBloom / 350 s before they fly
    // Icon 0 is left out because its direction is 0, which gives it no wait, so it may already
    // have left the circle.
    for (size_t i = 1; i < icons.size(); ++i) {
        const Eng::Vec3 p = icons[i]->transform().position();
        const float r = std::hypot(p.x - start.x, p.y - start.y);
        EXPECT_GE(r, 99.0f) << "icon " << i;
        EXPECT_LT(r, 180.0f) << "icon " << i;
    }
    Advance(0.35f);   // 0.9 s
    EXPECT_EQ(Shown(coins), "500") << "the count waits a second";
    Advance(1.2f);   // 2.1 s
    EXPECT_EQ(Shown(coins), "503");
    EXPECT_EQ(Shown(stars), "0");
    Advance(2.0f);
    EXPECT_TRUE(Flying(coins).empty()) << "every icon went back to its pool";
}

// The loss takes 500 to 425. Being strictly between the two after half a second shows that the
// count neither waits a second, as a gain does, nor jumps to the end; 1.1 s is enough to finish
// it.
TEST_F(CurrencyDisplay, ALossCountsDownAtOnceWithoutIcons) {
    Currency().CheckBurstCurrency();
    Drain();
    PlayerCurrencyUI* coins = AddCounter(IDCurrencyItem::VelkCoin, 10);
    Gain(kCoin, -75);
    Currency().CheckBurstCurrency();
    EXPECT_TRUE(Flying(coins).empty());
    Advance(0.5f);
    const int shown = std::stoi(Shown(coins));
    EXPECT_LT(shown, 500);
    EXPECT_GT(shown, 425);
    Advance(0.6f);
    EXPECT_EQ(Shown(coins), "425");
}

// With a limit of 0 no icon ever arrives, so the count must not depend on an arrival. It keeps the
// timing of a normal gain: still 500 at 0.9 s, and 550 by 2.1 s.
TEST_F(CurrencyDisplay, AnEmitterThatSendsNoIconsStillCountsAfterItsDelay) {
    Currency().CheckBurstCurrency();
    Drain();
    PlayerCurrencyUI* coins = AddCounter(IDCurrencyItem::VelkCoin, 0);
    Gain(kCoin, 50);
    Currency().CheckBurstCurrency();
    EXPECT_TRUE(Flying(coins).empty());
    Advance(0.9f);
    EXPECT_EQ(Shown(coins), "500");
    Advance(1.2f);
    EXPECT_EQ(Shown(coins), "550");
}

} // namespace
