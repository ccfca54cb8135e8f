#include "engine/log/Log.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Keep test output readable; tests that care about log lines listen for them.
    Eng::Log::SetEchoToStderr(false);
    return RUN_ALL_TESTS();
}
