// The destroyed-gun banner: reports shown one at a time in the order they came, each with its
// side's text, colour and picture; the hold is short only while another report waits.
#include "src/battle/ammunition/WeaponPayloads.h"
#include "src/battle/hud/IngameToastShotDownEventController.h"
#include "src/core/message/MorvaPipe.h"
#include "src/game_data/report_views/ItemSprites.h"
#include "tests/support/EngineFixture.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

namespace Hud = MorvaGames::Velk21::IngameUICommon;
using MorvaGames::Velk43::Ammunition::ShotDownPayload;
using MorvaMessage::MorvaPipe;

const Eng::Color kAlly = Eng::Color::Hex(0x224422);
const Eng::Color kEnemy = Eng::Color::Hex(0x882222);

class ShotDownBannerTest : public TestSupport::EngineTest {
protected:
    static constexpr float kDt = 0.05f;

    void SetUp() override {
        icon = Eng::Sprite::MakeRect("hud_test_howitzer", {1, 1});
        ItemSprites::Register("hud_test_howitzer", icon);
        auto config = std::make_shared<BattleReportSpriteConfig>();
        config->dataAlly.push_back({IDInventoryItem::Howitzer_105mm, "hud_test_howitzer"}); // the enemy's has none
        Eng::GameObject* go = Eng::CreateUIObject("Banner");
        go->SetActive(false);
        banner = go->AddComponent<Hud::IngameToastShotDownEventController>();
        group = go->AddComponent<Eng::CanvasGroup>();
        group->SetAlpha(0.0f);
        banner->toastView = group;
        banner->sprIcon = Eng::CreateUIObject("Icon", &go->transform())->AddComponent<Eng::Image>();
        banner->txtContent = Eng::CreateUIObject("Text", &go->transform())->AddComponent<Eng::Text>();
        banner->imgBackground = go->AddComponent<Eng::Image>();
        banner->inventoryItemDataConfig = config;
        banner->colorAlly = kAlly;
        banner->colorEnemy = kEnemy;
        go->SetActive(true);
        Frame(kDt);
    }
    // Runs frames until `until` seconds since the reports came.
    void RunTo(float until) {
        while (t + 1e-4f < until) {
            Frame(kDt);
            t += kDt;
        }
    }
    bool Shows(const char* key) const { return banner->txtContent->text().find(key) != std::string::npos; }
    bool ShowsAlly() const { return Shows(Hud::IngameToastShotDownEventController::kAllyKey); }
    bool ShowsEnemy() const { return Shows(Hud::IngameToastShotDownEventController::kEnemyKey); }

    Hud::IngameToastShotDownEventController* banner = nullptr;
    Eng::CanvasGroup* group = nullptr;
    Eng::Sprite* icon = nullptr;
    float t = 0.0f;
};

TEST_F(ShotDownBannerTest, TwoGunsDownInOneFrameShowInTurnTheFirstBrieflyTheSecondInFull) {
    MorvaPipe::Publish(ShotDownPayload{static_cast<int32_t>(IDInventoryItem::Howitzer_105mm), false});
    MorvaPipe::Publish(ShotDownPayload{static_cast<int32_t>(IDEnemyInventoryItem::Howitzer_105mm), true});
    // The first report shows at once: the player's gun, its picture, the player's colour.
    EXPECT_TRUE(ShowsAlly());
    EXPECT_EQ(banner->imgBackground->color(), kAlly);
    EXPECT_EQ(banner->sprIcon->sprite(), icon);
    EXPECT_EQ(banner->Waiting(), 1u);

    RunTo(0.2f);
    EXPECT_NEAR(group->alpha(), 1.0f, 1e-3f); // faded in over 0.2 s
    RunTo(0.65f);
    EXPECT_NEAR(group->alpha(), 1.0f, 1e-3f);
    EXPECT_TRUE(ShowsAlly()); // held 0.5 s: another waits
    RunTo(0.8f);
    EXPECT_LT(group->alpha(), 0.9f); // fading out from 0.7 s
    RunTo(1.0f);                     // out at 0.9 s, then the next report
    EXPECT_TRUE(ShowsEnemy());
    EXPECT_EQ(banner->imgBackground->color(), kEnemy);
    EXPECT_EQ(banner->sprIcon->sprite(), icon) << "an item without a picture keeps the last one";
    EXPECT_EQ(banner->Waiting(), 0u);

    RunTo(3.05f); // alone now: the full 2 s hold, from 1.1 s to 3.1 s
    EXPECT_NEAR(group->alpha(), 1.0f, 1e-3f);
    EXPECT_TRUE(banner->IsProcessing());
    RunTo(3.35f);
    EXPECT_NEAR(group->alpha(), 0.0f, 1e-3f);
    EXPECT_FALSE(banner->IsProcessing());
}

TEST_F(ShotDownBannerTest, AReportDuringABannerWaitsItsTurnAndAnIdleBannerStartsTheNextAtOnce) {
    MorvaPipe::Publish(ShotDownPayload{static_cast<int32_t>(IDEnemyInventoryItem::Howitzer_105mm), true});
    RunTo(1.0f); // inside a full hold: nothing was waiting when it began
    MorvaPipe::Publish(ShotDownPayload{static_cast<int32_t>(IDInventoryItem::Howitzer_105mm), false});
    EXPECT_TRUE(ShowsEnemy()) << "the running banner is not cut short";
    EXPECT_EQ(banner->Waiting(), 1u);
    RunTo(2.15f);
    EXPECT_NEAR(group->alpha(), 1.0f, 1e-3f); // the hold chosen at its start stays 2 s (0.2 to 2.2)
    RunTo(2.45f);
    EXPECT_TRUE(ShowsAlly());
    RunTo(5.0f);
    EXPECT_FALSE(banner->IsProcessing());
    EXPECT_NEAR(group->alpha(), 0.0f, 1e-3f);

    // Idle again: the next report starts straight away.
    MorvaPipe::Publish(ShotDownPayload{1000, true});
    EXPECT_TRUE(banner->IsProcessing());
    EXPECT_TRUE(ShowsEnemy());
}

} // namespace
