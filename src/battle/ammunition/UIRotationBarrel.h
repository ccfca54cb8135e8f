#pragma once
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/ammunition/WeaponPayloads.h"
#include "src/ui/widgets/UIDragItem.h"

#include "engine/audio/AudioClip.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

namespace MorvaGames::Velk43::Ammunition {

// The barrel-angle control of the picked gun: a vertical drag moves the slider, the slider value
// is the barrel angle, and the label shows the shell's range.
class UIRotationBarrel : public Eng::Behaviour {
public:
    static constexpr const char* RangeFireFormat = "{0}m";

    float ratio = 0.01f;          // slider share per dragged pixel
    float changeThreshold = 5.0f; // degrees between two angle sounds
    Eng::Ref<Eng::GameObject> contentUI;
    Eng::Ref<UIDragItem> dragItem;
    Eng::Ref<Eng::Slider> sliderDrag;
    Eng::Ref<Eng::Text> txtRangeFire;
    Eng::Ref<Eng::AudioClip> sfxChangeAngle;
    float ratioDistanceText = 5.0f; // metres shown per world unit

    WeaponController* CurrentWeapon() const { return _weaponController.get(); }
    // A standing gun with a rotate controller: serve it and show its angle and range. Any other
    // pick hides the control (a gun without a rotate controller leaves the served one as it is).
    void OnPickWeapon(PickWeaponPayload payload);
    // Moves the slider by the drag's vertical movement, turns the barrel, shows the range and
    // plays the angle sound every changeThreshold degrees.
    void OnDragItem(Eng::PointerEventData& eventData);
    // Plays sfxChangeAngle on the effects channel.
    void PlaySoundEffect();


protected:
    // Hides the control, hears picks and subscribes to the drag handle.
    void Awake() override;
    void OnDestroy() override;

private:
    // The range label, for a Mortar only.
    void ShowRange();
    RotateController* Rotator() const;

    float _previousSliderValue = 0.0f;
    Eng::Ref<WeaponController> _weaponController;
    Eng::Ref<UIDragItem> _subscribed;
};

} // namespace MorvaGames::Velk43::Ammunition
