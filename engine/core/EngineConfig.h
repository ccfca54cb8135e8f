#pragma once

namespace Eng {

// How an engine runs: headless (null renderer and audio), the fixed step and its cap per
// frame, the target frame rate (-1: the platform default).
struct EngineConfig {
    bool headless = true;
    float fixedDeltaTime = 0.02f;
    int maxFixedStepsPerFrame = 17;
    int targetFrameRate = -1;
};

} // namespace Eng
