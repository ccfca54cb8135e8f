// The audio service and the volume panel, with the game's own mixer and sound-manager template,
// a settings store of the test's own and the null audio output recording what was played.
#include "tests/support/EngineFixture.h"

#include "content/audio/AudioContent.h"
#include "src/core/sound/SoundManager.h"
#include "src/core/sound/SoundSetting.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/UI.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Drives the static calls of SoundManager and the sliders of SoundSetting, then compares what they
// leave behind: decibels in the mixer, values in the preferences and plays recorded by the null
// output. SoundTest points the preferences at an empty folder and clears the mixer before each
// test, because both could carry volumes over from an earlier one. StartManager then makes a
// manager and runs the frame in which it starts. SoundSettingTest builds the panel on top of this,
// so its tests start the manager first and open the panel afterwards.
fs::path MakeTempFolder(const char* prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    // Replaces the six X characters in place, so pattern must be a writable string, and on success
    // it holds the name of the folder that was made.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

float MixerDb(const char* parameter) {
    // Starts from a value that no check expects.
    float v = -999;
    Content::GameMixer()->GetFloat(parameter, v);
    return v;
}

float Gain(float db) { return std::pow(10.0f, db / 20.0f); }

class SoundTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        _data = MakeTempFolder("sound-");
        // The path has to change before Reload, so that the store is read from the empty folder
        // and the test begins like a first launch.
        Eng::Files::SetPersistentDataPath(_data);
        Eng::Prefs::Reload();
        // The mixer outlives a single manager. Without clearing it, a volume set by an earlier
        // test could pass for one applied by this test's manager.
        for (const char* p : {"SFX", "Music", "Voice"}) Content::GameMixer()->ClearFloat(p);
        Content::RegisterAudioContent();
        clip = Eng::AudioClip::Create("test_blip", Eng::AudioSynth::Tone(440, 0.2f));
    }
    void TearDown() override {
        // The path is reset first, so the file layer no longer points at the folder when it is
        // deleted.
        Eng::Files::SetPersistentDataPath({});
        fs::remove_all(_data);
    }
    // A manager made from the content's template, woken and started.
    SoundManager* StartManager() {
        // Finds the template only after RegisterAudioContent, which SetUp has called.
        Eng::GameObject* tmpl = Eng::Assets::GetTemplate(Content::kSoundManagerTemplate);
        EXPECT_NE(tmpl, nullptr);
        auto* manager = Eng::Instantiate(*tmpl)->GetComponent<SoundManager>();
        Frame();
        return manager;
    }
    Eng::NullAudioOutput& out() { return *Eng::AudioModule::Get().nullOutput(); }
    // The last play of `name` on the source of `channel` ("SFX", "Music" or "Voice").
    const Eng::AudioVoice* LastPlay(const std::string& name, const std::string& group) {
        // Walks the whole record and keeps the latest match, or null if there is none. The result
        // points into the recorded list, so it must not be used after out().Clear().
        const Eng::AudioVoice* found = nullptr;
        for (auto& v : out().plays())
            if (v.clipName == name && v.groupName == group) found = &v;
        return found;
    }

    fs::path _data;
    Eng::AudioClip* clip = nullptr;
};

TEST_F(SoundTest, FirstLaunchAppliesAndStoresTheDefaultOnEveryChannelAndTheThemePlays) {
    StartManager();
    for (const char* p : {"SFX", "Music", "Voice"}) EXPECT_FLOAT_EQ(MixerDb(p), -5.0f) << p;
    // The music volume is stored under the BGS key, although its mixer parameter is called Music.
    for (const char* k : {"SMG_QV_SFX", "SMG_QV_BGS", "SMG_QV_Voice"}) {
        EXPECT_TRUE(Eng::Prefs::HasKey(k)) << k;
        // The fallback is 0, so an absent value could not be mistaken for the default of -5.
        EXPECT_FLOAT_EQ(Eng::Prefs::GetFloat(k, 0), -5.0f) << k;
    }
    EXPECT_EQ(SoundManager::GetSoundSaved(), std::make_tuple(-5.0f, -5.0f, -5.0f));
    const Eng::AudioVoice* theme = LastPlay("theme_loop", "Music");
    ASSERT_NE(theme, nullptr) << "the music source starts the looping theme by itself";
    EXPECT_TRUE(theme->loop);
    Frame();
    // A gain is not negative, so -1 remains only if the theme is no longer among the live voices,
    // and the check below then fails.
    float live = -1;
    for (auto& v : out().liveVoices())
        if (v.id == theme->id) live = v.gain;
    EXPECT_NEAR(live, Gain(-5), 1e-4f) << "it plays on at the stored music volume";
}

