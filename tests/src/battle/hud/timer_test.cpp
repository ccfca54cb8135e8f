// The countdown label: minutes and seconds of the remaining time, two digits each, never below
// zero, whatever the format places where.
#include "src/battle/hud/UITimer.h"
#include "tests/support/EngineFixture.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/UI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

namespace Hud = MorvaGames::Velk21::IngameUICommon;
using MorvaGames::EntitySystem::GameDataSO;

class TimerTest : public TestSupport::EngineTest {
protected:
    Hud::UITimer* MakeTimer(const std::string& format = "{0}:{1}") {
        Eng::GameObject* go = Eng::CreateUIObject("Timer");
        go->SetActive(false);
        auto* timer = go->AddComponent<Hud::UITimer>();
        timer->gameDataSo = data;
        timer->txtTime = go->AddComponent<Eng::Text>();
        timer->timeFormat = format;
        go->SetActive(true);
        return timer;
    }
    std::shared_ptr<GameDataSO> data = GameDataSO::Create();
};

TEST_F(TimerTest, TheLabelShowsWholeMinutesAndSecondsAndNeverANegativeTime) {
    Hud::UITimer* timer = MakeTimer();
    struct Case {
        float seconds;
        const char* shown;
    };
    const Case cases[] = {
        {187.6f, "03:07"}, {9.99f, "00:09"},  {600.0f, "10:00"},  {59.999f, "00:59"}, {60.0f, "01:00"},
        {3599.5f, "59:59"}, {6000.0f, "100:00"}, {0.4f, "00:00"},  {0.0f, "00:00"},
        // The logic's last write at a time-out can lie just below zero.
        {-0.016f, "00:00"}, {-61.0f, "00:00"}, {NAN, "00:00"},
        // A time past the 32-bit range saturates instead of wrapping round.
        {1e12f, "35791394:07"}, {INFINITY, "35791394:07"},
    };
    for (const Case& c : cases) {
        data->TimeRunning(c.seconds);
        Frame();
        EXPECT_EQ(timer->txtTime->text(), c.shown) << c.seconds;
    }
}

TEST_F(TimerTest, TheFormatPlacesMinutesAndSecondsWhereItSays) {
    Hud::UITimer* timer = MakeTimer("{0} min {1} s");
    data->TimeRunning(187.6f);
    Frame();
    EXPECT_EQ(timer->txtTime->text(), "03 min 07 s");
    // Followed every frame, without anything else telling it.
    data->TimeRunning(186.9f);
    Frame();
    EXPECT_EQ(timer->txtTime->text(), "03 min 06 s");
}

} // namespace
