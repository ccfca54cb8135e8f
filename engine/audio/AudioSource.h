#pragma once
// A sound emitter on a GameObject. Play() plays `clip` (restarting it); PlayOneShot() overlaps
// further clips with whatever the source plays. `mute` silences the whole source, one-shots and
// music alike, without stopping them or touching the mixer; unmuting makes them heard again.
// Disabling the source (or deactivating its object) stops everything it plays.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace Eng {

class AudioSource : public Behaviour {
public:
    Ref<AudioClip> clip;
    float volume = 1.0f; // 0..1 (clamped when played)
    float pitch = 1.0f;  // playback speed; at or below 0 the sound stalls
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true; // plays `clip` whenever the source is enabled
    Ref<AudioMixerGroup> outputAudioMixerGroup;

    // Plays `clip` from its start; no clip does nothing. A disabled source warns and does nothing.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    void Pause();
    void UnPause();
    // True while `clip` plays through Play() (one-shots do not count), false while paused.
    bool isPlaying() const;
    // Seconds into the clip of Play().
    float time() const;

    // Plays `oneShot` once, overlapping; a missing or destroyed clip does nothing.
    void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1.0f);
    void PlayOneShot(const Ref<AudioClip>& oneShot, float volumeScale = 1.0f) { PlayOneShot(oneShot.get(), volumeScale); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

} // namespace Eng
