// Render components through the null renderer (particles, trails, sprites) and audio through the
// null output (one-shots, mute, missing clips, mixer parameters).
#include "engine/assets/Assets.h"
#include "engine/audio/AudioOutput.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderers.h"
#include "tests/support/EngineFixture.h"

#include <cmath>

using namespace Eng;
using TestSupport::EngineTest;

// Drives render components through whole engine frames and then inspects the draw list that the
// null renderer kept from the last one. Tests configure components, step game time in fixed slices
// where time matters, and compare counts, positions or order with what those slices add up to. The
// audio half works the same way with a null output that records plays, stops and live voices, its
// fixture wiring one source to a mixer group. Draw-list checks need a frame first, whereas
// particle counts and recorded plays can be read right after the call.
class RenderTest : public EngineTest {
protected:
    const DrawList& Drawn() { return RenderModule::Get().nullRenderer()->lastFrame(); }
};

// The numbers decide each count: 8 from the burst plus 3 emitted makes 11, and a lifetime of 0.5 s
// lets them live through four steps of 0.1 s but not six. The duration of 0.3 s is over by the
// fourth step, so isPlaying() has to stay true on the strength of the live particles alone.
TEST_F(RenderTest, ABurstLivesItsLifetimeOnGameTime) {
    auto* go = GameObject::Create("smoke");
    go->SetActive(false); // configured before it wakes, as content does
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->burstCount = 8;
    ps->startLifetime = 0.5f;
    ps->duration = 0.3f;
    ps->gravityModifier = 1;
    go->SetActive(true);
    EXPECT_FALSE(ps->isPlaying());

    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 8);
    ps->Play(); // already playing: no second burst
    EXPECT_EQ(ps->particleCount(), 8);
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 11);

    Frames(4, 0.1f);
    EXPECT_EQ(ps->particleCount(), 11);
    EXPECT_EQ(Drawn().particles.size(), 11u);
    EXPECT_LT(ps->particles()[0].velocity.y, ps->startSpeed) << "gravity pulls the particles down";
    EXPECT_TRUE(ps->isPlaying()) << "particles are still alive";

    // Paused game time freezes them.
    Time::SetTimeScale(0);
    // Ten steps would add 1.0 s, twice the lifetime, if particles aged on unscaled time.
    Frames(10, 0.1f);
    EXPECT_EQ(ps->particleCount(), 11);
    Time::SetTimeScale(1);

    // Age goes from 0.4 s to 0.6 s, past the 0.5 s lifetime.
    Frames(2, 0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(Drawn().particles.empty());
    EXPECT_FALSE(ps->isPlaying()) << "a one-shot ends when its cycle is over and its particles are gone";

    // Play again: a new burst. Deactivating clears it; an inactive system emits nothing.
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 8);
    ps->gameObject().SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Emit(5);
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderTest, PlayOnAwakeBurstsWhenAPooledCopyIsActivated) {
    auto* tpl = Assets::CreateTemplate("hit");
    auto* src = tpl->AddComponent<ParticleSystem>();
    src->burstCount = 4;
    // Below the burst of 4, so the copy ends up with 3 and the cap is visible.
    src->maxParticles = 3;
    // playOnAwake is left at its default and no frame is stepped, so the burst has to happen
    // inside Instantiate().
    GameObject* copy = Instantiate(*tpl);
    auto* ps = copy->GetComponent<ParticleSystem>();
    EXPECT_EQ(ps->particleCount(), 3) << "capped by maxParticles";
    EXPECT_EQ(src->particleCount(), 0) << "the template never plays";
}

TEST_F(RenderTest, TrailRecordsWhileEmittingAndClears) {
    auto* go = GameObject::Create("shell");
    auto* trail = go->AddComponent<TrailRenderer>();
    // Points are laid down in the frames at 0.1, 0.2 and 0.3 s. The first is 0.3 s old in the
    // fourth frame and stays; in the fifth it is 0.4 s old, past 0.35, and goes.
    trail->time = 0.35f;
    // Steps of 1 unit are well over this, while standing still falls below it and adds nothing.
    trail->minVertexDistance = 0.1f;
    for (int i = 0; i < 3; ++i) {
        go->transform().SetPosition({static_cast<float>(i), 0, 0});
        Frame(0.1f);
    }
    EXPECT_EQ(trail->positionCount(), 3);
    EXPECT_EQ(trail->GetPosition(2), (Vec3{2, 0, 0}));
    ASSERT_EQ(Drawn().trails.size(), 1u);
    EXPECT_EQ(Drawn().trails[0].points.size(), 3u);

    Frame(0.1f); // no movement: no new point
    EXPECT_EQ(trail->positionCount(), 3);
    Frame(0.1f); // the first point is older than `time`
    EXPECT_EQ(trail->positionCount(), 2);

    // A pooled shell: stop, clear, move, start again; no streak from the old spot.
    trail->emitting = false;
    trail->Clear();
    go->transform().SetPosition({50, 0, 0});
    // A frame at the new spot with emitting off must record nothing; the next one, with it on,
    // starts from {50, 0, 0} alone.
    Frame(0.1f);
    EXPECT_EQ(trail->positionCount(), 0);
    trail->emitting = true;
    Frame(0.1f);
    EXPECT_EQ(trail->GetPositions(), (std::vector<Vec3>{{50, 0, 0}}));
}

