/*
 * Animates one currency icon: it grows while moving outward from its start, flies to a target,
 * shakes on arrival and goes back to its pool. The stages are chained through tween completion
 * callbacks, each holding a Ref that is tested before use, since the item may be gone by then.
 * Play starts the chain and returns without waiting for it.
 */
#include "src/game_data/economy/currency/CurrencyFlyingItem.h"

#include "src/core/sound/SoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UITweens.h"

#include <cmath>
#include <numbers>

namespace MorvaGames::Velk21::Currency {

void CurrencyFlyingItem::OnEnable() {
    // Undoes any scale an earlier shake left on a reused item's image.
    if (imgCurrency) imgCurrency->transform().SetLocalScale({1, 1, 1});
}

Eng::Task<void> CurrencyFlyingItem::Play(Eng::Sprite* spriteIcon, float dirBloom, Eng::Ref<Eng::RectTransform> toTransform) {
    SoundManager::PlayAudioSFX(audioSFXBloom.get());
    if (!_rectTransform) _rectTransform = gameObject().transformAs<Eng::RectTransform>();
    if (imgCurrency) imgCurrency->SetSprite(spriteIcon);
    Eng::Ref<CurrencyFlyingItem> self(this);
    ScriptPlayingBloom(dirBloom, [self, dirBloom, toTransform] {
        if (!self) return;
        SoundManager::PlayAudioSFX(self->audioSFXFly.get());
        self->ScriptPlayingToTargetPosition(toTransform, dirBloom, [self] {
            if (self) self->ReturnToPool();
        });
    });
    // The task is already complete, so awaiting it does not wait for the flight.
    return Eng::Task<void>::FromResult();
}

void CurrencyFlyingItem::ScriptPlayingBloom(float dirBloom, std::function<void()> onComplete) {
    Eng::Transform& t = transform();
    t.SetLocalScale({0, 0, 0});
    const float r = static_cast<float>(Eng::Random::Range(100, 180));
    // The angle is in degrees, with sine for x and cosine for y: 0 moves along +y and 90 along +x.
    const float theta = dirBloom * std::numbers::pi_v<float> / 180.0f;
    const Eng::Vec3 from = t.position();
    const Eng::Vec3 bloom{from.x + r * std::sin(theta), from.y + r * std::cos(theta), 0};
    Eng::Tween::DOScale(t, 1.0f, 1.0f).SetEase(easeType);
    // The move takes half as long as the growth, so the flight stage begins while the item is
    // still growing.
    Eng::Tween::DOMove(t, bloom, 0.5f).SetEase(easeType).OnComplete(std::move(onComplete));
}

void CurrencyFlyingItem::ScriptPlayingToTargetPosition(Eng::Ref<Eng::RectTransform> toTransform, float dirBloom,
                                                       std::function<void()> onComplete) {
    if (!toTransform) {
        // With no target the flight is skipped, but the callback must still run or the item would
        // not return to its pool.
        if (onComplete) onComplete();
        return;
    }
    if (_rectTransform) Eng::Tween::DOSizeDelta(*_rectTransform, toTransform->rect().size(), duration);
    Eng::Ref<CurrencyFlyingItem> self(this);
    Eng::Tween::DOMove(transform(), toTransform->position(), duration)
        .SetDelay(dirBloom / 350.0f)
        .OnComplete([self, onComplete = std::move(onComplete)] {
            if (!self) return;
            if (self->effectHitToTransform) self->effectHitToTransform->Play();
            SoundManager::PlayAudioSFX(self->audioSFX.get());
            if (!self->imgCurrency) {
                if (onComplete) onComplete();
                return;
            }
            // The item returns to the pool only after the shake, so the effect is not cut short.
            Eng::Tween::DOShakeScale(self->imgCurrency->transform(), 0.5f, 1.0f, 10, 90.0f, true).OnComplete(onComplete);
        });
}

} // namespace MorvaGames::Velk21::Currency
