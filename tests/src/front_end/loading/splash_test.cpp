// The animated splash: when it asks for the loading scene and when it leaves, and the sounds its
// clip's events play.
#include "tests/support/EngineFixture.h"

#include "content/Content.h"
#include "content/startup/StartupContent.h"
#include "src/front_end/loading/AnimationSound.h"
#include "src/front_end/loading/LoadingController.h"
#include "src/front_end/loading/ShowSplashAnim.h"

#include "engine/audio/AudioOutput.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Velk21::Loading::LoadingController;
using Velk21::Loading::ShowSplashAnim;

namespace {

// The content is loaded once for the suite, then each test swaps the Loading and SplashAnim scenes
// for stubs. Time is stepped in frames of 0.1 s, so a time limit can be read as a frame count.
class SplashAnimTest : public TestSupport::EngineTest {
protected:
    static void SetUpTestSuite() { Content::LoadData(); }
    void SetUp() override {
        // IsInited is static and outlives a test. Left true by an earlier one, it would tell the
        // splash from the start that the data are ready.
        LoadingController::IsInited = false;
        // A bare loading scene and splash: only the splash's own timing is under test.
        Eng::SceneManager::RegisterScene("Loading", [](Eng::Scene&) { Eng::GameObject::Create("LoadingMarker"); });
        Eng::SceneManager::RegisterScene("SplashAnim", [](Eng::Scene&) {
            Eng::GameObject::Create("Splash")->AddComponent<ShowSplashAnim>();
        });
    }
    void TearDown() override {
        LoadingController::IsInited = false;
        Content::RegisterStartupScenes(); // the real scenes again, for the tests that follow
    }
    static bool Loaded(const char* scene) { return Eng::SceneManager::GetSceneByName(scene) != nullptr; }
};

TEST_F(SplashAnimTest, TheLoadingSceneIsAskedForThreeSecondsAfterTheStartAndTheSplashLeavesOnceTheDataHaveLoaded) {
    Eng::SceneManager::LoadSceneAsync("SplashAnim", Eng::LoadSceneMode::Single).task.Forget();
    // These two frames let the load finish and also count towards the three seconds: 2 + 26 frames
    // of 0.1 s make the 2.8 s below.
    Frames(2, 0.1f);
    ASSERT_TRUE(Loaded("SplashAnim"));
    Frames(26, 0.1f); // 2.8 s after the start
    EXPECT_FALSE(Loaded("Loading")) << "asked for before three seconds";
    // Now 32 frames, or 3.2 s, have run, so the limit is checked with 0.2 s to spare on either
    // side.
    Frames(4, 0.1f);
    EXPECT_TRUE(Loaded("Loading"));
    Frames(30, 0.1f);
    EXPECT_TRUE(Loaded("SplashAnim")) << "the splash waits for the player's data";
    LoadingController::IsInited = true;
    Frames(3, 0.1f);
    EXPECT_FALSE(Loaded("SplashAnim"));
    EXPECT_TRUE(Loaded("Loading"));
    EXPECT_EQ(log.Count(Eng::LogType::Warning), 0);
}

TEST_F(SplashAnimTest, ASplashAlreadyReplacedByTheHomeSceneEndsQuietly) {
    Eng::SceneManager::RegisterScene("Home", [](Eng::Scene&) { Eng::GameObject::Create("HomeMarker"); });
    Eng::SceneManager::LoadSceneAsync("SplashAnim", Eng::LoadSceneMode::Single).task.Forget();
    // 35 frames are 3.5 s, so Loading is up and the splash is waiting for the flag when Home takes
    // its place.
    Frames(35, 0.1f);
    ASSERT_TRUE(Loaded("Loading"));
    Eng::SceneManager::LoadSceneAsync("Home", Eng::LoadSceneMode::Single).task.Forget();
    Frames(2, 0.1f);
    // The flag turns true only after the splash's scene has been replaced. The zero counts below
    // demand that a late attempt to leave raises neither a warning nor an error.
    LoadingController::IsInited = true;
    Frames(3, 0.1f);
    EXPECT_TRUE(Loaded("Home"));
    EXPECT_EQ(log.Count(Eng::LogType::Warning), 0);
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

class AnimationSoundTest : public TestSupport::EngineTest {
protected:
    Eng::NullAudioOutput& out() { return *Eng::AudioModule::Get().nullOutput(); }
};

TEST_F(AnimationSoundTest, AnEventPlaysTheFirstClipOfItsNameOnceAndAnUnknownNamePlaysNothing) {
    Eng::GameObject* go = Eng::GameObject::Create("Splash");
    auto* source = go->AddComponent<Eng::AudioSource>();
    auto* sound = go->AddComponent<AnimationSound>();
    sound->audioSource = source;
    Eng::AudioClip* whoosh = Eng::AudioClip::Create("whoosh", std::vector<float>(100, 0.1f));
    Eng::AudioClip* chimeA = Eng::AudioClip::Create("chime", std::vector<float>(200, 0.1f));
    // Two clips share a name, so the check has to compare instance ids. The list order below makes
    // chimeA the expected one.
    Eng::AudioClip* chimeB = Eng::AudioClip::Create("chime", std::vector<float>(300, 0.1f));
    sound->audioClips = {whoosh, chimeA, chimeB};
    struct Case {
        std::string event;
        int32_t clipId; // 0: nothing plays
    } cases[] = {{"chime", chimeA->GetInstanceID()}, {"whoosh", whoosh->GetInstanceID()}, {"thunder", 0}, {"", 0}};
    for (const Case& c : cases) {
        // Without clearing, the whoosh case would still see the chime of the case before it and
        // count two plays.
        out().Clear();
        sound->Play(c.event);
        Frame();
        if (c.clipId == 0) {
            EXPECT_TRUE(out().plays().empty()) << c.event;
            continue;
        }
        ASSERT_EQ(out().plays().size(), 1u) << c.event;
        EXPECT_EQ(out().plays()[0].clipId, c.clipId) << c.event;
        EXPECT_EQ(out().plays()[0].sourceId, source->GetInstanceID());
    }
    // The same event played a clip in the loop, so silence here comes from the missing source.
    sound->audioSource = {};
    out().Clear();
    sound->Play("chime");
    Frame();
    EXPECT_TRUE(out().plays().empty()) << "no source, no sound";
}

} // namespace
