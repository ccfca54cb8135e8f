#pragma once
#include "src/battle/ammunition/AimingPayloads.h"
#include "src/battle/ammunition/WeaponController.h"

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

namespace MorvaGames::Velk43::Ammunition {

// The range finder of a grabbed gun: the slider moves a flag sideways from the gun, the camera
// follows the flag, and the label shows the flag's distance from the gun.
class UIMeasureDistanceInMap : public Eng::Behaviour {
public:
    static constexpr const char* FORMAT_DISTANCE = "{0}m";

    Eng::Ref<Eng::Text> txtDistance;
    Eng::Ref<Eng::Slider> sliderDistance;
    Eng::Ref<Eng::Transform> flagDistance;
    float ratio = 1.0f;             // world units per slider unit
    float ratioDistanceText = 5.0f; // metres shown per world unit

    WeaponController* CurrentWeapon() const { return _weaponController.get(); }
    Eng::Vec3 OriginalPosition() const { return _originalPosition; }
    // Grab: the camera follows the flag, the flag starts at the gun and takes the slider's
    // value. Release: the camera goes back to the steered soldier.
    void OnGrabbable(GrabbablePayload payload);
    // Moves the flag ratio x value from the gun and shows the distance.
    void OnValueChanged(float value);


protected:
    // Binds the slider and hears grab changes.
    void Awake() override;

private:
    Eng::Ref<WeaponController> _weaponController;
    Eng::Vec3 _originalPosition{};
};

} // namespace MorvaGames::Velk43::Ammunition
