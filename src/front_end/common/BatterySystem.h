#pragma once
#include "engine/core/Component.h"
#include "engine/math/Gradient.h"
#include "engine/ui/Graphic.h"

#include <string>

// A battery gauge: the level as "{0}%", a filled bar of that length coloured along a gradient.
// It reads the level when it wakes and at each fixed step at which the level has changed.
class BatterySystem : public Eng::Behaviour {
public:
    Eng::Ref<Eng::Text> txtPercent;
    Eng::Ref<Eng::Image> imgBatteryPercent;
    Eng::Gradient gradientColorBatteryPercent;
    // The level last shown (0 to 1; below 0 when the level is unknown).
    float percent = 0;

    // The label for a level: "{0}%" with the whole percent, or "--" when the level is unknown
    // (below 0, above 1, or not a number).
    static std::string FormatPercent(float level);

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    void Show(float level);
};
