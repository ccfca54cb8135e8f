#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/render/Registry.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"

#include <cstdint>

namespace Eng {
class Image;
class Selectable;
} // namespace Eng

namespace MorvaGames::Core::UINavigator {

// Press feedback and repeat-click protection for a button.
//
// With isPlayScaleEffect the first pointer down shrinks the scaled transform to its scale times
// scaleEnd and swaps jumpImg's sprite; the last pointer up restores both. With
// isPreventSpamClick and the control interactable at the release, the control's image ignores
// hits for spamCooldownInMs, and a release at most 0.3 s of game time after the last accepted
// release of any handled button makes the control non-interactable until the next frame, so
// that release does not click. A blocked release leaves the shared time stamp alone.
class ButtonHandle : public Eng::Behaviour, public Eng::IPointerDownHandler, public Eng::IPointerUpHandler {
public:
    static constexpr float PREVENT_MULTIPLE_BUTTON_CLICK_COOLDOWN = 0.3f;
    // Game time in seconds of the last accepted release of any handled button (starts at 0).
    static inline float s_lastTimeStampTriggerAction = 0.0f;

    // The control whose state and image are used.
    Eng::Ref<Eng::Selectable> selectableController;
    bool isPlayScaleEffect = false;
    Eng::Vec3 scaleEnd{0.9f, 0.9f, 0.9f};
    // Seconds of each scale change.
    float duration = 0.2f;
    bool isPreventSpamClick = true;
    int32_t spamCooldownInMs = 400;
    // Shown on jumpImg while pressed.
    Eng::Ref<Eng::Sprite> touchColorEffect;
    Eng::Ref<Eng::Image> jumpImg;
    // Scale customTransform instead of the own transform.
    bool useCustomTransform = false;
    Eng::Ref<Eng::Transform> customTransform;

    // The rest scale (recorded at wake and at each effective first press).
    Eng::Vec3 defaultSize{1, 1, 1};
    // Pointers held on the button (wraps at 256).
    uint8_t pointerDownCurrentlyActiveCount = 0;
    // jumpImg's sprite at wake.
    Eng::Ref<Eng::Sprite> normalColorEffect;

    void OnPointerDown(Eng::PointerEventData& eventData) override;
    void OnPointerUp(Eng::PointerEventData& eventData) override;

    // The running scale change (inactive when none).
    const Eng::Tweener& scaleTween() const { return _scaleTween.value; }


protected:
    void Awake() override;
    // A button hidden while held never gets its release: forget the held pointers and put the
    // rest scale and the normal sprite back, so the next press works as the first one.
    void OnDisable() override;

private:
    Eng::Transform& ScaledTransform();
    bool ControlUsable() const;
    void CompleteScale();
    static Eng::Task<void> CooldownImage(Eng::Ref<Eng::Selectable> control, Eng::Ref<Eng::Image> image, int32_t ms);
    static Eng::Task<void> BlockForOneFrame(Eng::Ref<Eng::Selectable> control);

    Eng::detail::Transient<Eng::Tweener> _scaleTween;
    // The press effect is showing (shrunk scale, pressed sprite).
    bool _pressShown = false;
};

} // namespace MorvaGames::Core::UINavigator
