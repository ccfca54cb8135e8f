#pragma once
#include "engine/core/Component.h"

namespace MorvaGames {

// Each frame, turns the screen to the landscape side the device is held in (portrait and flat
// positions change nothing).
class ApplicationOrientation : public Eng::Behaviour {
public:
    bool horizontalOrientation = true;

protected:
    void Update() override;
};

} // namespace MorvaGames
