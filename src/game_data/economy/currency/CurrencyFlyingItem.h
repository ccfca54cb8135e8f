#pragma once
// One flying currency icon: blooms out from where it is placed, flies into the counter, pops and
// goes back to its pool.
#include "src/core/pool/QuonPoolObject.h"

#include "engine/audio/AudioClip.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <functional>

namespace MorvaGames::Velk21::Currency {

class CurrencyFlyingItem : public QuonPool::QuonPoolObject {
public:
    Eng::Ref<Eng::Image> imgCurrency;
    // Played on arrival (may be empty).
    Eng::Ref<Eng::ParticleSystem> effectHitToTransform;
    // Seconds of the flight into the target.
    float duration = 1.0f;
    // Ease of the bloom.
    Eng::Ease easeType = Eng::Ease::OutCubic;
    Eng::Ref<Eng::AudioClip> audioSFX;        // arrival
    Eng::Ref<Eng::AudioClip> audioSFXBloom;   // burst
    Eng::Ref<Eng::AudioClip> audioSFXFly;     // flight

    // Plays the bloom sound, shows `spriteIcon` and starts the animation; completes at once. The
    // icon returns to its pool when the animation ends.
    Eng::Task<void> Play(Eng::Sprite* spriteIcon, float dirBloom, Eng::Ref<Eng::RectTransform> toTransform);
    // Scales from 0 to 1 over 1 s while moving 100 to 179 units along `dirBloom` (degrees, 0 up,
    // clockwise) over 0.5 s, both with easeType; then `onComplete`.
    void ScriptPlayingBloom(float dirBloom, std::function<void()> onComplete);
    // Grows to the target's size over `duration` and moves onto it over `duration` after
    // dirBloom / 350 s; on arrival plays the effect and sound and shakes the icon for 0.5 s,
    // then `onComplete`.
    void ScriptPlayingToTargetPosition(Eng::Ref<Eng::RectTransform> toTransform, float dirBloom,
                                       std::function<void()> onComplete);

protected:
    void OnEnable() override;

private:
    Eng::Ref<Eng::RectTransform> _rectTransform;
};

} // namespace MorvaGames::Velk21::Currency
