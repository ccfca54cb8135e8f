/*
 * Synthesises the game's interface sounds and music in code and wires them into the persistent
 * sound object. SoundClip asks Make for raw samples by name, wraps them in a clip and caches it;
 * GameMixer creates the mixer on first use, and MixerGroup looks groups up in it.
 * BuildSoundManager joins the two, giving each audio source its mixer group and the manager its
 * clips. RegisterAudioContent hands that builder to the asset registry.
 */
#include "content/audio/AudioContent.h"

#include "content/battle/BattleContent.h"
#include "src/core/sound/SoundManager.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace Content {

namespace {

using namespace Eng::AudioSynth;
// Theme places its notes by this rate and SoundClip creates the clips with it; if the two
// differed, pitch and tempo would shift.
constexpr int kRate = Eng::AudioClip::kDefaultFrequency;

// Equal temperament: 12 semitones double the frequency, so 12 gives 880 Hz and -7 gives about
// 293.7 Hz, the D below A4.
float NoteHz(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

// Adds `part` into `into` from sample `at` on.
void AddAt(std::vector<float>& into, const std::vector<float>& part, size_t at, float gain) {
    // Samples that would run past the end of the target are dropped; the target never grows.
    for (size_t i = 0; i < part.size() && at + i < into.size(); ++i) into[at + i] += part[i] * gain;
}

std::vector<float> Click(float hz, float seconds) {
    auto t = Tone(hz, seconds, 0.5f, Wave::Triangle);
    auto n = NoiseBurst(seconds, 0.25f, 0.6f, 31);
    auto c = Mix(t, n, 1.0f);
    // Two of the envelope values scale with the click's length: a 0.05 s click gets 0.02 and
    // 0.025, a 0.04 s click 0.016 and 0.02.
    Envelope(c, 0.001f, seconds * 0.4f, 0.3f, seconds * 0.5f);
    return c;
}

// A marching theme in D minor: lead, bass on the beats and a soft snare; 8 bars at 96 beats a
// minute that loop seamlessly (every note ends inside the loop).
std::vector<float> Theme() {
    constexpr float kBeat = 60.0f / 96.0f;
    constexpr int kBars = 8;
    // A beat lasts 0.625 s, so 8 bars of 4 beats make a 20 s loop. The lead's lengths must also
    // add up to 32 beats, or the melody would end early or be cut off.
    const size_t total = static_cast<size_t>(std::lround(kBars * 4 * kBeat * kRate));
    std::vector<float> out(total, 0.0f);
    // Lead: (semitones from A4, beats); 99 is a rest.
    const std::vector<std::pair<int, float>> lead = {
        {-7, 1}, {-7, 0.5f}, {-5, 0.5f}, {-4, 1}, {-2, 1},  {0, 2},    {-2, 1}, {-4, 1},
        {-5, 1}, {-5, 0.5f}, {-4, 0.5f}, {-5, 1}, {-9, 1},  {-7, 3},   {99, 1},
        {-7, 1}, {-7, 0.5f}, {-5, 0.5f}, {-4, 1}, {-2, 1},  {0, 1.5f}, {1, 0.5f}, {3, 1}, {0, 1},
        {-2, 1}, {-4, 1},    {-5, 1},    {-9, 1}, {-7, 4}};
    float beat = 0;
    for (auto [note, beats] : lead) {
        if (note != 99) {
            // A note sounds for 95% of its length, which leaves a gap before the next. The last
            // one starts at beat 28 and ends at 31.8, inside the loop.
            auto tone = Tone(NoteHz(note), beats * kBeat * 0.95f, 0.22f, Wave::Triangle);
            Envelope(tone, 0.01f, 0.08f, 0.7f, 0.12f);
            AddAt(out, tone, static_cast<size_t>(beat * kBeat * kRate), 1.0f);
        }
        // Advances for rests too, since a rest only skips the sound and still takes up its time.
        beat += beats;
    }
    // Bass: root of each bar (Dm, Dm, Bb, A, Dm, Gm, Bb A, Dm) on beats 1 and 3.
    const int roots[kBars] = {-19, -19, -23, -24, -19, -14, -23, -19};
    for (int bar = 0; bar < kBars; ++bar)
        for (int b = 0; b < 4; b += 2) {
            // At 1.6 beats each bass note ends before the next one, two beats later; the last runs
            // from beat 30 to 31.6.
            auto bass = Tone(NoteHz(roots[bar]), kBeat * 1.6f, 0.3f, Wave::Sine);
            Envelope(bass, 0.005f, 0.2f, 0.5f, 0.3f);
            AddAt(out, bass, static_cast<size_t>((bar * 4 + b) * kBeat * kRate), 1.0f);
        }
    // Snare on 2 and 4, with a roll into the last bar.
    for (int bar = 0; bar < kBars; ++bar)
        for (int b = 1; b < 4; b += 2) {
            // The last argument differs for each hit, from 41 in the first bar to 71 in the last.
            auto snare = NoiseBurst(0.12f, 0.18f, 0.5f, static_cast<uint32_t>(40 + bar * 4 + b));
            AddAt(out, snare, static_cast<size_t>((bar * 4 + b) * kBeat * kRate), 1.0f);
        }
    // Lead, bass and snare are summed where they overlap, so the total is held to the sample
    // range.
    for (auto& s : out) s = std::clamp(s, -1.0f, 1.0f);
    return out;
}

// An unknown name gives an empty vector, which SoundClip turns into nullptr.
std::vector<float> Make(const std::string& name) {
    if (name == "ui_button_down") return Click(880.0f, 0.05f);
    if (name == "ui_button_up") return Click(1320.0f, 0.04f);
    if (name == "transition_whoosh") {
        auto air = NoiseBurst(0.45f, 2.5f, 0.08f, 51); // smoothing takes most of the level
        Envelope(air, 0.18f, 0.1f, 0.6f, 0.2f);
        auto sweep = Sweep(220.0f, 660.0f, 0.45f, 0.12f, Wave::Sine);
        Envelope(sweep, 0.15f, 0.1f, 0.5f, 0.2f);
        return Mix(air, sweep, 1.0f);
    }
    if (name == "coin_chime") {
        auto a = Tone(NoteHz(15), 0.12f, 0.35f, Wave::Sine); // C6
        Envelope(a, 0.002f, 0.05f, 0.5f, 0.06f);
        auto b = Tone(NoteHz(22), 0.35f, 0.35f, Wave::Sine); // G6
        Envelope(b, 0.002f, 0.1f, 0.4f, 0.25f);
        // The notes follow one another: 0.12 s and then 0.35 s, 0.47 s in all.
        return Concat(a, b);
    }
    if (name == "theme_loop") return Theme();
    return {};
}

void BuildSoundManager(Eng::GameObject& root) {
    auto* manager = root.AddComponent<SoundManager>();
    // Makes a silent-at-start source on its own child object; only the music source has
    // playOnAwake switched back on below.
    auto source = [&root](const char* name, const char* group) {
        Eng::GameObject* child = Eng::GameObject::Create(name, &root.transform());
        auto* s = child->AddComponent<Eng::AudioSource>();
        s->outputAudioMixerGroup = MixerGroup(group);
        s->playOnAwake = false;
        return s;
    };
    Eng::AudioSource* music = source("Music", "Music");
    music->clip = SoundClip("theme_loop");
    music->loop = true;
    music->playOnAwake = true; // no code starts the music
    manager->musicAudioSource = music;
    manager->sfxAudioSource = source("SFX", "SFX");
    manager->voiceAudioSource = source("Voice", "Voice");
    manager->masterAudioMixer = GameMixer();
    manager->sfxButtonDownBaseAudioClip = SoundClip("ui_button_down");
    manager->sfxButtonUpBaseAudioClip = SoundClip("ui_button_up");
    manager->sfxTransitionBaseAudioClip = SoundClip("transition_whoosh");
}

} // namespace

Eng::AudioMixer* GameMixer() {
    // The groups are added inside the one-time initialiser, so they exist before MixerGroup can
    // look one up.
    static Eng::AudioMixer* mixer = [] {
        Eng::AudioMixer* m = Eng::AudioMixer::Create("MasterMixer");
        m->AddGroup("SFX", "SFX");
        m->AddGroup("Music", "Music");
        m->AddGroup("Voice", "Voice");
        return m;
    }();
    return mixer;
}

Eng::AudioMixerGroup* MixerGroup(const std::string& name) { return GameMixer()->FindGroup(name); }

Eng::AudioClip* SoundClip(const std::string& name) {
    static std::map<std::string, Eng::AudioClip*> clips;
    auto it = clips.find(name);
    if (it != clips.end()) return it->second;
    auto samples = Make(name);
    Eng::AudioClip* clip = samples.empty() ? nullptr : Eng::AudioClip::Create(name, std::move(samples), kRate);
    // A nullptr is cached as well, so an unknown name is not looked up in Make again.
    clips.emplace(name, clip);
    return clip;
}

void RegisterAudioContent() {
    SetBattleSfxGroup(MixerGroup("SFX"));
    Eng::Assets::RegisterTemplate(kSoundManagerTemplate, BuildSoundManager);
}

} // namespace Content