TEST_F(SoundTest, AChangeIsAppliedStoredAndComesBackAfterARestartUnmuted) {
    SoundManager* manager = StartManager();
    SoundManager::OnChangeSFXVolume(-10.0f); // the panel's minimum
    SoundManager::OnChangeMusicVolume(12.5f);
    EXPECT_FLOAT_EQ(MixerDb("SFX"), -10.0f) << "the decibels go to the mixer unchanged";
    EXPECT_FLOAT_EQ(MixerDb("Music"), 12.5f);
    ASSERT_TRUE(Eng::Prefs::Save());

    // Restart: the store read back from its file, a new manager.
    Eng::Destroy(&manager->gameObject());
    Frame();
    // Reload reads the values from the saved file, and the mixer is cleared next. The volumes seen
    // after this can therefore only come from the store, through the new manager.
    Eng::Prefs::Reload();
    for (const char* p : {"SFX", "Music", "Voice"}) Content::GameMixer()->ClearFloat(p);
    StartManager();
    // Voice was never changed and comes back as the -5 stored by the first start.
    EXPECT_EQ(SoundManager::GetSoundSaved(), std::make_tuple(-10.0f, 12.5f, -5.0f));
    EXPECT_FLOAT_EQ(MixerDb("SFX"), -10.0f);
    SoundManager::PlayAudioSFX(clip);
    const Eng::AudioVoice* play = LastPlay("test_blip", "SFX");
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(play->muted) << "a stored minimum is a volume only";
    EXPECT_NEAR(play->gain, Gain(-10), 1e-4f);
}

TEST_F(SoundTest, EachChannelPlaysOnItsOwnSourceAndTheButtonSoundsFallBackToTheDefaults) {
    StartManager();
    SoundManager::PlayAudioSFX(clip);
    SoundManager::PlayAudioVoice(clip);
    SoundManager::PlayAudioMusic(clip);
    EXPECT_NE(LastPlay("test_blip", "SFX"), nullptr);
    EXPECT_NE(LastPlay("test_blip", "Voice"), nullptr);
    EXPECT_NE(LastPlay("test_blip", "Music"), nullptr);

    SoundManager::PlayButtonDownAudio();
    // Passing null has the same effect as passing no clip: the default sound is played.
    SoundManager::PlayButtonUpAudio(nullptr);
    SoundManager::PlayTransitionAudio();
    EXPECT_NE(LastPlay("ui_button_down", "SFX"), nullptr);
    EXPECT_NE(LastPlay("ui_button_up", "SFX"), nullptr);
    EXPECT_NE(LastPlay("transition_whoosh", "SFX"), nullptr);
    out().Clear();
    SoundManager::PlayButtonDownAudio(clip);
    EXPECT_EQ(out().CountPlays("ui_button_down"), 0) << "a given clip replaces the default";
    EXPECT_EQ(out().CountPlays("test_blip"), 1);
}

TEST_F(SoundTest, CallsWithoutAManagerOrWithItsSourcesGoneDoNothingButStillKeepTheVolume) {
    SoundManager* manager = StartManager();
    // Every source of the manager is gone.
    for (auto* child : manager->gameObject().GetComponentsInChildren<Eng::AudioSource>()) Eng::Destroy(&child->gameObject());
    Frame();
    out().Clear();
    SoundManager::PlayAudioSFX(clip);
    SoundManager::PlayAudioVoice(clip);
    SoundManager::PlayButtonDownAudio();
    SoundManager::MuteSFX(true);
    EXPECT_TRUE(out().plays().empty());

    // The manager itself is gone (the next run's engine has none yet).
    Eng::Destroy(&manager->gameObject());
    Frame();
    SoundManager::PlayTransitionAudio();
    SoundManager::MuteVoice(true);
    // A volume change needs no manager: the value is stored and can be read back, while the play
    // and mute calls around it have no effect.
    SoundManager::OnChangeVoiceVolume(3.0f);
    EXPECT_TRUE(out().plays().empty());
    EXPECT_FLOAT_EQ(SoundManager::VoiceSaved(), 3.0f);
    EXPECT_FLOAT_EQ(Eng::Prefs::GetFloat("SMG_QV_Voice", 0), 3.0f);

    // A destroyed clip is an empty clip.
    StartManager();
    auto* doomed = Eng::AudioClip::Create("doomed", Eng::AudioSynth::Tone(220, 0.1f));
    Eng::Destroy(doomed);
    // Cleared after the manager has started, because its theme begins to play by itself and would
    // be in the record.
    out().Clear();
    SoundManager::PlayAudioSFX(doomed);
    SoundManager::PlayAudioSFX(nullptr);
    EXPECT_TRUE(out().plays().empty());
}

TEST_F(SoundTest, TheLastManagerToWakeServesTheStaticCallsAndBothOutliveASceneLoad) {
    SoundManager* first = StartManager();
    SoundManager* second = StartManager();
    // Removes the themes that both managers have started, so that the clip played next is the only
    // entry.
    out().Clear();
    SoundManager::PlayAudioSFX(clip);
    ASSERT_EQ(out().plays().size(), 1u);
    EXPECT_EQ(out().plays()[0].sourceId, second->sfxAudioSource->GetInstanceID());

    Eng::SceneManager::RegisterScene("SoundTestElsewhere", [](Eng::Scene&) { Eng::GameObject::Create("Nothing"); });
    // Single mode replaces the current scene, which would normally take its objects along. Both
    // managers have to survive that.
    Eng::SceneManager::LoadSceneAsync("SoundTestElsewhere", Eng::LoadSceneMode::Single);
    Frames(3);
    EXPECT_TRUE(first->IsAlive());
    EXPECT_TRUE(second->IsAlive());
}

