// The mission list, the daily quiz and the settings as a player reaches them: from the home
// menu, by taps on what is drawn. Each screen is also drawn offscreen into the build's
// screenshots/ folder to look at.
#include "tests/support/HomeMenuFixture.h"

#include "content/Content.h"
#include "content/audio/AudioContent.h"
#include "content/front_end/home/HomeContent.h"
#include "content/front_end/home/IntroContent.h"
#include "content/language/LanguageContent.h"
#include "content/startup/StartupContent.h"
#include "src/front_end/mission/MissionModal.h"
#include "src/front_end/quiz/QuizComp.h"
#include "src/front_end/setting/DisplayFPSManager.h"
#include "src/front_end/setting/GraphicToggle.h"
#include "src/game_data/economy/reward/RewardModal.h"
#include "src/game_data/startup/GameDataScopes.h"
#include "src/ui/dialogs/ModalContainer.h"
#include "src/ui/screens/ScreenContainer.h"

#include "engine/assets/Assets.h"
#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/backend/sdl/SdlSurface.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/l10n/Localization.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace PersistenceTesting;
namespace fs = std::filesystem;
namespace UI = MorvaGames::Core::UINavigator;
using MorvaGames::Velk21::Quiz::QuizComp;
using Velk21::Feature::Mission::MissionItemView;
using Velk21::Feature::Mission::MissionModal;
using Velk21::Setting::DisplayFPSManager;
using Velk21::Setting::FPSType;
using Velk21::Setting::GraphicToggle;

namespace {

// Reaches the mission list, the quiz and the settings from the home menu by tapping objects found
// by name, then checks coins, saved data and preferences. Pictures are a by-product: Snapshot
// draws one frame into a folder beside the one holding the test program, so /build/bin/tests
// writes to /build/screenshots. The path comes from /proc/self/exe, which ties it to Linux and
// makes it independent of the working directory. Tests read a balance before the tap that changes
// it and run frames before they compare.
fs::path ShotFolder() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots"; }

class FrontScreensTest : public TestSupport::HomeMenuTest {
protected:
    // Goes through components to reach their objects and returns the first one with this name, so
    // a name used twice gives whichever is listed first. Null means that none was found.
    Eng::GameObject* Find(const std::string& name) {
        for (auto* c : Eng::Engine::FindObjectsByType<Eng::Component>())
            if (c->gameObject().name() == name) return &c->gameObject();
        return nullptr;
    }
    int64_t Coins() { return root->currencyItemDataHolder->GetQuantityItemPlayerData(IDCategoryInventoryItem::Currency, 1); }

