// A mission freed while a publish of its event is under way is never called by that publish.
#include "src/core/message/MorvaPipe.h"
#include "src/game_data/missions/MissionBase.h"
#include "src/game_data/missions/MissionGenerator.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <memory>

using namespace MorvaGames::Velk21::SystemMission;
using MorvaMessage::MorvaPipe;

TEST(MissionBusOwner, AMissionFreedDuringAPublishIsSkipped) {
    Eng::Engine engine;
    // Each mission frees the other when it counts; whichever the bus calls first, the other is
    // freed before its turn in the same publish.
    std::unique_ptr<MissionDailyBattle> first, second;
    first = std::make_unique<MissionDailyBattle>(MissionGenerator::NewDailyRecord("a", MissionType::DailyBattle, 5, 10));
    second = std::make_unique<MissionDailyBattle>(MissionGenerator::NewDailyRecord("b", MissionType::DailyBattle, 5, 10));
    int changes = 0;
    first->OnChangeMission = [&] {
        ++changes;
        second.reset();
    };
    second->OnChangeMission = [&] {
        ++changes;
        first.reset();
    };
    EXPECT_TRUE(MorvaPipe::Publish(MissionDailyBattleExtraData{}));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE((first == nullptr) != (second == nullptr));
    first.reset();
    second.reset();
    EXPECT_FALSE(MorvaPipe::HasBroker<MissionDailyBattleExtraData>());
}
