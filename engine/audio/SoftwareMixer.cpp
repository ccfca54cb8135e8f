#include "engine/audio/SoftwareMixer.h"

#include <algorithm>
#include <cmath>

namespace Eng {

SoftwareMixer::SoftwareMixer(int outputRate) : _rate(std::max(1, outputRate)) { _voices.reserve(64); }

void SoftwareMixer::Start(const AudioVoice& voice) {
    if (!voice.samples || voice.samples->empty()) return;
    Voice v;
    v.id = voice.id;
    v.samples = voice.samples;
    v.step = static_cast<double>(std::max(1, voice.frequency)) / static_cast<double>(_rate);
    v.gain = voice.muted ? 0.0f : voice.gain;
    v.pitch = voice.pitch;
    v.loop = voice.loop;
    std::lock_guard lock(_mutex);
    _voices.push_back(std::move(v));
}

void SoftwareMixer::Stop(int voiceId) {
    std::lock_guard lock(_mutex);
    std::erase_if(_voices, [voiceId](const Voice& v) { return v.id == voiceId; });
}

void SoftwareMixer::SetPaused(int voiceId, bool paused) {
    std::lock_guard lock(_mutex);
    for (auto& v : _voices)
        if (v.id == voiceId) v.paused = paused;
}

void SoftwareMixer::Update(const std::vector<AudioVoiceState>& voices) {
    std::lock_guard lock(_mutex);
    // The module drops a one-shot once its clip time has passed by the frame clock; the device
    // may still be a buffer behind, so an unlisted voice plays on to its own end at its last
    // gain. Voices cut short arrive through Stop.
    for (auto& v : _voices) {
        for (const auto& s : voices) {
            if (s.id != v.id) continue;
            v.gain = s.gain;
            v.pitch = s.pitch;
            v.paused = s.paused;
            break;
        }
    }
}

void SoftwareMixer::Render(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + frames, 0.0f);
    std::lock_guard lock(_mutex);
    for (auto& v : _voices) {
        if (v.paused || v.pitch <= 0) continue;
        const std::vector<float>& data = *v.samples;
        const double n = static_cast<double>(data.size());
        const double step = v.step * v.pitch;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= n) {
                if (!v.loop) break;
                v.position = std::fmod(v.position, n);
            }
            const auto k = static_cast<size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(k));
            const float a = data[k];
            const float b = k + 1 < data.size() ? data[k + 1] : (v.loop ? data[0] : 0.0f);
            if (v.gain > 0) out[i] += (a + (b - a) * frac) * v.gain;
            v.position += step;
        }
    }
    std::erase_if(_voices, [](const Voice& v) { return !v.loop && v.position >= static_cast<double>(v.samples->size()); });
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void SoftwareMixer::RenderInterleaved(float* out, int frames, int channels) {
    if (frames <= 0 || channels <= 0) return;
    if (channels == 1) {
        Render(out, frames);
        return;
    }
    // Mix into the front of the buffer, then spread from the back so nothing is overwritten early.
    Render(out, frames);
    for (int i = frames - 1; i >= 0; --i)
        for (int c = channels - 1; c >= 0; --c) out[i * channels + c] = out[i];
}

int SoftwareMixer::voiceCount() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_voices.size());
}

} // namespace Eng
