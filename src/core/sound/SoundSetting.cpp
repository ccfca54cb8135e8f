/*
 * Connects three sliders to SoundManager. Awake sets their range, and Start shows the kept volumes
 * and then attaches the handlers. From there a slider change goes to the channel volume first, and
 * the comparison with the minimum then drives the mute and the icons.
 */
#include "src/core/sound/SoundSetting.h"

#include "src/core/sound/SoundManager.h"

#include "engine/core/GameObject.h"

void SoundSetting::Awake() {
    // The handlers compare with this shared copy, not with the panel's own minValue.
    s_minValue = minValue;
    s_maxValue = maxValue;
    for (auto* group : {&sliderSFX, &sliderMusic, &sliderVoice}) {
        if (Eng::Slider* s = group->slider.get()) {
            s->SetMinValue(minValue);
            s->SetMaxValue(maxValue);
        }
    }
}

void SoundSetting::Start() {
    // These are 0 until SoundManager::Start has loaded them, so a panel that starts earlier would
    // show 0.
    const auto [sfx, music, voice] = SoundManager::GetSoundSaved();
    // The values first, the handlers after: showing the stored volumes changes nothing.
    if (Eng::Slider* s = sliderSFX.slider.get()) s->SetValue(sfx);
    if (Eng::Slider* s = sliderMusic.slider.get()) s->SetValue(music);
    if (Eng::Slider* s = sliderVoice.slider.get()) s->SetValue(voice);
    if (Eng::Slider* s = sliderSFX.slider.get()) s->onValueChanged.AddListener(Eng::Event<float>::Handler::Bind(this, &SoundSetting::OnChangeSFXVolume));
    if (Eng::Slider* s = sliderMusic.slider.get()) s->onValueChanged.AddListener(Eng::Event<float>::Handler::Bind(this, &SoundSetting::OnChangeMusicVolume));
    if (Eng::Slider* s = sliderVoice.slider.get()) s->onValueChanged.AddListener(Eng::Event<float>::Handler::Bind(this, &SoundSetting::OnChangeVoiceVolume));
}

void SoundSetting::OnChangeSFXVolume(float value) {
    SoundManager::OnChangeSFXVolume(value);
    MuteSFX(value <= s_minValue);
}

void SoundSetting::OnChangeMusicVolume(float value) {
    SoundManager::OnChangeMusicVolume(value);
    MuteMusic(value <= s_minValue);
}

void SoundSetting::OnChangeVoiceVolume(float value) {
    SoundManager::OnChangeVoiceVolume(value);
    MuteVoice(value <= s_minValue);
}

void SoundSetting::ShowIcons(const SliderGroupSoundSetting& group, bool isMute) {
    if (Eng::Image* icon = group.iconMute.get()) icon->gameObject().SetActive(isMute);
    if (Eng::Image* icon = group.iconUnMute.get()) icon->gameObject().SetActive(!isMute);
}

// Virtual and called from the slider handler, so an override also changes what dragging does; it
// must keep the SoundManager call for the channel to be muted.
void SoundSetting::MuteSFX(bool isMute) {
    ShowIcons(sliderSFX, isMute);
    SoundManager::MuteSFX(isMute);
}

void SoundSetting::MuteMusic(bool isMute) {
    ShowIcons(sliderMusic, isMute);
    SoundManager::MuteMusic(isMute);
}

void SoundSetting::MuteVoice(bool isMute) {
    ShowIcons(sliderVoice, isMute);
    SoundManager::MuteVoice(isMute);
}
