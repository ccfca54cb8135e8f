// The menus' currency counters as built: a gain since the last check flies coin icons into the
// counter and counts up to the new amount; a press on the star counter (and only on it) shows
// how stars are earned.
#include "content/ui/CurrencyContent.h"
#include "content/ui/RewardContent.h"
#include "content/ui/WidgetContent.h"
#include "src/core/language/LocaleHelper.h"
#include "src/game_data/economy/currency/PlayerCurrencyUI.h"
#include "src/ui/overlays/MonoToast.h"
#include "src/ui/overlays/Toast.h"
#include "tests/support/BattleSceneFixture.h"
#include "tests/support/HudFixture.h"

#include "engine/assets/Assets.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace BattleTesting;
namespace Cur = MorvaGames::Velk21::Currency;
namespace UI = MorvaGames::Core::UINavigator;

class CurrencyContentTest : public BattleSceneTest {
protected:
    void SetUp() override {
        BattleSceneTest::SetUp();
        Content::RegisterWidgetContent();
        Content::RegisterRewardContent();
        Content::RegisterCurrencyContent();
        Await(root->currencyItemDataHolder->LoadDataAsync());
        canvas = Eng::CreateUIObject("Canvas");
        canvas->AddComponent<Eng::Canvas>();
        Content::AddWidgetContainers(canvas->transform());
    }
    Cur::PlayerCurrencyUI* Counter(const char* key, Eng::Vec2 at) {
        Eng::GameObject* go = Eng::Instantiate(*Eng::Assets::GetTemplate(key), &canvas->transform());
        go->transformAs<Eng::RectTransform>()->SetAnchoredPosition(at);
        Frame();
        return go->GetComponent<Cur::PlayerCurrencyUI>();
    }
    // The text of the toast on screen, or "" when none shows.
    std::string ToastText() {
        for (auto* toast : Eng::Engine::FindObjectsByType<UI::Toast>())
            if (toast->contentTxt) return toast->contentTxt->text();
        return "";
    }
    void Tap(const Eng::Component& target) {
        const Eng::Vec2 at = TestSupport::Hud::ScreenOf(target.transform());
        TestSupport::Hud::Press(at);
        Frame();
        TestSupport::Hud::Release(at);
        Frame();
    }
    Eng::GameObject* canvas = nullptr;
};

TEST_F(CurrencyContentTest, AGainFliesIconsIntoTheCounterAndCountsUpToTheNewAmount) {
    auto& holder = *root->currencyItemDataHolder;
    holder.CheckBurstCurrency(); // the starting amounts are already shown
    Cur::PlayerCurrencyUI* coins = Counter(Content::kCoinCounterKey, {600, 400});
    const int64_t before = holder.GetQuantityItemPlayerData(IDCategoryInventoryItem::Currency, EnumToInt(IDCurrencyItem::VelkCoin));
    EXPECT_EQ(coins->txtCurrencyAmount->text(), std::to_string(before));
    ASSERT_GE(Await(holder.ChangeQuantityItemPlayerDataAsync(IDCategoryInventoryItem::Currency, EnumToInt(IDCurrencyItem::VelkCoin), 40)), 0);
    EXPECT_EQ(coins->txtCurrencyAmount->text(), std::to_string(before)); // until the check
    holder.CheckBurstCurrency();
    Frames(3);
    int flying = 0;
    for (auto* item : Eng::Engine::FindObjectsByType<Cur::CurrencyFlyingItem>())
        if (item->gameObject().activeInHierarchy()) ++flying;
    EXPECT_EQ(flying, 20); // 40 coins, at most 20 icons
    Frames(180);
    EXPECT_EQ(coins->txtCurrencyAmount->text(), std::to_string(before + 40));
}

TEST_F(CurrencyContentTest, OnlyTheStarCounterTellsHowStarsAreEarned) {
    Cur::PlayerCurrencyUI* coins = Counter(Content::kCoinCounterKey, {-300, 400});
    Cur::PlayerCurrencyUI* stars = Counter(Content::kStarCounterKey, {300, 400});
    Frames(2);
    Tap(*coins);
    Frames(10);
    EXPECT_EQ(ToastText(), "");
    Tap(*stars);
    Frames(10);
    EXPECT_EQ(ToastText(), MorvaGames::LocaleHelper::GetLocale("play_game_to_earn_star"));
    Frames(180); // shown for two seconds, then released
    EXPECT_EQ(ToastText(), "");
}

} // namespace
