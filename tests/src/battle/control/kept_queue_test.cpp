// The artillery queues keep first-in first-out order, also when they never run dry and move
// their live items to the front of the storage.
#include "src/battle/control/KeptQueue.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

using MorvaGames::Velk21::GameBattleController::KeptQueue;

TEST(KeptQueue, KeepsTheOrderOfADequeThroughDrainsAndCompactionsAndReleasesWhatItDrops) {
    KeptQueue<std::shared_ptr<int>> queue;
    std::deque<int> expected;
    auto held = std::make_shared<int>(-1);
    int next = 0;
    // Pushes outrun pops for a while (the queue never empties), then it drains, three times over.
    for (int round = 0; round < 3; ++round) {
        for (int step = 0; step < 200; ++step) {
            for (int k = 0; k < 2; ++k) {
                queue.push_back(std::make_shared<int>(next));
                expected.push_back(next++);
            }
            ASSERT_EQ(*queue.front(), expected.front());
            queue.pop_front();
            expected.pop_front();
            ASSERT_EQ(queue.size(), expected.size());
        }
        queue.push_back(held);
        expected.push_back(-1);
        while (!queue.empty()) {
            ASSERT_EQ(*queue.front(), expected.front());
            queue.pop_front();
            expected.pop_front();
        }
        EXPECT_TRUE(expected.empty());
        EXPECT_EQ(held.use_count(), 1) << "a dropped item is released at once";
    }
}
