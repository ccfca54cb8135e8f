#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

#include <string>

// A frame counter: each frame its label reads the whole frames per second of that frame's
// delta time, as "60 FPS".
class FPSMonitor : public Eng::Behaviour {
public:
    Eng::Ref<Eng::Text> txtFPS;

    // "{n} FPS" for a frame of `deltaTime` seconds; a frame without elapsed time (0 or less, or
    // not a number) reads "-- FPS" rather than dividing by zero.
    static std::string FormatFPS(float deltaTime);

protected:
    void Update() override;
};
