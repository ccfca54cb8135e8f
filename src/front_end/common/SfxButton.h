#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

namespace Velk21::Common {

// Button sounds: a press plays sfxDown and a release sfxUp on the effects channel, each only
// while the control is interactable and the clip is set.
class SfxButton : public Eng::Behaviour, public Eng::IPointerDownHandler, public Eng::IPointerUpHandler {
public:
    Eng::Ref<Eng::AudioClip> sfxDown;
    Eng::Ref<Eng::AudioClip> sfxUp;
    // The control; the selectable on this object when left empty.
    Eng::Ref<Eng::Selectable> _button;

    void OnPointerDown(Eng::PointerEventData& eventData) override;
    void OnPointerUp(Eng::PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    void Play(const Eng::Ref<Eng::AudioClip>& clip) const;
};

} // namespace Velk21::Common
