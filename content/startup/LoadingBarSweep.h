#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace Content {

// Sweeps a filled image from empty to full and over again, easing in and out.
class LoadingBarSweep : public Eng::Behaviour {
public:
    Eng::Ref<Eng::Image> fill;
    float period = 1.6f; // seconds per sweep

protected:
    void Update() override;

private:
    float _time = 0;
};

} // namespace Content
