// The software mixer behind the sound device: what a frame of the engine's voices sounds like.
#include "tests/support/EngineFixture.h"

#include "engine/audio/AudioOutput.h"
#include "engine/audio/SoftwareMixer.h"

#include <cmath>
#include <memory>
#include <vector>

using namespace Eng;

namespace {

// Plays short clips with known sample values through a SoftwareMixer installed as the module's
// output, then renders a few samples and compares them with hand-computed numbers. Control runs
// from source and mixer settings through Frame(), which passes voices and gains on to the output,
// to Render(), which produces the sound. Tests therefore step a frame after starting a clip or
// changing a volume, before they render.
class SoftwareMixerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        mixer = AudioMixer::Create("MixTest");
        effects = mixer->AddGroup("Effects", "FxVol");
        music = mixer->AddGroup("Music", "MusicVol");
        // At 1000 Hz a clip made by Constant() at its default rate maps one clip sample to one
        // output sample, so no resampling blurs the expected values.
        out = std::make_shared<SoftwareMixer>(1000);
        AudioModule::Get().SetOutput(out);
    }
    AudioSource* Source(AudioMixerGroup* group) {
        auto* s = GameObject::Create("source")->AddComponent<AudioSource>();
        s->outputAudioMixerGroup = group;
        s->playOnAwake = false;
        return s;
    }
    static AudioClip* Constant(float value, int samples, int rate = 1000) {
        return AudioClip::Create("const", std::vector<float>(static_cast<size_t>(samples), value), rate);
    }
    std::vector<float> Render(int frames) {
        // The filler 99 lies far outside the mix range, so a sample that Render left unwritten, or
        // added to instead of overwriting, would show up.
        std::vector<float> buf(static_cast<size_t>(frames), 99.0f);
        out->Render(buf.data(), frames);
        return buf;
    }

    AudioMixer* mixer = nullptr;
    AudioMixerGroup* effects = nullptr;
    AudioMixerGroup* music = nullptr;
    std::shared_ptr<SoftwareMixer> out;
};

// Expected is min(1, 0.5 * 10^(effectsDb/20) + 0.1 * 10^(musicDb/20)). For -6 and 0 dB that is
// 0.2506 + 0.1 = 0.3506; for 20 and 0 dB it is 5.1, clipped to 1.
struct MixCase {
    float effectsDb, musicDb;
    float expected; // 0.5 through effects plus 0.1 through music, clipped
};

class SoftwareMixerGroups : public SoftwareMixerTest, public ::testing::WithParamInterface<MixCase> {};

TEST_P(SoftwareMixerGroups, TwoClipsInTwoGroupsSumAtTheirGroupGains) {
    const MixCase c = GetParam();
    mixer->SetFloat("FxVol", c.effectsDb);
    mixer->SetFloat("MusicVol", c.musicDb);
    // Both clips last 200 samples and only 50 are rendered, so neither ends inside the buffer.
    Source(effects)->PlayOneShot(Constant(0.5f, 200));
    Source(music)->PlayOneShot(Constant(0.1f, 200));
    Frame(); // the module sends the live gains at the end of the frame
    const auto buf = Render(50);
    // The tolerance also covers the -80 dB cases: a gain of 0.0001 leaves at most 0.00006 of the
    // two clips together.
    for (float s : buf) EXPECT_NEAR(s, c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Volumes, SoftwareMixerGroups,
    ::testing::Values(MixCase{0, 0, 0.6f},                                   // both at unity gain
                      MixCase{-6, 0, 0.5f * std::pow(10.0f, -6.0f / 20) + 0.1f}, // -6 dB is about half
                      MixCase{0, -80, 0.5f},                                 // a silenced group adds nothing
                      MixCase{20, 0, 1.0f},                                  // +20 dB: gain 10, clipped at 1
                      MixCase{-80, -80, 0.0f}));

TEST_F(SoftwareMixerTest, AMutedSourceIsSilentAndAVolumeChangeReachesAVoiceAlreadyPlaying) {
    AudioSource* fx = Source(effects);
    AudioSource* bgm = Source(music);
    fx->PlayOneShot(Constant(0.5f, 1000));
    bgm->PlayOneShot(Constant(0.25f, 1000));
    fx->mute = true;
    Frame();
    EXPECT_NEAR(Render(10)[5], 0.25f, 1e-4f) << "only the music is heard";

    // The one-shot is not played again: hearing 0.5 afterwards shows that muting kept its voice in
    // the mix. The 1000-sample clips outlast both renders.
    fx->mute = false;
    mixer->SetFloat("MusicVol", AudioMixer::kSilenceDb);
    Frame();
    EXPECT_NEAR(Render(10)[5], 0.5f, 1e-4f) << "the music group was silenced while it played";
}

TEST_F(SoftwareMixerTest, ClipsAreResampledEndAndLoop) {
    // 4 samples at 500 Hz last 8 output samples at 1000 Hz, interpolated in between.
    auto* ramp = AudioClip::Create("ramp", {0.0f, 0.2f, 0.4f, 0.6f}, 500);
    Source(effects)->PlayOneShot(ramp);
    Frame();
    const auto buf = Render(12);
    // Output sample i reads the clip at position i / 2. Sample 1 lies halfway between 0.0 and 0.2,
    // giving 0.1; sample 7, at position 3.5, fades from the last value 0.6 towards silence, giving
    // 0.3.
    const float expected[12] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.3f, 0, 0, 0, 0};
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(buf[static_cast<size_t>(i)], expected[i], 1e-4f) << "sample " << i;
    // No frame is stepped after the render, so rendering past the end is itself what drops the
    // voice.
    EXPECT_EQ(out->voiceCount(), 0) << "a finished one-shot leaves the mix";

    AudioSource* loop = Source(music);
    loop->clip = AudioClip::Create("loop", {0.1f, 0.2f, 0.3f}, 1000);
    loop->loop = true;
    loop->Play();
    Frame();
    const auto looped = Render(7);
    // The loop wraps without a gap: sample 6 reads clip index 6 % 3 = 0, which is 0.1 again.
    const float again[7] = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(looped[static_cast<size_t>(i)], again[i], 1e-4f) << "sample " << i;
    loop->Stop();
    // No Frame() is needed after Stop(), unlike after a volume change. Had the loop gone on, this
    // sample would be 0.2, the value after the last one rendered.
    EXPECT_NEAR(Render(3)[0], 0.0f, 1e-6f) << "stopping takes the voice out at once";
}

TEST_F(SoftwareMixerTest, InterleavedOutputCopiesTheMixToEveryChannel) {
    Source(effects)->PlayOneShot(AudioClip::Create("steps", {0.1f, 0.2f, 0.3f}, 1000));
    Frame();
    // Three frames of two channels need 6 floats; channel c of frame f sits at index f * 2 + c.
    std::vector<float> stereo(6, 9.0f);
    out->RenderInterleaved(stereo.data(), 3, 2);
    const float expected[6] = {0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(stereo[static_cast<size_t>(i)], expected[i], 1e-5f);
}

} // namespace