    // Draws the current frame offscreen and keeps it as screenshots/<name>.png.
    void Snapshot(const std::string& name) {
        try {
            Eng::Sdl::SdlOffscreen target(1920, 1080);
            // The renderer belongs to the local target, so it must be unset before the target is
            // destroyed. The handler below unsets it as well, for a failure during the drawing.
            Eng::RenderModule::Get().SetRenderer(target.renderer());
            Frames(1);
            Eng::RenderModule::Get().SetRenderer(nullptr);
            fs::create_directories(ShotFolder());
            std::string error;
            Eng::Sdl::SavePng(target.Capture(), (ShotFolder() / (name + ".png")).string(), error);
        } catch (const std::exception& e) {
            // A machine that cannot draw offscreen only loses the picture: the message is printed
            // and the test carries on.
            Eng::RenderModule::Get().SetRenderer(nullptr);
            std::printf("no offscreen picture: %s\n", e.what());
        }
    }
};

TEST_F(FrontScreensTest, TheMissionButtonOpensTheListAndAClaimPaysOnceAndIsSaved) {
    Tap(Find("Missions"));
    Frames(30);
    auto* modal = Eng::FindAnyObjectByType<MissionModal>();
    ASSERT_NE(modal, nullptr);
    auto rows = modal->missionListView->items;
    ASSERT_EQ(rows.size(), root->missionDataHolder->ListMissionBase.size());
    Snapshot("mission_modal");

    // The home scene's start counted today's check-in: that row can be claimed.
    MissionItemView* claimable = nullptr;
    for (auto& row : rows)
        if (row->btnClaim->gameObject().activeInHierarchy()) claimable = row.get();
    ASSERT_NE(claimable, nullptr);
    const int64_t reward = claimable->_dataModel->Data.rewardData.rewards.at(0).Quantity;
    const int64_t before = Coins();
    Tap(claimable->btnClaim.get());
    Frames(30);
    EXPECT_EQ(Coins(), before + reward);
    EXPECT_TRUE(claimable->_dataModel->Data.isClaimed);
    EXPECT_FALSE(claimable->btnClaim->gameObject().activeSelf());
    EXPECT_NE(Eng::FindAnyObjectByType<RewardModal>(), nullptr) << "the reward popup shows the coins";
    Snapshot("mission_claimed");

    // The saved missions carry the claim.
    MissionDataHolder reread;
    reread.fileName = root->missionDataHolder->fileName;
    reread.BattleDataHolder = root->mapBattleDataAsset;
    Await(reread.LoadDataAsync());
    int claimed = 0;
    for (const auto& m : reread.ListMissionBase) claimed += m->Data.isClaimed ? 1 : 0;
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

TEST_F(FrontScreensTest, TheQuizButtonOpensAQuestionAndARightAnswerPaysTenCoins) {
    Tap(Find("Quiz"));
    Frames(40);
    auto* quiz = Eng::FindAnyObjectByType<QuizComp>();
    ASSERT_NE(quiz, nullptr);
    ASSERT_GE(quiz->_quizDataModels.size(), 60u) << "the whole bank is askable";
    Snapshot("quiz_question");
    const int64_t before = Coins();
    // The question's result is the index of the right answer among the answer items, so the tap is
    // right whichever question was drawn.
    Tap(quiz->quizAnswerItems.at(static_cast<size_t>(quiz->_currentQuiz.result)).get());
    Frames(20);
    EXPECT_EQ(Coins(), before + 10);
    EXPECT_TRUE(quiz->btnNext->gameObject().activeSelf());
    Snapshot("quiz_answered");
    Tap(quiz->btnNext.get());
    Frames(5);
    EXPECT_FALSE(quiz->btnNext->gameObject().activeSelf()) << "a new question waits for its answer";
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

TEST_F(FrontScreensTest, OnceTodaysQuestionsAreUsedTheQuizScreenSaysSoAndBackReturnsHome) {
    // The count and the time of the last question are written together and before the tap, so the
    // quiz finds today's questions already used up when it opens.
    Eng::Prefs::SetInt(QuizComp::KeyQuestionsCountAsked, 99);
    Eng::Prefs::SetString(QuizComp::KeyDateTimeLastQuestion, Eng::Clock::UtcNow().ToIso8601());
    Tap(Find("Quiz"));
    Frames(40);
    EXPECT_EQ(Eng::FindAnyObjectByType<QuizComp>(), nullptr) << "the quiz is hidden";
    ASSERT_NE(Find("ExhaustQuestionsToday"), nullptr);
    Snapshot("quiz_exhausted");
    Tap(Find("Back"));
    Frames(40);
    // One screen left on the stack means that the quiz screen was removed and not merely covered
    // by a second home screen.
    EXPECT_EQ(UI::ScreenContainer::Count(), 1);
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

TEST_F(FrontScreensTest, TheSettingsChangeTheLanguageAndTheFrameRateByTaps) {
    Tap(Find("Settings"));
    Frames(30);
    ASSERT_NE(Find("SoundPage"), nullptr) << "the sound page opens first";
    Snapshot("settings_sound");

    Tap(Find("LanguageTab"));
    Frames(20);
    auto* dropdown = Find("Language")->GetComponent<Eng::Dropdown>();
    Snapshot("settings_language");
    Tap(dropdown);
    Frames(2);
    ASSERT_TRUE(dropdown->IsExpanded());
    Snapshot("settings_language_open");
    Eng::GameObject* french = nullptr;
    // The entry is picked by the locale's index and not by its text or place in the list, so
    // reordering the languages does not break the test. The list is read only once the dropdown is
    // expanded.
    for (auto* item : dropdown->list()->GetComponentsInChildren<Eng::DropdownItem>())
        if (item->index == Eng::LocalizationSettings::IndexOfLocale("fr")) french = &item->gameObject();
    ASSERT_NE(french, nullptr);
    Tap(*french);
    Frames(5);
    EXPECT_EQ(Eng::LocalizationSettings::SelectedLocale().code, "fr");

    Tap(Find("DisplayTab"));
    Frames(20);
    Snapshot("settings_display");
    Tap(Find("FPS30"));
    Frames(2);
    // One tap has to reach three places: the setting's current value, the preference that outlives
    // the session, and the engine's own target rate.
    EXPECT_EQ(DisplayFPSManager::GetCurrentFPS(), FPSType::FPS30);
    EXPECT_EQ(Eng::Prefs::GetInt(DisplayFPSManager::PlayerPrefsFPSKey, 0), 30);
    EXPECT_EQ(engine.targetFrameRate(), 30);
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

} // namespace
