#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

// Plays the animated splash's sounds for the events of its clip.
class AnimationSound : public Eng::Behaviour {
public:
    // Where the sounds play.
    Eng::Ref<Eng::AudioSource> audioSource;
    // The sounds, each known by its asset name.
    std::vector<Eng::Ref<Eng::AudioClip>> audioClips;

    // Plays once, on audioSource, the first clip of audioClips named `sound`; plays nothing
    // when none has that name (or there is no source).
    void Play(const std::string& sound);
};
