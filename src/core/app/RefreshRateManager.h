#pragma once
#include "engine/core/Component.h"

#include <cstdint>

namespace MorvaGames {

// Sets the engine's target frame rate when it wakes: half of `refreshRate`, rounded with an
// exact half going to the even neighbour (90 -> 45, 91 -> 46, 93 -> 46).
class RefreshRateManager : public Eng::Behaviour {
public:
    float refreshRate = 90.0f;

    // Below a current target of 120 the target becomes `targetFPS`; at 120 or more it goes
    // back to -1 (the platform's default rate).
    void SetAndroidRefreshRate(int32_t targetFPS);
    // Vertical sync every second blank, then the target frame rate.
    void SetIOSRefreshRate(int32_t targetFPS);

protected:
    void Awake() override;
};

} // namespace MorvaGames
