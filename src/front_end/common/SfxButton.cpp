/*
 * Plays a clip on press and on release, both through Play, which checks the control at that
 * moment.
 */
#include "src/front_end/common/SfxButton.h"

#include "src/core/sound/SoundManager.h"

#include "engine/core/GameObject.h"

namespace Velk21::Common {

void SfxButton::Awake() {
    if (!_button) _button = gameObject().GetComponent<Eng::Selectable>();
}

void SfxButton::OnPointerDown(Eng::PointerEventData&) { Play(sfxDown); }

void SfxButton::OnPointerUp(Eng::PointerEventData&) { Play(sfxUp); }

void SfxButton::Play(const Eng::Ref<Eng::AudioClip>& clip) const {
    const Eng::Selectable* button = _button.get();
    // A control that is disabled between press and release therefore sounds only on the press.
    if (!button || !button->IsInteractable() || !clip) return;
    SoundManager::PlayAudioSFX(clip.get());
}

} // namespace Velk21::Common
