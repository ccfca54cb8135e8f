// The battle screen's own controls: the lock of tap picking, the attack-button panel, the way
// back to the home scene behind its confirmation, and the health bar.
#include "content/battle/BattleContent.h"
#include "content/battle/BattleHud.h"
#include "content/ui/DialogContent.h"
#include "content/ui/LoadingOverlayContent.h"
#include "src/battle/ammunition/PickWeaponManager.h"
#include "src/battle/hud/IngameScreen.h"
#include "src/battle/hud/IngameSetting.h"
#include "src/battle/hud/UIHealthBar.h"
#include "src/core/language/LocaleHelper.h"
#include "src/core/sound/SoundSetting.h"
#include "src/ui/dialogs/Alert.h"
#include "src/ui/dialogs/AlertContainer.h"
#include "src/ui/dialogs/Modal.h"
#include "src/ui/dialogs/ModalContainer.h"
#include "src/ui/overlays/LoadingUIController.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/HudFixture.h"

#include "engine/assets/Assets.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/UI.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace Hud = MorvaGames::Velk21::IngameUICommon;
namespace UI = MorvaGames::Core::UINavigator;
namespace Ammo = MorvaGames::Velk43::Ammunition;
using MorvaGames::InGameCommon::UIElement::IngameScreen;
using MorvaGames::InGameCommon::UIElement::UIHealthBar;

// ---- the screen ----------------------------------------------------------------------------

class IngameScreenTest : public TestSupport::EngineTest {
protected:
    // The scene load is started and not awaited, so frames have to run before the objects can be
    // looked up. A failed ASSERT here keeps the test body from running, which lets the tests use
    // both pointers without checking them again.
    void SetUp() override {
        Content::RegisterBattleContent();
        Eng::SceneManager::LoadSceneAsync(Content::kTestBattleScene).task.Forget();
        Frames(3);
        screen = Eng::Engine::FindAnyObjectByType<IngameScreen>();
        picker = Eng::Engine::FindAnyObjectByType<Ammo::PickWeaponManager>();
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(picker, nullptr);
    }
    // Presses and releases at the same screen point with a frame after each, so the click goes
    // through the pointer input instead of a direct call on the control.
    void Click(Eng::Transform& t) {
        const Eng::Vec2 at = TestSupport::Hud::ScreenOf(t);
        TestSupport::Hud::Press(at);
        Frame();
        TestSupport::Hud::Release(at);
        Frame();
    }

    IngameScreen* screen = nullptr;
    Ammo::PickWeaponManager* picker = nullptr;
};

TEST_F(IngameScreenTest, TheLockTurnsTapPickingOffWhileItIsOnAndShowsThatItIs) {
    Eng::Toggle* lock = screen->toggleObject2DContact.get();
    ASSERT_NE(lock, nullptr);
    Eng::GameObject* note = screen->lockObject2DContactView.get();
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->activeSelf()) << "hidden when the screen starts";
    // Picking has to be on beforehand, or finding it off after the click would say nothing about
    // the lock.
    ASSERT_TRUE(picker->IsEnable());

    // The first click turns the toggle on; the picker takes the opposite value and the note the
    // same one.
    Click(lock->transform());
    EXPECT_TRUE(lock->isOn());
    EXPECT_FALSE(picker->IsEnable());
    EXPECT_TRUE(note->activeSelf());

    // The second click has to undo all three effects, which shows that the lock follows the toggle
    // and is not a one-way switch.
    Click(lock->transform());
    EXPECT_FALSE(lock->isOn());
    EXPECT_TRUE(picker->IsEnable());
    EXPECT_FALSE(note->activeSelf());
}

TEST_F(IngameScreenTest, TheAttackButtonPanelOpensOnTheFirstPressAndClosesOnTheNext) {
    Eng::GameObject* panel = Eng::CreateUIObject("AllAttackButtons");
    // The panel starts hidden, so the first press has to open it.
    panel->SetActive(false);
    Eng::GameObject* go = Eng::CreateUIObject("Screen");
    // This screen is built by hand with only the button and the panel set. It stays inactive until
    // both are assigned, so they are in place when it starts.
    go->SetActive(false);
    go->AddComponent<Eng::CanvasGroup>();
    auto* other = go->AddComponent<IngameScreen>();
    other->btnOpenAllAttackButton = go->AddComponent<Eng::Button>();
    other->allAttackButtonView = panel;
    go->SetActive(true);
    Frame();
    // The button is pressed directly, with no pointer involved, and the panel is checked without
    // running a frame: the press itself has to switch it.
    other->btnOpenAllAttackButton->Press();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(other->isOpenAllAttackButtonView);
    other->btnOpenAllAttackButton->Press();
    EXPECT_FALSE(panel->activeSelf());
}

// ---- the settings modal: volumes and the way back home-------------------------------------------------------------

class IngameSettingModalTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        Content::RegisterDialogContent();
        Content::RegisterBattleHudContent();
        // The registration can outlast a single test, so the scene is registered only if an
        // earlier test has not done it already.
        if (!Eng::SceneManager::HasScene(Hud::IngameSetting::kHomeScene))
            Eng::SceneManager::RegisterScene(Hud::IngameSetting::kHomeScene, [](Eng::Scene&) {
                // This object exists only if the home scene was really loaded, so the tests look
                // for it by name.
                Eng::GameObject::Create("HomeStandIn");
                auto* overlay = Velk21::Loading::LoadingUIController::Instance();
                // This runs while the scene is being loaded, so it records whether the overlay was
                // visible at that very moment. With no overlay, or no view on it, the chain of
                // conditions ends in false.
                s_coveredWhileLoading = overlay && overlay->loadingView && overlay->loadingView->gameObject().activeInHierarchy();
            });
        Eng::GameObject* canvas = Eng::CreateUIObject("Canvas");
        canvas->AddComponent<Eng::Canvas>();
        // Both containers are made before anything is shown: the settings open in the one for
        // modals, and the question about leaving is an alert. Each gets an area of 1920 by 1080
        // units.
        for (const char* name : {"ModalContainer", "AlertContainer"}) {
            Eng::GameObject* area = Eng::CreateUIObject(name, &canvas->transform());
            area->transformAs<Eng::RectTransform>()->SetSizeDelta({1920, 1080});
            if (std::string(name) == "ModalContainer") area->AddComponent<UI::ModalContainer>();
            else area->AddComponent<UI::AlertContainer>();
        }
        // Marks the scene that is active before leaving; whether it can still be found later tells
        // if that scene was kept or unloaded.
        Eng::GameObject::Create("BattleStandIn");
        // The call is not awaited; the thirty frames give the modal time to load and open, and
        // exactly one must then be on the stack.
        UI::ModalContainer::Show(Content::kIngameSettingModalKey).Forget();
        Frames(30);
        ASSERT_EQ(UI::ModalContainer::stackModal.size(), 1u);
        setting = UI::ModalContainer::stackModal.back()->GetComponent<Hud::IngameSetting>();
        ASSERT_NE(setting, nullptr);
    }
    // Presses the settings' own back button, gives the alert thirty frames to appear and returns
    // it, or null if none came. Callers therefore assert the result before using it.
    UI::Alert* AskToLeave() {
        setting->btnBackToMenu->Press();
        Frames(30);
        return Eng::Engine::FindAnyObjectByType<UI::Alert>();
    }

    // Belongs to the modal opened in SetUp. Confirming the exit empties the modal stack, so
    // nothing is read through this pointer after that.
    Hud::IngameSetting* setting = nullptr;
    // Static because the scene callback captures nothing and stays registered after the fixture
    // object is gone. The value also carries over between tests, so a test that reads it has to
    // reset it first.
    static inline bool s_coveredWhileLoading = false;
};

TEST_F(IngameSettingModalTest, LeavingAsksFirstAndCancelKeepsTheBattle) {
    UI::Alert* alert = AskToLeave();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->titleTxt->text(), "");
    // The expected text comes from the same locale lookup by key, so rewording the translation
    // does not break the test, while using another key does.
    EXPECT_EQ(alert->contentTxt->text(), MorvaGames::LocaleHelper::GetLocale("you_will_lose_all_item_when_exit_battle_str"));
    EXPECT_EQ(alert->positiveTxt->text(), "OK");
    EXPECT_EQ(alert->negativeTxt->text(), "Cancel");
    EXPECT_FALSE(alert->neutralBtn->gameObject().activeSelf());

    // Cancel must close the alert alone: the modal stays on the stack, and the two marker objects
    // show that no scene was changed.
    alert->negativeBtn->Press();
    Frames(60);
    EXPECT_EQ(Eng::Engine::FindAnyObjectByType<UI::Alert>(), nullptr);
    EXPECT_EQ(UI::ModalContainer::stackModal.size(), 1u) << "the settings stay open";
    EXPECT_NE(Eng::GameObject::Find("BattleStandIn"), nullptr);
    EXPECT_EQ(Eng::GameObject::Find("HomeStandIn"), nullptr);
}

TEST_F(IngameSettingModalTest, ConfirmingClosesTheSettingsAndLoadsTheHomeScene) {
    UI::Alert* alert = AskToLeave();
    ASSERT_NE(alert, nullptr);
    alert->positiveBtn->Press();
    Frames(60);
    EXPECT_TRUE(UI::ModalContainer::stackModal.empty());
    ASSERT_NE(Eng::SceneManager::GetActiveScene(), nullptr);
    // The scene name is written out here, so changing the constant's value would make this check
    // fail.
    EXPECT_EQ(Eng::SceneManager::GetActiveScene()->name(), "HomeMenu");
    EXPECT_EQ(Eng::GameObject::Find("BattleStandIn"), nullptr) << "the battle scene is gone";
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0) << ::testing::PrintToString(log.Messages());
}

