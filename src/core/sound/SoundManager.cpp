/*
 * Plays clips and sets volumes and mutes through static calls that work on references the manager
 * copies from its own fields in Awake. Start then loads the stored volumes and sends them through
 * the same setters a caller uses, so it needs Awake's mixer reference. Plays end in PlayOnce,
 * volumes in SetVolume and mutes in Mute; these look the target up at each call and skip it when
 * it is gone.
 */
#include "src/core/sound/SoundManager.h"

#include "engine/core/Scene.h"
#include "engine/platform/Prefs.h"

void SoundManager::Awake() {
    Eng::DontDestroyOnLoad(&gameObject());
    // Copied without a check, so a later manager replaces all of these references, even with empty
    // ones.
    s_masterAudioMixer = masterAudioMixer;
    s_musicAudioSource = musicAudioSource;
    s_sfxAudioSource = sfxAudioSource;
    s_voiceAudioSource = voiceAudioSource;
    s_sfxButtonDownBaseAudioClip = sfxButtonDownBaseAudioClip;
    s_sfxButtonUpBaseAudioClip = sfxButtonUpBaseAudioClip;
    s_sfxTransitionBaseAudioClip = sfxTransitionBaseAudioClip;
}

void SoundManager::Start() {
    // A key with nothing stored yields defaultValue, so that channel starts at -5 dB.
    sfxSaved = Eng::Prefs::GetFloat(keySfx, defaultValue);
    musicSaved = Eng::Prefs::GetFloat(keyMusic, defaultValue);
    voiceSaved = Eng::Prefs::GetFloat(keyVoice, defaultValue);
    // A stored value at a panel's minimum comes back as a volume only: nothing is muted here.
    OnChangeSFXVolume(sfxSaved);
    OnChangeMusicVolume(musicSaved);
    OnChangeVoiceVolume(voiceSaved);
}

void SoundManager::PlayOnce(const Eng::Ref<Eng::AudioSource>& source, const Eng::AudioClip* clip) {
    if (!clip || !clip->IsAlive()) return;
    // No manager yet, or its source is gone: nothing to play on.
    if (Eng::AudioSource* s = source.get()) s->PlayOneShot(clip);
}

void SoundManager::PlayAudioSFX(const Eng::AudioClip* audioClip) { PlayOnce(s_sfxAudioSource, audioClip); }
void SoundManager::PlayAudioVoice(const Eng::AudioClip* audioClip) { PlayOnce(s_voiceAudioSource, audioClip); }
void SoundManager::PlayAudioMusic(const Eng::AudioClip* audioClip) { PlayOnce(s_musicAudioSource, audioClip); }

// Only a null argument selects the default. A non-null clip that is no longer alive is dropped by
// PlayOnce, not replaced.
void SoundManager::PlayButtonDownAudio(const Eng::AudioClip* audioClip) {
    PlayAudioSFX(audioClip ? audioClip : s_sfxButtonDownBaseAudioClip.get());
}
void SoundManager::PlayButtonUpAudio(const Eng::AudioClip* audioClip) {
    PlayAudioSFX(audioClip ? audioClip : s_sfxButtonUpBaseAudioClip.get());
}
void SoundManager::PlayTransitionAudio(const Eng::AudioClip* audioClip) {
    PlayAudioSFX(audioClip ? audioClip : s_sfxTransitionBaseAudioClip.get());
}

// The slot and the store are written even without a mixer. For example, OnChangeMusicVolume(-3)
// puts -3 in musicSaved, in the mixer's "Music" and under keyMusic, with no clamping here.
void SoundManager::SetVolume(float& slot, const char* parameter, const char* key, float value) {
    slot = value;
    if (Eng::AudioMixer* mixer = s_masterAudioMixer.get()) mixer->SetFloat(parameter, value);
    Eng::Prefs::SetFloat(key, value);
}

void SoundManager::OnChangeSFXVolume(float value) { SetVolume(sfxSaved, "SFX", keySfx, value); }
void SoundManager::OnChangeMusicVolume(float value) { SetVolume(musicSaved, "Music", keyMusic, value); }
void SoundManager::OnChangeVoiceVolume(float value) { SetVolume(voiceSaved, "Voice", keyVoice, value); }

// The flag lives on the source alone and is not stored, so Start has no mute state to restore.
void SoundManager::Mute(const Eng::Ref<Eng::AudioSource>& source, bool isMute) {
    if (Eng::AudioSource* s = source.get()) s->mute = isMute;
}

void SoundManager::MuteSFX(bool isMute) { Mute(s_sfxAudioSource, isMute); }
void SoundManager::MuteMusic(bool isMute) { Mute(s_musicAudioSource, isMute); }
void SoundManager::MuteVoice(bool isMute) { Mute(s_voiceAudioSource, isMute); }
