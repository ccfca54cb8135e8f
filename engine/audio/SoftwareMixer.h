#pragma once
// An AudioOutput that mixes the voices itself into mono float samples, for a sound device to pull
// from its own thread. Each voice plays its clip resampled to the output rate (times its pitch),
// at the gain the audio module sends every frame (source volume x one-shot scale x mute x mixer
// group gain, from the group volumes in dB) until its clip ends or it is stopped; the sum is
// clipped to [-1, 1]. Thread-safe: the
// engine calls the AudioOutput side on the main thread, the device calls Render.
#include "engine/audio/AudioOutput.h"

#include <memory>
#include <mutex>
#include <vector>

namespace Eng {

class SoftwareMixer : public AudioOutput {
public:
    explicit SoftwareMixer(int outputRate = AudioClip::kDefaultFrequency);

    void Start(const AudioVoice& voice) override;
    void Stop(int voiceId) override;
    void SetPaused(int voiceId, bool paused) override;
    void Update(const std::vector<AudioVoiceState>& voices) override;

    // Writes `frames` mono samples; voices that reach their end are dropped.
    void Render(float* out, int frames);
    // Writes `frames` frames of `channels` interleaved samples (the mono mix on every channel).
    void RenderInterleaved(float* out, int frames, int channels);

    int outputRate() const { return _rate; }
    // Voices still mixed.
    int voiceCount() const;

private:
    struct Voice {
        int id = 0;
        std::shared_ptr<const std::vector<float>> samples;
        double position = 0; // in clip samples
        double step = 1;     // clip samples per output sample at pitch 1
        float gain = 1;
        float pitch = 1;
        bool loop = false;
        bool paused = false;
    };
    mutable std::mutex _mutex;
    std::vector<Voice> _voices;
    int _rate;
};

} // namespace Eng