TEST_F(IngameSettingModalTest, TheSettingsSlidersSetTheStoredVolumes) {
    // The sound settings are a component on the same object as the battle settings, so the one
    // open modal gives access to both.
    auto* sound = UI::ModalContainer::stackModal.back()->GetComponent<SoundSetting>();
    ASSERT_NE(sound, nullptr);
    Eng::Slider* music = sound->sliderMusic.slider.get();
    ASSERT_NE(music, nullptr);
    // The slider's lower end has to equal the setting's minimum, or dragging it all the way left
    // would stop at some other value.
    EXPECT_FLOAT_EQ(music->minValue(), sound->minValue);
    // Drag the music slider's handle to the far left: the channel goes to the minimum.
    const Eng::Vec2 from = TestSupport::Hud::ScreenOf(music->handleRect()->transform());
    TestSupport::Hud::Press(from);
    Frame();
    // Ten moves of 60 units, 600 in all, with a frame after each so that every step is handled as
    // part of the drag.
    for (int i = 1; i <= 10; ++i) {
        TestSupport::Hud::MoveTo(from - Eng::Vec2{60.0f * static_cast<float>(i), 0});
        Frame();
    }
    // Releases at the point of the last move, so letting go adds no movement of its own.
    TestSupport::Hud::Release(from - Eng::Vec2{600, 0});
    Frame();
    EXPECT_FLOAT_EQ(music->value(), sound->minValue);
    // Reads the stored preference as well, since the slider's value alone would not show that the
    // volume was saved.
    EXPECT_FLOAT_EQ(Eng::Prefs::GetFloat("SMG_QV_BGS", 0), sound->minValue);
}

TEST_F(IngameSettingModalTest, TheHomeSceneLoadsUnderTheLoadingOverlayWhichLeavesAfterwards) {
    Content::RegisterLoadingOverlayContent();
    // The overlay is created in this test and not in SetUp, and it has to exist before the exit is
    // confirmed, because the scene callback looks it up during the load.
    Eng::Instantiate(*Eng::Assets::GetTemplate(Content::kLoadingOverlayTemplate));
    auto* overlay = Velk21::Loading::LoadingUIController::Instance();
    ASSERT_NE(overlay, nullptr);
    // Clears what an earlier test may have left, so a true value can only come from this test's
    // load.
    s_coveredWhileLoading = false;
    UI::Alert* alert = AskToLeave();
    ASSERT_NE(alert, nullptr);
    alert->positiveBtn->Press();
    // Far more frames than in the test without the overlay, because the overlay must also have
    // time to go away after the scene is in.
    Frames(240);
    EXPECT_EQ(Eng::SceneManager::GetActiveScene()->name(), "HomeMenu");
    EXPECT_TRUE(s_coveredWhileLoading);
    // The count still reads 1 when the view is already hidden, so it does not tell whether the
    // overlay is showing.
    EXPECT_EQ(overlay->LoadingCount(), 1);
    EXPECT_FALSE(overlay->loadingView->gameObject().activeInHierarchy()) << "hidden once the home scene is in";
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0) << ::testing::PrintToString(log.Messages());
}

// ---- the health bar ------------------------------------------------------------------------

class HealthBarTest : public TestSupport::EngineTest {};

TEST_F(HealthBarTest, TheBarShowsTheHealthAsAShareOfTheMaximumNeverAboveFull) {
    Eng::GameObject* go = Eng::CreateUIObject("Bar");
    go->SetActive(false);
    auto* bar = go->AddComponent<UIHealthBar>();
    bar->sliderHealthBar = go->AddComponent<Eng::Slider>();
    go->SetActive(true);
    Frame();
    // Sets the maximum of 200 that the cases are measured against.
    bar->Setup(200, 200);
    struct Case {
        float health, current, shown;
    };
    // The cases run in order on one bar. A health of 150 shows 150 / 200 = 0.75; 260 is cut to the
    // maximum of 200 and shows 1; after falling to 0, a health of 50 brings the bar back up to
    // 0.25.
    const Case cases[] = {{150, 150, 0.75f}, {200, 200, 1}, {260, 200, 1}, {0, 0, 0}, {50, 50, 0.25f}};
    for (const Case& c : cases) {
        bar->ChangeHealth(c.health);
        Frame();
        EXPECT_FLOAT_EQ(bar->currentHealth, c.current) << c.health;
        EXPECT_FLOAT_EQ(bar->sliderHealthBar->value(), c.shown) << c.health;
    }
    bar->Setup(0, 0); // no maximum: empty, not a division by zero
    bar->ChangeHealth(10);
    Frame();
    EXPECT_FLOAT_EQ(bar->sliderHealthBar->value(), 0.0f);
}

} // namespace
