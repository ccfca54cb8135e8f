/*
 * Measures a distance along x from a grabbed gun: the slider value becomes the flag's offset, and
 * the flag's position is read back for the label. A grab fixes the origin where the gun stands at
 * that moment, and later slider changes build on it without looking at the gun again.
 */
#include "src/battle/ammunition/UIMeasureDistanceInMap.h"

#include "src/battle/camera/CameraTrackingPayload.h"
#include "src/battle/characters/CharacterPayloads.h"
#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

#include <cmath>

namespace MorvaGames::Velk43::Ammunition {

using MorvaMessage::MorvaPipe;

void UIMeasureDistanceInMap::Awake() {
    if (auto* slider = sliderDistance.get())
        slider->onValueChanged += Eng::Delegate<void(float)>::Bind(this, &UIMeasureDistanceInMap::OnValueChanged);
    MorvaMessage::DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<GrabbablePayload>(this, &UIMeasureDistanceInMap::OnGrabbable), *this);
}

void UIMeasureDistanceInMap::OnGrabbable(GrabbablePayload payload) {
    if (!payload.IsGrabbed) {
        MorvaPipe::Publish(Ingame::GameCharacter::TrackingAllyPlayerControllingPayload{});
        _weaponController = nullptr;
        return;
    }
    auto* gun = payload.Weapon.get();
    auto* flag = flagDistance.get();
    MorvaPipe::Publish(CameraBehaviours::CameraTrackingPayload{flagDistance, false, CameraBehaviours::CameraOffsetType::Middle});
    if (gun && flag) {
        // The origin is stored first because OnValueChanged computes both flag and label from it.
        // The direct call is needed as the grab itself does not move the slider.
        _originalPosition = gun->transform().position();
        flag->SetPosition(_originalPosition);
        if (auto* slider = sliderDistance.get()) OnValueChanged(slider->value());
    }
    _weaponController = gun ? gun->GetComponent<WeaponController>() : nullptr;
}

void UIMeasureDistanceInMap::OnValueChanged(float value) {
    auto* flag = flagDistance.get();
    if (!flag) return;
    flag->SetPosition({_originalPosition.x + ratio * value, _originalPosition.y, _originalPosition.z});
    if (auto* label = txtDistance.get()) {
        // With ratio 1, a value of -2.5 puts the flag 2.5 units to the left, and |-2.5 x 5| = 12.5
        // is shown as 12m.
        const float metres = std::fabs((flag->position().x - _originalPosition.x) * ratioDistanceText);
        label->SetTextFormat(FORMAT_DISTANCE, static_cast<long long>(std::trunc(metres)));
    }
}

} // namespace MorvaGames::Velk43::Ammunition