// The front sprite is created first, so creation order would give the wrong list; -1 must come
// before 5. The disabled renderer and the one without a sprite are left out, which makes 2 of 4.
TEST_F(RenderTest, DrawListHoldsEnabledSpritesInSortingOrder) {
    Sprite* box = Sprite::MakeRect("box", {2, 1}, Color::red());
    auto add = [&](const char* name, int order) {
        auto* sr = GameObject::Create(name)->AddComponent<SpriteRenderer>();
        sr->sprite = box;
        sr->sortingOrder = order;
        return sr;
    };
    auto* front = add("front", 5);
    auto* back = add("back", -1);
    auto* hidden = add("hidden", 0);
    auto* blank = add("blank", 0);
    blank->sprite = nullptr;
    hidden->SetEnabled(false);
    front->color = Color::black();
    Frame();
    ASSERT_EQ(Drawn().sprites.size(), 2u);
    EXPECT_EQ(Drawn().sprites[0].rendererId, back->GetInstanceID());
    EXPECT_EQ(Drawn().sprites[1].rendererId, front->GetInstanceID());
    // The entry carries the renderer's own colour, black, and not the red that the sprite was made
    // with.
    EXPECT_EQ(Drawn().sprites[1].color, Color::black());
    EXPECT_EQ(Drawn().sprites[1].size, (Vec2{2, 1}));

    // One renderer leaves and one comes in, so the count stays 2: the front one and the re-enabled
    // one.
    Destroy(&back->gameObject());
    hidden->SetEnabled(true);
    Frame();
    EXPECT_EQ(Drawn().sprites.size(), 2u);
    // One draw for each of the two Frame() calls.
    EXPECT_EQ(RenderModule::Get().nullRenderer()->framesDrawn(), 2);
}

// ---- Audio -----------------------------------------------------------------------------------------

class AudioTest : public EngineTest {
protected:
    // Routes the source through the SFX group, so that group's gain applies to what the source
    // plays. The clip lasts 0.25 s, and the frame counts in the tests are to be read against that
    // length.
    void SetUp() override {
        mixer = AudioMixer::Create("Main");
        sfx = mixer->AddGroup("SFX", "SFX");
        music = mixer->AddGroup("Music", "Music");
        shot = AudioClip::Create("shot", AudioSynth::NoiseBurst(0.25f));
        source = GameObject::Create("gun")->AddComponent<AudioSource>();
        source->outputAudioMixerGroup = sfx;
    }
    NullAudioOutput& out() { return *AudioModule::Get().nullOutput(); }

    // Plain pointers: the fixture does not delete what they point to.
    AudioMixer* mixer = nullptr;
    AudioMixerGroup* sfx = nullptr;
    AudioMixerGroup* music = nullptr;
    AudioClip* shot = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, OneShotsOverlapAndAreRecordedWithTheirGroup) {
    // Moves the frame counter to 1, the number the recorded play is expected to carry.
    Frame();
    source->PlayOneShot(shot);
    source->PlayOneShot(shot, 0.5f);
    ASSERT_EQ(out().plays().size(), 2u);
    const AudioVoice& first = out().plays()[0];
    EXPECT_EQ(first.clipName, "shot");
    EXPECT_EQ(first.groupName, "SFX");
    EXPECT_TRUE(first.oneShot);
    EXPECT_EQ(first.frame, 1);
    EXPECT_FLOAT_EQ(out().plays()[1].gain, 0.5f);
    EXPECT_EQ(AudioModule::Get().voiceCount(), 2) << "the second does not cut the first";
    EXPECT_FALSE(source->isPlaying()) << "one-shots are not the source's clip";

    Frames(20, 0.05f); // one second: both are over
    EXPECT_EQ(AudioModule::Get().voiceCount(), 0);
    EXPECT_TRUE(out().liveVoices().empty());
}

TEST_F(AudioTest, MuteSilencesTheWholeSourceWithoutStoppingIt) {
    source->mute = true;
    source->PlayOneShot(shot);
    // A muted play is still recorded as a play, but it does not count as audible.
    ASSERT_EQ(out().CountPlays("shot"), 1);
    EXPECT_EQ(out().CountAudible("shot"), 0);
    Frame(0.01f);
    ASSERT_EQ(out().liveVoices().size(), 1u);
    EXPECT_EQ(out().liveVoices()[0].gain, 0.0f);

    source->mute = false; // the one-shot is heard for the rest of its length
    Frame(0.01f);
    ASSERT_EQ(out().liveVoices().size(), 1u);
    EXPECT_FLOAT_EQ(out().liveVoices()[0].gain, 1.0f);
    // Starts at a value other than 0, so the check below proves that GetFloat() wrote it.
    float db = 1;
    ASSERT_TRUE(mixer->GetFloat("SFX", db));
    EXPECT_EQ(db, 0.0f) << "mute never touches the mixer";
}

