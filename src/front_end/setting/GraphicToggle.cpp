/*
 * Binds a toggle to one frame rate, reading the shared current rate when it wakes and handing a
 * switched-on choice to DisplayFPSManager, which applies and stores it.
 */
#include "src/front_end/setting/GraphicToggle.h"

#include "src/front_end/setting/DisplayFPSManager.h"

namespace Velk21::Setting {

void GraphicToggle::Awake() {
    Eng::Toggle* t = toggle.get();
    if (!t) return;
    t->SetIsOnWithoutNotify(fpsType == DisplayFPSManager::GetCurrentFPS());
    t->onValueChanged.AddListener(Eng::Event<bool>::Handler::Bind(this, &GraphicToggle::OnChangeToggle));
}

void GraphicToggle::OnChangeToggle(bool isOn) {
    if (isOn) DisplayFPSManager::ChangeFPS(fpsType);
}

} // namespace Velk21::Setting
