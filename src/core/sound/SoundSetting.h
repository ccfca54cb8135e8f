#pragma once
// The volume panel: one slider per channel (effects, music, voice) in decibels, each with a mute
// and an unmute icon. Dragging sets the channel volume; a slider at or below the panel's minimum
// mutes its channel until it moves above it.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

class SoundSetting : public Eng::Behaviour {
public:
    struct SliderGroupSoundSetting {
        Eng::Ref<Eng::Slider> slider;
        Eng::Ref<Eng::Image> iconMute;   // shown while the channel is muted; may be absent
        Eng::Ref<Eng::Image> iconUnMute; // shown while it is not; may be absent
    };

    SliderGroupSoundSetting sliderSFX;
    SliderGroupSoundSetting sliderMusic;
    SliderGroupSoundSetting sliderVoice;
    float minValue = -10.0f; // the sliders' range in dB; the minimum is also the mute threshold
    float maxValue = 20.0f;

    // The range of the last panel to wake.
    static float MinValue() { return s_minValue; }
    static float MaxValue() { return s_maxValue; }

    // Slider handlers: set the channel volume, then mute it at or below the minimum.
    void OnChangeSFXVolume(float value);
    void OnChangeMusicVolume(float value);
    void OnChangeVoiceVolume(float value);

    // Shows the matching icon (each only when present) and mutes or unmutes the channel.
    virtual void MuteSFX(bool isMute);
    virtual void MuteMusic(bool isMute);
    virtual void MuteVoice(bool isMute);

protected:
    void Awake() override;
    void Start() override;

private:
    static void ShowIcons(const SliderGroupSoundSetting& group, bool isMute);

    static inline float s_minValue = -10.0f;
    static inline float s_maxValue = 20.0f;
};
