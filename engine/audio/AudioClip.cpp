/*
 * Builds audio clips from float samples and generates those samples. The generators size their
 * buffers through SampleCount, and their results can be shaped with Envelope or joined with Mix
 * and Concat before AudioClip::Create takes them over. A clip's samples are immutable and shared,
 * so a voice can hold them without copying. Created clips go into a process-wide list guarded by a
 * mutex.
 */
#include "engine/audio/AudioClip.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>
#include <stdexcept>

namespace Eng {
namespace {

std::mutex& KeptMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::shared_ptr<AudioClip>>& Kept() {
    static std::vector<std::shared_ptr<AudioClip>> kept;
    return kept;
}

// The negated test also turns a NaN duration into 0 samples. The product is taken in double and
// rounded: 0.5 s at 44100 Hz gives 22050 samples.
size_t SampleCount(float seconds, int rate) {
    if (!(seconds > 0) || rate <= 0) return 0;
    return static_cast<size_t>(std::llround(static_cast<double>(seconds) * rate));
}

// One period of `wave` at phase in [0, 1).
float WaveAt(AudioSynth::Wave wave, double phase) {
    switch (wave) {
    case AudioSynth::Wave::Sine: return static_cast<float>(std::sin(phase * 2.0 * 3.14159265358979323846));
    case AudioSynth::Wave::Square: return phase < 0.5 ? 1.0f : -1.0f;
    // Rises from -1 at phase 0 to 1 at phase 0.5, then falls back: phase 0.25 and phase 0.75 both
    // give 0.
    case AudioSynth::Wave::Triangle: return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case AudioSynth::Wave::Saw: return static_cast<float>(2.0 * phase - 1.0);
    }
    return 0.0f;
}

} // namespace

// The check keeps length() from dividing by zero. The name has been moved into Object by then, so
// the message reads it back through name().
AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : Object(std::move(name)), _data(std::make_shared<const std::vector<float>>(std::move(samples))),
      _frequency(frequency) {
    if (frequency < 1) throw std::invalid_argument("AudioClip '" + this->name() + "': the frequency must be at least 1 Hz");
}

// The clip is built before the lock is taken, so a rejected frequency throws without touching the
// list. The list owns the clip; callers get a plain pointer.
AudioClip* AudioClip::Create(std::string name, std::vector<float> samples, int frequency) {
    auto clip = std::make_shared<AudioClip>(std::move(name), std::move(samples), frequency);
    AudioClip* raw = clip.get();
    std::lock_guard lock(KeptMutex());
    Kept().push_back(std::move(clip));
    return raw;
}

namespace AudioSynth {

std::vector<float> Silence(float seconds, int rate) { return std::vector<float>(SampleCount(seconds, rate), 0.0f); }

std::vector<float> Tone(float hz, float seconds, float amplitude, Wave wave, int rate) {
    return Sweep(hz, hz, seconds, amplitude, wave, rate);
}

// Phase is accumulated sample by sample rather than computed from time, so the wave stays
// continuous while the pitch glides. Frequencies below 0 count as 0 and hold the phase still.
std::vector<float> Sweep(float fromHz, float toHz, float seconds, float amplitude, Wave wave, int rate) {
    const size_t n = SampleCount(seconds, rate);
    std::vector<float> out(n, 0.0f);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        // Runs from 0 at the first sample to 1 at the last; a single sample would otherwise divide
        // by zero.
        const double t = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
        const double hz = std::max(0.0, fromHz + (toHz - fromHz) * t);
        out[i] = amplitude * WaveAt(wave, phase);
        phase += hz / rate;
        // Keeps the phase in [0, 1), the range WaveAt expects.
        phase -= std::floor(phase);
    }
    return out;
}

std::vector<float> Noise(float seconds, float amplitude, uint32_t seed, int rate) {
    const size_t n = SampleCount(seconds, rate);
    std::vector<float> out(n);
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    for (auto& s : out) s = amplitude * dist(gen);
    return out;
}

std::vector<float> NoiseBurst(float seconds, float amplitude, float lowPass, uint32_t seed, int rate) {
    // Drawn at full scale, because the amplitude is applied after smoothing.
    std::vector<float> out = Noise(seconds, 1.0f, seed, rate);
    const float k = std::clamp(lowPass, 0.001f, 1.0f);
    float smooth = 0;
    const size_t n = out.size();
    for (size_t i = 0; i < n; ++i) {
        // One-pole low-pass: each step moves a fraction k towards the new sample. With k = 1 the
        // noise passes unchanged; the lower limit of 0.001 keeps the output from sticking at 0.
        smooth += k * (out[i] - smooth);
        // Falls to about 1% of the start over the burst.
        const float decay = std::exp(-4.6f * static_cast<float>(i) / static_cast<float>(n));
        out[i] = amplitude * smooth * decay;
    }
    return out;
}

void Envelope(std::vector<float>& samples, float attack, float decay, float sustainLevel, float release, int rate) {
    if (samples.empty() || rate <= 0) return;
    const double n = static_cast<double>(samples.size());
    const double a = std::max(0.0f, attack) * static_cast<double>(rate);
    const double d = std::max(0.0f, decay) * static_cast<double>(rate);
    // A release longer than the samples is cut to their length, so it starts no earlier than the
    // first one.
    const double r = std::min(static_cast<double>(std::max(0.0f, release)) * rate, n);
    const double releaseStart = n - r;
    const double sustain = Mathf::Clamp01(sustainLevel);
    for (size_t i = 0; i < samples.size(); ++i) {
        const double x = static_cast<double>(i);
        double g;
        // A zero attack or decay makes its branch unreachable, so neither division meets 0. With a
        // = 10, d = 10 and sustain 0.5, sample 5 gets 0.5 and sample 15 gets 0.75.
        if (x < a) g = x / a;
        else if (x < a + d) g = 1.0 - (1.0 - sustain) * ((x - a) / d);
        else g = sustain;
        // Multiplies whatever gain the sample has reached, so a release may overlap the attack or
        // decay. With n = 100 and r = 20, sample 90 is halved.
        if (x >= releaseStart && r > 0) g *= std::max(0.0, (n - x) / r);
        samples[i] = static_cast<float>(samples[i] * g);
    }
}

std::vector<float> Mix(const std::vector<float>& a, const std::vector<float>& b, float gainB) {
    std::vector<float> out(std::max(a.size(), b.size()), 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float x = (i < a.size() ? a[i] : 0.0f) + (i < b.size() ? b[i] * gainB : 0.0f);
        out[i] = std::clamp(x, -1.0f, 1.0f);
    }
    return out;
}

std::vector<float> Concat(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace AudioSynth
} // namespace Eng
