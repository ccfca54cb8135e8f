#pragma once
// Mixer groups with volumes in decibels. A group's volume is an exposed parameter of its mixer,
// set with SetFloat(name, dB) and written unchanged; a group never given a value plays at 0 dB.
// Linear gain = 10^(dB / 20) (so +20 dB is a gain of 10: the output stage limits the sum), and
// -80 dB or less is silence.
#include "engine/audio/AudioName.h"
#include "engine/core/Object.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Eng {

class AudioMixer;

class AudioMixerGroup : public Object {
public:
    AudioMixerGroup(AudioMixer* mixer, std::string name, AudioMixerGroup* parent, std::string volumeParameter);

    AudioMixer* audioMixer() const { return _mixer; }
    AudioMixerGroup* parent() const { return _parent; }
    // The name as the voices sent to the group carry it.
    const AudioName& sharedName() const { return _sharedName.Of(name()); }
    const std::string& volumeParameter() const { return _volumeParameter; }
    // This group's own volume in dB.
    float volumeDb() const;
    // Linear gain of this group and its parents together.
    float gain() const;

private:
    AudioMixer* _mixer;
    AudioMixerGroup* _parent;
    std::string _volumeParameter;
    AudioNameCache _sharedName;
};

class AudioMixer : public Object {
public:
    static constexpr float kSilenceDb = -80.0f;

    explicit AudioMixer(std::string name);

    // A mixer kept for the whole run, with its "Master" group.
    static AudioMixer* Create(std::string name);

    AudioMixerGroup* master() const { return _groups.front().get(); }
    // Adds a group under `parent` (the master group by default) whose volume is the exposed
    // parameter `exposedVolumeParameter` (none when empty).
    AudioMixerGroup* AddGroup(std::string name, std::string exposedVolumeParameter = {}, AudioMixerGroup* parent = nullptr);
    AudioMixerGroup* FindGroup(std::string_view name) const;
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return _groups; }

    // Exposes a parameter (AddGroup does this for a group's volume).
    void ExposeParameter(std::string name, float initialDb = 0.0f);
    // False when no parameter has that name, or when the value is not a finite number.
    bool SetFloat(std::string_view name, float value);
    // False (leaving `value` alone) when no parameter has that name.
    bool GetFloat(std::string_view name, float& value) const;
    // Puts an exposed parameter back to its initial value.
    bool ClearFloat(std::string_view name);

    static float DbToGain(float db);

private:
    struct Param {
        float initial = 0;
        float value = 0;
    };
    std::vector<std::shared_ptr<AudioMixerGroup>> _groups;
    std::map<std::string, Param, std::less<>> _params;
};

} // namespace Eng
