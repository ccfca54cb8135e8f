#pragma once
#include "src/ui/widgets/UIUpdateComp.h"

namespace MorvaGames::Core::UINavigator {

// Spins its object about its local z axis (busy spinners).
class RotateForever : public UIUpdateComp {
public:
    // Degrees per second; positive turns counter-clockwise.
    float speed = 180.0f;

    void OnUpdate() override;
};

} // namespace MorvaGames::Core::UINavigator
