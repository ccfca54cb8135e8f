#pragma once

namespace Eng {

// Frame clocks. All values are 32-bit seconds; inside the fixed steps deltaTime reads the fixed step.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float fixedDeltaTime();
    static float fixedTime();
    static float timeScale();
    static int frameCount();
    static float maximumDeltaTime() { return 1.0f / 3.0f; }
    static float realtimeSinceStartup();

    static void SetTimeScale(float scale);
    static void SetFixedDeltaTime(float step);
    // Tests may set the clocks directly.
    static void SetTime(float time);
    static void SetUnscaledTime(float time);
    static void SetFrameCount(int frame);
};

} // namespace Eng
