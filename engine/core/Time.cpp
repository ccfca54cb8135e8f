/*
 * Reads and writes the clocks in the current engine state. During a fixed step deltaTime,
 * unscaledDeltaTime and time switch to the fixed values, so the same calling code suits both kinds
 * of step.
 */
#include "engine/core/Time.h"

#include "engine/core/detail/EngineState.h"

#include <algorithm>

namespace Eng {

float Time::deltaTime() {
    auto& s = CurrentState();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() {
    auto& s = CurrentState();
    return s.inFixedStep ? s.fixedDeltaTime : s.unscaledDeltaTime;
}
float Time::time() {
    auto& s = CurrentState();
    return s.inFixedStep ? s.fixedTime : s.time;
}
float Time::unscaledTime() { return CurrentState().unscaledTime; }
float Time::fixedDeltaTime() { return CurrentState().fixedDeltaTime; }
float Time::fixedTime() { return CurrentState().fixedTime; }
float Time::timeScale() { return CurrentState().timeScale; }
// Gives 0 when there is no engine; the other readers need one.
int Time::frameCount() { return HasEngine() ? CurrentState().frameCount : 0; }
float Time::realtimeSinceStartup() { return static_cast<float>(CurrentState().realtime); }
void Time::SetTimeScale(float scale) { CurrentState().timeScale = std::max(0.0f, scale); }
// The lower limit keeps the step from becoming zero or negative.
void Time::SetFixedDeltaTime(float step) { CurrentState().fixedDeltaTime = std::max(0.0001f, step); }
void Time::SetTime(float t) { CurrentState().time = t; }
void Time::SetUnscaledTime(float t) { CurrentState().unscaledTime = t; }
void Time::SetFrameCount(int frame) { CurrentState().frameCount = frame; }

} // namespace Eng
