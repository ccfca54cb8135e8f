/*
 * Scans the clips in list order for an exact name match, passing over empty references.
 */
#include "src/front_end/loading/AnimationSound.h"

void AnimationSound::Play(const std::string& sound) {
    Eng::AudioSource* source = audioSource.get();
    if (!source) return;
    for (const auto& clip : audioClips) {
        if (clip && clip->name() == sound) {
            source->PlayOneShot(clip);
            return;
        }
    }
}
