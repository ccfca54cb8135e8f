/*
 * Connects audio sources to the installed output by way of a list of voices. A source passes its
 * calls to the engine's AudioModule, which records each started voice, works out its position from
 * unscaled time and reports changes to the output. At the end of each frame Update drops finished
 * voices and sends the gains and pitches of the rest. Voices are matched to sources by instance
 * id.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace Eng {

// ---- AudioSource -------------------------------------------------------------------------------

namespace {
// A destroyed source is refused silently, before anything else of it is read; a disabled one also
// logs a warning.
bool CanPlay(const AudioSource& s) {
    if (!s.IsAlive()) return false;
    if (!s.isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source ('" + s.gameObject().name() + "')");
        return false;
    }
    return true;
}
} // namespace

void AudioSource::Play() {
    const AudioClip* c = clip.get();
    if (!c || !CanPlay(*this)) return;
    auto& audio = AudioModule::Get();
    // Only the previous Play() voice is stopped, so a restart leaves the source's one-shots
    // sounding. It also keeps at most one such voice per source, which IsPlaying relies on.
    audio.StopSource(GetInstanceID(), false);
    audio.StartVoice(*this, *c, false, 1.0f);
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
    if (!oneShot || !oneShot->IsAlive() || !CanPlay(*this)) return;
    AudioModule::Get().StartVoice(*this, *oneShot, true, volumeScale);
}

void AudioSource::Stop() { AudioModule::Get().StopSource(GetInstanceID(), true); }
void AudioSource::Pause() { AudioModule::Get().PauseSource(GetInstanceID(), true); }
void AudioSource::UnPause() { AudioModule::Get().PauseSource(GetInstanceID(), false); }
bool AudioSource::isPlaying() const { return AudioModule::Get().IsPlaying(GetInstanceID()); }
float AudioSource::time() const { return AudioModule::Get().PlaybackTime(GetInstanceID()); }

// Runs on every enable, so a source that was disabled and enabled again starts its clip from the
// beginning.
void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

// ---- NullAudioOutput ---------------------------------------------------------------------------

std::vector<AudioVoice> NullAudioOutput::audiblePlays() const {
    std::vector<AudioVoice> out;
    for (auto& v : _plays)
        if (!v.muted && v.gain > 0) out.push_back(v);
    return out;
}

int NullAudioOutput::CountPlays(const std::string& clipName) const {
    return static_cast<int>(std::count_if(_plays.begin(), _plays.end(), [&](const AudioVoice& v) { return v.clipName == clipName; }));
}

int NullAudioOutput::CountAudible(const std::string& clipName) const {
    return static_cast<int>(std::count_if(_plays.begin(), _plays.end(), [&](const AudioVoice& v) {
        return v.clipName == clipName && !v.muted && v.gain > 0;
    }));
}

// ---- AudioModule -------------------------------------------------------------------------------

AudioModule& AudioModule::Get() {
    Engine& engine = Engine::Current();
    auto& module = engine.Service<AudioModule>();
    if (!module.hookInstalled) {
        module.hookInstalled = true;
        auto previous = std::move(engine.hooks().endOfFrame);
        AudioModule* m = &module;
        engine.hooks().endOfFrame = [previous = std::move(previous), m] {
            if (previous) previous();
            m->Update();
        };
    }
    return module;
}

// Voices already in the list stay there, and the next Update reports them to the new output
// without a Start.
void AudioModule::SetOutput(std::shared_ptr<AudioOutput> output) {
    _output = output ? std::move(output) : std::make_shared<NullAudioOutput>();
}

// Volume is limited to [0, 1], but the one-shot scale has only a lower limit and can raise the
// gain. Volume 0.5, scale 2 and group gain 0.1 give 0.1.
float AudioModule::GainOf(const AudioSource& s, float volumeScale) {
    if (s.mute) return 0.0f;
    float g = std::clamp(s.volume, 0.0f, 1.0f) * std::max(0.0f, volumeScale);
    if (const AudioMixerGroup* group = s.outputAudioMixerGroup.get()) g *= group->gain();
    return g;
}

void AudioModule::StartVoice(AudioSource& source, const AudioClip& clip, bool oneShot, float volumeScale) {
    Voice v;
    v.id = _nextVoiceId++;
    v.source = Ref<AudioSource>(source);
    v.sourceId = source.GetInstanceID();
    v.length = clip.length();
    v.oneShot = oneShot;
    // One-shots ignore the source's loop flag, so they end by themselves.
    v.loop = !oneShot && source.loop;
    v.volumeScale = volumeScale;
    // Unscaled, so a changed game time scale doesn't shift the point where the voice ends. The
    // output receives scaled game time instead.
    v.startTime = Time::unscaledTime();
    v.pausedTime = 0;
    v.pauseStart = 0;
    v.paused = false;
    // Listed before the output hears of it, so a query made from inside Start() already finds the
    // voice.
    _voices.push_back(v);

    AudioVoice out;
    out.id = v.id;
    out.sourceId = v.sourceId;
    out.clipId = clip.GetInstanceID();
    out.clipName = clip.sharedName();
    if (const AudioMixerGroup* group = source.outputAudioMixerGroup.get()) out.groupName = group->sharedName();
    out.samples = clip.sharedData();
    out.frequency = clip.frequency();
    out.loop = v.loop;
    out.oneShot = oneShot;
    out.muted = source.mute;
    out.gain = GainOf(source, volumeScale);
    out.pitch = source.pitch;
    out.time = Time::time();
    out.frame = Time::frameCount();
    _output->Start(out);
}

void AudioModule::StopSource(int32_t sourceId, bool oneShotsToo) {
    // The kept list is taken for the call: an output that stops a source from inside Stop()
    // gets a list of its own.
    std::vector<int> stopped = std::move(_stopped);
    stopped.clear();
    // The voices leave the list before the output is told, so a call back from Stop() no longer
    // sees them.
    std::erase_if(_voices, [&](const Voice& v) {
        if (v.sourceId != sourceId || (v.oneShot && !oneShotsToo)) return false;
        stopped.push_back(v.id);
        return true;
    });
    for (int id : stopped) _output->Stop(id);
    stopped.clear();
    // A nested call may have put back a list of its own; the one with the larger buffer is kept
    // for reuse.
    if (stopped.capacity() > _stopped.capacity()) _stopped = std::move(stopped);
}

void AudioModule::PauseSource(int32_t sourceId, bool paused) {
    const float now = Time::unscaledTime();
    for (auto& v : _voices) {
        // Skips voices already in the wanted state. A second Pause() would otherwise move
        // pauseStart and lose the time already spent paused. One-shots are paused as well.
        if (v.sourceId != sourceId || v.paused == paused) continue;
        if (paused) {
            v.pauseStart = now;
        } else {
            v.pausedTime += now - v.pauseStart;
        }
        v.paused = paused;
        _output->SetPaused(v.id, paused);
    }
}

// Time since the start, less finished pauses and the current one, times the pitch. Started at 10,
// paused from 12 to 15 and read at 20, a voice has run 7 s; at pitch 2 that is 14 s of clip. A
// negative pitch counts as 0, so such a voice makes no progress.
float AudioModule::Elapsed(const Voice& v) const {
    float running = Time::unscaledTime() - v.startTime - v.pausedTime;
    if (v.paused) running -= Time::unscaledTime() - v.pauseStart;
    const AudioSource* s = v.source.get();
    const float pitch = s ? s->pitch : 1.0f;
    return std::max(0.0f, running) * std::max(0.0f, pitch);
}

bool AudioModule::Finished(const Voice& v) const {
    if (!v.source) return true; // the source is gone
    // A looping voice ends only by a stop or with its source. A clip without samples has length 0
    // and is finished at once.
    return !v.loop && Elapsed(v) >= v.length;
}

bool AudioModule::IsPlaying(int32_t sourceId) const {
    // A paused voice counts as not playing, while PlaybackTime still gives its position.
    for (auto& v : _voices)
        if (v.sourceId == sourceId && !v.oneShot) return !v.paused && !Finished(v);
    return false;
}

float AudioModule::PlaybackTime(int32_t sourceId) const {
    for (auto& v : _voices) {
        if (v.sourceId != sourceId || v.oneShot || Finished(v)) continue;
        const float t = Elapsed(v);
        // Wraps a loop into the clip: 5 s into a 2 s clip gives 1. The length test keeps fmod from
        // a zero divisor.
        return v.loop && v.length > 0 ? std::fmod(t, v.length) : t;
    }
    return 0.0f;
}

void AudioModule::Update() {
    _gone.clear();
    std::erase_if(_voices, [&](const Voice& v) {
        if (!Finished(v)) return false;
        // Only these need a Stop; a voice that ran to its end is reported by its absence from the
        // list sent below.
        if (!v.source) _gone.push_back(v.id); // ended early with its source
        return true;
    });
    for (int id : _gone) _output->Stop(id);
    _live.clear();
    for (auto& v : _voices) {
        const AudioSource* s = v.source.get();
        // The source can be dereferenced here because Finished() has removed the voices whose
        // source is gone. Gain is recomputed every frame, so changes to volume, mute or mixer
        // reach voices already playing.
        _live.push_back({v.id, GainOf(*s, v.volumeScale), s->pitch, v.paused});
    }
    _output->Update(_live);
}

} // namespace Eng