// The panel: three sliders with their icons, over a started manager.
class SoundSettingTest : public SoundTest {
protected:
    struct Group {
        Eng::Slider* slider;
        Eng::Image* mute;
        Eng::Image* unmute;
    };
    Group MakeGroup(Eng::Transform* parent, const char* name) {
        Eng::GameObject* row = Eng::CreateUIObject(name, parent);
        auto* slider = row->AddComponent<Eng::Slider>();
        Eng::GameObject* mute = Eng::CreateUIObject("IconMute", &row->transform());
        Eng::GameObject* unmute = Eng::CreateUIObject("IconUnMute", &row->transform());
        // The icons begin in the unmuted state, with the mute icon hidden and the other one shown.
        mute->SetActive(false);
        return {slider, mute->AddComponent<Eng::Image>(), unmute->AddComponent<Eng::Image>()};
    }
    SoundSetting* MakePanel() {
        Eng::GameObject* canvas = Eng::CreateUIObject("Canvas");
        canvas->AddComponent<Eng::Canvas>();
        // Kept inactive while the panel is put together, so it wakes only when its sliders and
        // icons are assigned.
        canvas->SetActive(false);
        sfx = MakeGroup(&canvas->transform(), "SFX");
        music = MakeGroup(&canvas->transform(), "Music");
        voice = MakeGroup(&canvas->transform(), "Voice");
        auto* panel = canvas->AddComponent<SoundSetting>();
        panel->sliderSFX = {sfx.slider, sfx.mute, sfx.unmute};
        panel->sliderMusic = {music.slider, music.mute, music.unmute};
        panel->sliderVoice = {voice.slider, nullptr, voice.unmute}; // an icon may be missing
        canvas->SetActive(true);
        Frame();
        return panel;
    }
    Group sfx{}, music{}, voice{};
};

TEST_F(SoundSettingTest, OpeningThePanelShowsTheStoredVolumesAndChangesNothing) {
    // Written before the manager exists, so the manager finds a stored value and does not apply
    // the default for this channel.
    Eng::Prefs::SetFloat("SMG_QV_SFX", -10.0f); // muted when the game last ran
    StartManager();
    MakePanel();
    // MakeGroup sets no range, so the limits of -10 and 20 come from the panel.
    EXPECT_FLOAT_EQ(sfx.slider->minValue(), -10.0f);
    EXPECT_FLOAT_EQ(sfx.slider->maxValue(), 20.0f);
    EXPECT_FLOAT_EQ(sfx.slider->value(), -10.0f);
    EXPECT_FLOAT_EQ(music.slider->value(), -5.0f);
    EXPECT_FALSE(sfx.mute->gameObject().activeSelf()) << "the icons stay as the scene left them";
    EXPECT_TRUE(sfx.unmute->gameObject().activeSelf());
    SoundManager::PlayAudioSFX(clip);
    EXPECT_FALSE(LastPlay("test_blip", "SFX")->muted) << "showing the minimum mutes nothing";
}

TEST_F(SoundSettingTest, TheMinimumMutesItsChannelOnlyAndMovingAboveItUnmutes) {
    StartManager();
    MakePanel();
    // This channel was given no mute icon, so the panel has to cope with the null and only hides
    // the unmute icon.
    voice.slider->SetValue(-10.0f);
    EXPECT_FLOAT_EQ(MixerDb("Voice"), -10.0f) << "muting leaves the volume at the slider's value";
    EXPECT_FLOAT_EQ(Eng::Prefs::GetFloat("SMG_QV_Voice", 0), -10.0f);
    EXPECT_FALSE(voice.unmute->gameObject().activeSelf());

    sfx.slider->SetValue(-10.0f);
    EXPECT_TRUE(sfx.mute->gameObject().activeSelf());
    EXPECT_FALSE(sfx.unmute->gameObject().activeSelf());
    // Half a decibel above the minimum is enough to unmute: only the minimum itself counts as
    // muted.
    sfx.slider->SetValue(-9.5f);
    EXPECT_FALSE(sfx.mute->gameObject().activeSelf());
    EXPECT_TRUE(sfx.unmute->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Eng::Prefs::GetFloat("SMG_QV_SFX", 0), -9.5f);

    out().Clear();
    SoundManager::PlayAudioVoice(clip);
    SoundManager::PlayAudioSFX(clip);
    EXPECT_TRUE(LastPlay("test_blip", "Voice")->muted) << "a voice line at the minimum is silent";
    // Both plays are recorded, but the voice line is muted, which leaves one audible.
    EXPECT_EQ(out().CountAudible("test_blip"), 1) << "the effect is heard";
}

} // namespace
