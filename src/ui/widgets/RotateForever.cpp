/*
 * Turns by speed times frame time, so the rate is independent of frame rate.
 */
#include "src/ui/widgets/RotateForever.h"

#include "engine/core/Engine.h"

namespace MorvaGames::Core::UINavigator {

void RotateForever::OnUpdate() { transform().Rotate(0, 0, speed * Eng::Time::deltaTime()); }

} // namespace MorvaGames::Core::UINavigator
