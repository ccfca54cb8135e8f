#pragma once
// Audio clips are generated in code: mono float samples in [-1, 1] at a sample rate.
#include "engine/audio/AudioName.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Eng {

class AudioClip : public Object {
public:
    static constexpr int kDefaultFrequency = 44100;

    // Throws std::invalid_argument for a frequency below 1 Hz.
    AudioClip(std::string name, std::vector<float> samples, int frequency = kDefaultFrequency);

    // A clip kept for the whole run (Refs to it stay valid).
    static AudioClip* Create(std::string name, std::vector<float> samples, int frequency = kDefaultFrequency);

    const std::string& Name() const { return name(); }
    // The name as the voices that play the clip carry it.
    const AudioName& sharedName() const { return _sharedName.Of(name()); }
    int frequency() const { return _frequency; }
    int channels() const { return 1; }
    int samples() const { return static_cast<int>(_data->size()); }
    // Seconds.
    float length() const { return static_cast<float>(_data->size()) / static_cast<float>(_frequency); }
    const std::vector<float>& data() const { return *_data; }
    // Shared with voices that play it (so a mixer thread can keep reading it).
    const std::shared_ptr<const std::vector<float>>& sharedData() const { return _data; }

private:
    std::shared_ptr<const std::vector<float>> _data;
    int _frequency;
    AudioNameCache _sharedName;
};

// Small sound generator for the game's clips. Times in seconds; amplitudes in [0, 1];
// non-positive durations give no samples.
namespace AudioSynth {

enum class Wave { Sine = 0, Square = 1, Triangle = 2, Saw = 3 };

std::vector<float> Silence(float seconds, int rate = AudioClip::kDefaultFrequency);
std::vector<float> Tone(float hz, float seconds, float amplitude = 0.5f, Wave wave = Wave::Sine,
                        int rate = AudioClip::kDefaultFrequency);
// A tone gliding from `fromHz` to `toHz`.
std::vector<float> Sweep(float fromHz, float toHz, float seconds, float amplitude = 0.5f, Wave wave = Wave::Sine,
                         int rate = AudioClip::kDefaultFrequency);
// White noise from a seeded generator (the same seed gives the same samples).
std::vector<float> Noise(float seconds, float amplitude = 0.5f, uint32_t seed = 1, int rate = AudioClip::kDefaultFrequency);
// Noise that starts at full amplitude and dies away exponentially (shots, explosions); `lowPass`
// in (0, 1] smooths it (1 leaves it white, small values rumble).
std::vector<float> NoiseBurst(float seconds, float amplitude = 0.8f, float lowPass = 1.0f, uint32_t seed = 1,
                              int rate = AudioClip::kDefaultFrequency);
// Attack, decay, sustain level and release applied in place; the release ends the samples.
void Envelope(std::vector<float>& samples, float attack, float decay, float sustainLevel, float release,
              int rate = AudioClip::kDefaultFrequency);
// a + b * gainB, as long as the longer one; the sum is clamped to [-1, 1].
std::vector<float> Mix(const std::vector<float>& a, const std::vector<float>& b, float gainB = 1.0f);
std::vector<float> Concat(std::vector<float> a, const std::vector<float>& b);

} // namespace AudioSynth

} // namespace Eng
