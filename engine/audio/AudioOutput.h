#pragma once
// Where sources' sounds go. The audio module keeps the voices (one per Play or one-shot) and tells
// the installed AudioOutput when a voice starts, stops or pauses, and once a frame (end of frame)
// the live gain of every voice: source volume x one-shot scale x mute x mixer group gain. The
// default output is the NullAudioOutput, which records the plays; the SDL backend mixes them.
#include "engine/audio/AudioName.h"
#include "engine/audio/AudioSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Eng {

struct AudioVoice {
    int id = 0;
    int32_t sourceId = 0; // instance id of the AudioSource
    int32_t clipId = 0;
    AudioName clipName;
    AudioName groupName; // empty: straight to the master output
    std::shared_ptr<const std::vector<float>> samples;
    int frequency = AudioClip::kDefaultFrequency;
    bool loop = false;
    bool oneShot = false;
    bool muted = false;
    float gain = 1;  // at the start, as in AudioVoiceState
    float pitch = 1;
    float time = 0;  // game time of the start
    int frame = 0;
};

struct AudioVoiceState {
    int id = 0;
    float gain = 1;
    float pitch = 1;
    bool paused = false;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void Start(const AudioVoice& voice) = 0;
    // A voice stopped before its end (Stop, a restart, a disabled or destroyed source).
    virtual void Stop(int voiceId) = 0;
    virtual void SetPaused(int voiceId, bool paused) = 0;
    // Once a frame: every voice still playing. A voice that is not listed has ended.
    virtual void Update(const std::vector<AudioVoiceState>& voices) = 0;
};

// Plays nothing; records every start (tests assert on them).
class NullAudioOutput : public AudioOutput {
public:
    void Start(const AudioVoice& voice) override { _plays.push_back(voice); }
    void Stop(int voiceId) override { _stops.push_back(voiceId); }
    void SetPaused(int, bool) override {}
    void Update(const std::vector<AudioVoiceState>& voices) override { _live = voices; }

    const std::vector<AudioVoice>& plays() const { return _plays; }
    // Plays that could be heard when they started (not muted, gain above zero).
    std::vector<AudioVoice> audiblePlays() const;
    int CountPlays(const std::string& clipName) const;
    int CountAudible(const std::string& clipName) const;
    const std::vector<int>& stops() const { return _stops; }
    // The voices still playing at the last end of frame.
    const std::vector<AudioVoiceState>& liveVoices() const { return _live; }
    void Clear() {
        _plays.clear();
        _stops.clear();
    }

private:
    std::vector<AudioVoice> _plays;
    std::vector<int> _stops;
    std::vector<AudioVoiceState> _live;
};

// The per-engine audio module (Engine::Service<AudioModule>()). The first use installs its
// end-of-frame update.
class AudioModule {
public:
    static AudioModule& Get();

    // nullptr puts a NullAudioOutput back.
    void SetOutput(std::shared_ptr<AudioOutput> output);
    AudioOutput& output() { return *_output; }
    NullAudioOutput* nullOutput() { return dynamic_cast<NullAudioOutput*>(_output.get()); }

    // ---- used by AudioSource ----
    void StartVoice(AudioSource& source, const AudioClip& clip, bool oneShot, float volumeScale);
    // Stops the source's voices: all of them, or only the one of Play().
    void StopSource(int32_t sourceId, bool oneShotsToo);
    void PauseSource(int32_t sourceId, bool paused);
    // The voice of the source's Play(), when it is still playing.
    bool IsPlaying(int32_t sourceId) const;
    float PlaybackTime(int32_t sourceId) const;
    int voiceCount() const { return static_cast<int>(_voices.size()); }

    // Drops finished voices and sends the live gains to the output (end of every frame).
    void Update();

    bool hookInstalled = false;

private:
    struct Voice {
        int id;
        Ref<AudioSource> source;
        int32_t sourceId;
        float length; // seconds of the clip
        bool oneShot;
        bool loop;
        float volumeScale;
        float startTime;  // unscaled time of the start
        float pausedTime; // seconds spent paused before the current pause
        float pauseStart;
        bool paused;
    };
    float Elapsed(const Voice& v) const; // seconds of the clip played
    static float GainOf(const AudioSource& s, float volumeScale);
    bool Finished(const Voice& v) const;

    std::shared_ptr<AudioOutput> _output = std::make_shared<NullAudioOutput>();
    std::vector<Voice> _voices;
    std::vector<int> _stopped; // StopSource's list, kept between calls
    int _nextVoiceId = 1;
    std::vector<int> _gone;                // Update's lists, kept between frames
    std::vector<AudioVoiceState> _live;
};

} // namespace Eng
