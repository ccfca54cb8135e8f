/*
 * Keeps a tree of mixer groups and the decibel parameters that set their volumes. A group stores
 * only the name of its parameter and looks the value up in its mixer on each query, so a SetFloat
 * shows in the next gain() without any notification. The mixer owns its groups, and they point
 * back to it and to their parents with plain pointers.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>
#include <mutex>

namespace Eng {
namespace {
std::mutex& KeptMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::shared_ptr<AudioMixer>>& Kept() {
    static std::vector<std::shared_ptr<AudioMixer>> kept;
    return kept;
}
} // namespace

AudioMixerGroup::AudioMixerGroup(AudioMixer* mixer, std::string name, AudioMixerGroup* parent,
                                 std::string volumeParameter)
    : Object(std::move(name)), _mixer(mixer), _parent(parent), _volumeParameter(std::move(volumeParameter)) {}

// GetFloat leaves db alone for an unknown name, so a group without a usable parameter stays at 0
// dB.
float AudioMixerGroup::volumeDb() const {
    float db = 0;
    if (!_volumeParameter.empty() && _mixer) _mixer->GetFloat(_volumeParameter, db);
    return db;
}

// Gains multiply up the parent chain: -20 dB under -20 dB gives 0.1 * 0.1 = 0.01. One silent
// ancestor silences the whole branch.
float AudioMixerGroup::gain() const {
    float g = AudioMixer::DbToGain(volumeDb());
    for (const AudioMixerGroup* p = _parent; p; p = p->_parent) g *= AudioMixer::DbToGain(p->volumeDb());
    return g;
}

AudioMixer::AudioMixer(std::string name) : Object(std::move(name)) {
    // Must stay the first group, since master() returns the front. It has no volume parameter and
    // so stays at 0 dB.
    _groups.push_back(std::make_shared<AudioMixerGroup>(this, "Master", nullptr, std::string{}));
}

AudioMixer* AudioMixer::Create(std::string name) {
    auto mixer = std::make_shared<AudioMixer>(std::move(name));
    AudioMixer* raw = mixer.get();
    std::lock_guard lock(KeptMutex());
    Kept().push_back(std::move(mixer));
    return raw;
}

AudioMixerGroup* AudioMixer::AddGroup(std::string name, std::string exposedVolumeParameter, AudioMixerGroup* parent) {
    // A parent from another mixer is replaced by this mixer's master, so a chain never crosses
    // mixers.
    if (!parent || parent->audioMixer() != this) parent = master();
    if (!exposedVolumeParameter.empty()) ExposeParameter(exposedVolumeParameter);
    _groups.push_back(std::make_shared<AudioMixerGroup>(this, std::move(name), parent, std::move(exposedVolumeParameter)));
    return _groups.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (auto& g : _groups)
        if (g->name() == name) return g.get();
    return nullptr;
}

void AudioMixer::ExposeParameter(std::string name, float initialDb) {
    // An existing parameter keeps its current and initial values, so several groups can share one
    // without resetting it.
    if (_params.find(name) != _params.end()) return;
    _params.emplace(std::move(name), Param{initialDb, initialDb});
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    auto it = _params.find(name);
    if (it == _params.end() || !std::isfinite(value)) return false;
    it->second.value = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    auto it = _params.find(name);
    if (it == _params.end()) return false;
    value = it->second.value;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    auto it = _params.find(name);
    if (it == _params.end()) return false;
    it->second.value = it->second.initial;
    return true;
}

float AudioMixer::DbToGain(float db) {
    // Cuts to exact zero at the threshold, where the formula would still give 0.0001.
    if (db <= kSilenceDb) return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

} // namespace Eng
