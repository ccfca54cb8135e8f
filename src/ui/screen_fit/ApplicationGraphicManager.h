#pragma once
#include "engine/core/Component.h"

#include <cstdint>

namespace MorvaGames {

// Frame rates; the field holds any applied rate, named or not.
enum class FPSEnum : int32_t { FPS30 = 30, FPS60 = 60, FPS90 = 90, FPS120 = 120, FPS144 = 144 };

// When it wakes, sets the target frame rate to the display's refresh rate (whole frames, cut
// down: 59.94 Hz gives 59), or to 60 when the display does not report a usable rate.
class ApplicationGraphicManager : public Eng::Behaviour {
public:
    FPSEnum fpsEnum = FPSEnum::FPS60;

    // Sets the platform's target frame rate.
    static void SetFPS(int32_t fps);


protected:
    void Awake() override;
};

} // namespace MorvaGames
