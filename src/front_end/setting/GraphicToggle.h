#pragma once
#include "src/front_end/setting/FPSType.h"

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

namespace Velk21::Setting {

// One frame-rate choice of the display tab: its toggle shows whether its rate is in force, and
// switching it on makes its rate the player's choice.
class GraphicToggle : public Eng::Behaviour {
public:
    FPSType fpsType = FPSType::FPS60;
    Eng::Ref<Eng::Toggle> toggle;

    // On: ChangeFPS(fpsType). Off does nothing (the tab's toggles form one group).
    void OnChangeToggle(bool isOn);

protected:
    // Sets the toggle, without its event, on exactly when fpsType is the rate in force; then
    // listens to it.
    void Awake() override;
};

} // namespace Velk21::Setting