TEST_F(AudioTest, MissingClipsAndDisabledSourcesPlayNothing) {
    // The shared pointer keeps the memory while Destroy() marks the clip as gone, so lostRef
    // stands for a destroyed clip, a different case from the null one.
    auto lost = std::make_shared<AudioClip>("lost", AudioSynth::Tone(440, 0.1f));
    Ref<AudioClip> lostRef(lost.get());
    Destroy(lost.get());
    source->PlayOneShot(nullptr);
    source->PlayOneShot(lostRef);
    source->Play(); // no clip assigned
    EXPECT_TRUE(out().plays().empty());
    EXPECT_FALSE(source->isPlaying());

    source->SetEnabled(false);
    source->PlayOneShot(shot);
    EXPECT_TRUE(out().plays().empty());
    // The missing clips above must not produce this message; the disabled source gives it once.
    EXPECT_EQ(log.CountContaining("disabled audio source"), 1);
}

TEST_F(AudioTest, PlayRunsForTheClipLengthLoopsAndStops) {
    source->clip = shot; // 0.25 s
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // At 0.2 s the clip of 0.25 s still runs; the next step makes 0.3 s and ends it.
    Frames(2, 0.1f);
    EXPECT_TRUE(source->isPlaying());
    Frames(1, 0.1f);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    // 1 s is four clip lengths, so without looping it would have ended.
    Frames(10, 0.1f);
    EXPECT_TRUE(source->isPlaying());
    source->PlayOneShot(shot);
    source->Stop(); // the clip and the one-shot
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioModule::Get().voiceCount(), 0);
    // Stop() ended the looping clip and the one-shot. The first play, which ran out by itself, is
    // not counted as a stop.
    EXPECT_EQ(out().stops().size(), 2u);

    // Music: a looping source that starts by itself when it is enabled; deactivating stops it.
    auto* go = GameObject::Create("music");
    // Held inactive until clip, loop and group are set, since activation is what starts it.
    go->SetActive(false);
    auto* bgm = go->AddComponent<AudioSource>();
    bgm->clip = shot;
    bgm->loop = true;
    bgm->outputAudioMixerGroup = music;
    go->SetActive(true);
    EXPECT_TRUE(bgm->isPlaying());
    EXPECT_EQ(out().plays().back().groupName, "Music");
    go->SetActive(false);
    EXPECT_FALSE(bgm->isPlaying());
}

TEST_F(AudioTest, MixerParametersAreDecibelsWrittenUnchanged) {
    EXPECT_TRUE(mixer->SetFloat("SFX", -5));
    float v = 0;
    ASSERT_TRUE(mixer->GetFloat("SFX", v));
    EXPECT_EQ(v, -5.0f);
    // Decibels become a linear gain as 10^(dB / 20), so -5 dB gives about 0.562.
    EXPECT_NEAR(sfx->gain(), std::pow(10.0f, -5.0f / 20.0f), 1e-6);

    EXPECT_FALSE(mixer->SetFloat("Voice", -5)) << "not exposed";
    // A marker value: a failed read must leave it as it was.
    v = 123;
    EXPECT_FALSE(mixer->GetFloat("Voice", v));
    EXPECT_EQ(v, 123.0f);
    // NaN is refused and the earlier -5 stays.
    EXPECT_FALSE(mixer->SetFloat("SFX", std::nanf("")));
    ASSERT_TRUE(mixer->GetFloat("SFX", v));
    EXPECT_EQ(v, -5.0f);

    EXPECT_TRUE(mixer->SetFloat("Music", 20));
    EXPECT_NEAR(music->gain(), 10.0f, 1e-4) << "+20 dB is kept; the output stage limits";
    // -80 dB counts as silence: the formula would give 0.0001, but the gain is exactly 0.
    EXPECT_TRUE(mixer->SetFloat("Music", -80));
    EXPECT_EQ(music->gain(), 0.0f);

    // The group gain reaches the voices, live.
    source->PlayOneShot(shot);
    EXPECT_NEAR(out().plays()[0].gain, std::pow(10.0f, -0.25f), 1e-5);
    // 0 dB is a gain of 1, and the voice already playing must take it on in the next frame.
    mixer->SetFloat("SFX", 0);
    Frame(0.01f);
    ASSERT_EQ(out().liveVoices().size(), 1u);
    EXPECT_FLOAT_EQ(out().liveVoices()[0].gain, 1.0f);
}
