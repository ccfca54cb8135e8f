#pragma once
// The home scene as a player meets it: the root scope with its holders loaded, the sound and
// language managers, the first-start intro already seen, and the home menu opened and settled.
// Taps go through the engine's pointer input.
#include "tests/support/PersistenceFixture.h"

#include "content/Content.h"
#include "content/audio/AudioContent.h"
#include "content/front_end/home/IntroContent.h"
#include "content/language/LanguageContent.h"
#include "content/startup/StartupContent.h"
#include "src/game_data/startup/GameDataScopes.h"

#include "engine/assets/Assets.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/l10n/Localization.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace TestSupport {

class HomeMenuTest : public PersistenceTesting::PersistenceTest {
protected:
    static void SetUpTestSuite() { Content::LoadData(); }

    void SetUp() override {
        PersistenceTest::SetUp();
        Eng::Prefs::Reload();
        Eng::LocalizationSettings::Reset();
        Content::RegisterAll();
        Content::ConfigureLocales();
        root = Eng::Instantiate(*Eng::Assets::GetTemplate(Content::kGameDataScopesTemplate))->GetComponent<GameDataScopes>();
        Eng::Instantiate(*Eng::Assets::GetTemplate(Content::kSoundManagerTemplate));
        Eng::Instantiate(*Eng::Assets::GetTemplate(Content::kLanguageManagerTemplate));
        Await(root->playerDataHolder->LoadDataAsync());
        Await(root->mapBattleDataAsset->LoadDataAsync());
        Await(root->inventoryItemDataHolder->LoadDataAsync());
        Await(root->currencyItemDataHolder->LoadDataAsync());
        Await(root->missionDataHolder->LoadDataAsync());
        // Not a first start: the intro would cover the menu.
        Eng::Prefs::SetInt(Content::kIntroShownKey, 1);
        Eng::SceneManager::LoadSceneAsync("HomeMenu", Eng::LoadSceneMode::Single).task.Forget();
        Frames(90);
    }
    void TearDown() override {
        Eng::LocalizationSettings::Reset();
        PersistenceTest::TearDown();
    }

    // Frames that also finish the file work started in them.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Pump();
    }
    // A press and release on the middle of what the player sees of `go`.
    void Tap(const Eng::GameObject& go) {
        ASSERT_TRUE(go.activeInHierarchy()) << go.name() << " is not shown";
        Eng::Vec3 at = go.transform().position();
        if (const auto* rect = dynamic_cast<const Eng::RectTransform*>(&go.transform())) {
            const auto corners = rect->GetWorldCorners();
            at = (corners[0] + corners[2]) * 0.5f;
        }
        Eng::Input::QueuePointerDown(0, {at.x, at.y});
        Eng::Input::QueuePointerUp(0, {at.x, at.y});
        Frames(1);
    }
    void Tap(const Eng::GameObject* go) {
        ASSERT_NE(go, nullptr);
        Tap(*go);
    }
    template <class T>
    void Tap(const T* component) {
        ASSERT_NE(component, nullptr);
        Tap(component->gameObject());
    }

    GameDataScopes* root = nullptr;
};

} // namespace TestSupport
