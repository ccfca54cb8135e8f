// The names a voice carries are shared with its clip and group, never re-read later: a play keeps
// the names it started with when the clip or group is renamed, and later plays carry the new ones.
#include "engine/audio/AudioOutput.h"
#include "tests/support/EngineFixture.h"

#include <sstream>

using namespace Eng;
using TestSupport::EngineTest;

class AudioNamesTest : public EngineTest {};

TEST_F(AudioNamesTest, AVoiceKeepsTheNamesItStartedWithAndLaterVoicesCarryRenamedOnes) {
    AudioMixer* mixer = AudioMixer::Create("Main");
    AudioMixerGroup* sfx = mixer->AddGroup("SFX", "SFX");
    AudioClip* clip = AudioClip::Create("explosion_heavy_far_away", AudioSynth::NoiseBurst(0.25f));
    auto* source = GameObject::Create("mortar")->AddComponent<AudioSource>();
    source->outputAudioMixerGroup = sfx;
    auto* unrouted = GameObject::Create("radio")->AddComponent<AudioSource>();
    auto& out = *AudioModule::Get().nullOutput();
    Frame();

    source->PlayOneShot(clip);
    source->PlayOneShot(clip);
    clip->SetName("explosion_heavy_near_the_camera");
    sfx->SetName("Effects");
    source->PlayOneShot(clip);
    unrouted->PlayOneShot(clip);

    ASSERT_EQ(out.plays().size(), 4u);
    for (int i : {0, 1}) {
        EXPECT_EQ(out.plays()[i].clipName, "explosion_heavy_far_away") << i;
        EXPECT_EQ(out.plays()[i].groupName, "SFX") << i;
    }
    EXPECT_EQ(out.plays()[2].clipName, "explosion_heavy_near_the_camera");
    EXPECT_EQ(out.plays()[2].groupName, "Effects");
    EXPECT_TRUE(out.plays()[3].groupName.empty()) << "no group: straight to the master output";
    EXPECT_EQ(out.CountPlays("explosion_heavy_far_away"), 2);
    EXPECT_EQ(out.CountPlays("explosion_heavy_near_the_camera"), 2);

    std::ostringstream printed;
    printed << out.plays()[2].clipName << "/" << out.plays()[2].groupName;
    EXPECT_EQ(printed.str(), "explosion_heavy_near_the_camera/Effects");
}
