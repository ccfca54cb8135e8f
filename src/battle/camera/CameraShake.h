#pragma once
#include "src/battle/camera/CameraShakePayload.h"

#include "engine/core/Component.h"

#include <cstdint>

namespace MorvaGames::CameraBehaviours {

// One strength of shake.
struct ShakeConfig {
    float duration = 0.0f;
    float strength = 0.0f;
};

// On the camera's shaking child: shakes its local position when something explodes within
// `maxLengthEffectShake` (world units, measured in 3D) of it. Overlapping shakes are counted, and
// the child eases back to rest only after the last one ends.
class CameraShake : public Eng::Behaviour {
public:
    ShakeConfig mediumShake;
    ShakeConfig strongShake;
    ShakeConfig ultraShake;
    float maxLengthEffectShake = 0.0f;

    void Shake(CameraShakePayload data);

    int32_t ShakeCount() const { return _shakeCount; }

    // The fixed shape of every shake and of the return to rest.
    static constexpr int kVibrato = 10;
    static constexpr float kRandomness = 90.0f;
    static constexpr float kRestDuration = 0.2f;

protected:
    void Start() override;

private:
    void OnShakeComplete();

    int32_t _shakeCount = 0;
};

} // namespace MorvaGames::CameraBehaviours
