#pragma once
// The audio service: one persistent component owning the mixer and the music, effects and voice
// sources. It restores the three stored channel volumes when it starts, and its static
// operations play clips once and set channel volumes and mutes. The last manager to wake serves
// the static operations. With no manager yet, or a source or mixer that is gone, a call plays
// and sets nothing (a volume is still kept and stored).
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

#include <tuple>

class SoundManager : public Eng::Behaviour {
public:
    static constexpr const char* keySfx = "SMG_QV_SFX";
    static constexpr const char* keyMusic = "SMG_QV_BGS";
    static constexpr const char* keyVoice = "SMG_QV_Voice";
    static constexpr float defaultValue = -5.0f;

    // Editor references.
    Eng::Ref<Eng::AudioMixer> masterAudioMixer;
    Eng::Ref<Eng::AudioSource> musicAudioSource;
    Eng::Ref<Eng::AudioSource> sfxAudioSource;
    Eng::Ref<Eng::AudioSource> voiceAudioSource;
    Eng::Ref<Eng::AudioClip> sfxButtonDownBaseAudioClip;
    Eng::Ref<Eng::AudioClip> sfxButtonUpBaseAudioClip;
    Eng::Ref<Eng::AudioClip> sfxTransitionBaseAudioClip;

    // Plays the clip once on the effects source; an empty clip does nothing.
    static void PlayAudioSFX(const Eng::AudioClip* audioClip);
    // Plays the clip once on the voice source; an empty clip does nothing.
    static void PlayAudioVoice(const Eng::AudioClip* audioClip);
    // Plays the clip once on the music source; an empty clip does nothing.
    static void PlayAudioMusic(const Eng::AudioClip* audioClip);
    // The given clip, or the default button-down clip when none is given, through PlayAudioSFX.
    static void PlayButtonDownAudio(const Eng::AudioClip* audioClip = nullptr);
    // The given clip, or the default button-up clip, through PlayAudioSFX.
    static void PlayButtonUpAudio(const Eng::AudioClip* audioClip = nullptr);
    // The given clip, or the default transition clip, through PlayAudioSFX.
    static void PlayTransitionAudio(const Eng::AudioClip* audioClip = nullptr);

    // Keeps the volume (dB), sets the mixer parameter "SFX" to it unchanged and stores it under
    // "SMG_QV_SFX" (the store saves it on its own schedule).
    static void OnChangeSFXVolume(float value);
    // The same for "Music" and "SMG_QV_BGS".
    static void OnChangeMusicVolume(float value);
    // The same for "Voice" and "SMG_QV_Voice".
    static void OnChangeVoiceVolume(float value);

    // Mutes or unmutes the channel's source; the volume and the mixer stay as they are.
    static void MuteSFX(bool isMute);
    static void MuteMusic(bool isMute);
    static void MuteVoice(bool isMute);

    // The three channel volumes (effects, music, voice); 0 until a manager has started.
    static std::tuple<float, float, float> GetSoundSaved() { return {sfxSaved, musicSaved, voiceSaved}; }
    static float SFXSaved() { return sfxSaved; }
    static float MusicSaved() { return musicSaved; }
    static float VoiceSaved() { return voiceSaved; }

protected:
    void Awake() override;
    void Start() override;

private:
    static void PlayOnce(const Eng::Ref<Eng::AudioSource>& source, const Eng::AudioClip* clip);
    static void SetVolume(float& slot, const char* parameter, const char* key, float value);
    static void Mute(const Eng::Ref<Eng::AudioSource>& source, bool isMute);

    static inline Eng::Ref<Eng::AudioMixer> s_masterAudioMixer;
    static inline Eng::Ref<Eng::AudioSource> s_musicAudioSource;
    static inline Eng::Ref<Eng::AudioSource> s_sfxAudioSource;
    static inline Eng::Ref<Eng::AudioSource> s_voiceAudioSource;
    static inline Eng::Ref<Eng::AudioClip> s_sfxButtonDownBaseAudioClip;
    static inline Eng::Ref<Eng::AudioClip> s_sfxButtonUpBaseAudioClip;
    static inline Eng::Ref<Eng::AudioClip> s_sfxTransitionBaseAudioClip;
    static inline float sfxSaved = 0;
    static inline float musicSaved = 0;
    static inline float voiceSaved = 0;
};
