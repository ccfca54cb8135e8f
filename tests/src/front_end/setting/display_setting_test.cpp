// The frame-rate setting: the rate applied at start-up from the stored choice or the display,
// and the display page's toggles that change and store it.
#include "tests/support/PersistenceFixture.h"

#include "src/front_end/setting/DisplayFPSManager.h"
#include "src/front_end/setting/GraphicToggle.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

using namespace PersistenceTesting;
using Velk21::Setting::DisplayFPSManager;
using Velk21::Setting::FPSType;
using Velk21::Setting::GraphicToggle;

namespace {

constexpr const char* kKey = DisplayFPSManager::PlayerPrefsFPSKey;

class DisplaySettingTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        Eng::Prefs::Reload();
        // The rate in force is static and outlives a test, so each one starts from the same value.
        DisplayFPSManager::_fpsEnum = FPSType::FPS60;
    }

    // Returns nothing, because the effect of waking shows in the engine's target rate and the
    // static current rate.
    void WakeManager() { Eng::GameObject::Create("DisplayFPSManager")->AddComponent<DisplayFPSManager>(); }

    // The value of "SavedFPS" in the settings file as it is on disk now.
    std::optional<int> SavedOnDisk() {
        // Reads the file itself instead of asking Prefs, which could answer from memory before
        // anything was written.
        std::ifstream in(_data / "prefs.json");
        if (!in) return std::nullopt;
        std::stringstream text;
        text << in.rdbuf();
        auto json = Eng::ParseJson(text.str());
        if (!json) return std::nullopt;
        // Accepts the key at the top level or one object deep. A missing file, broken JSON and a
        // value that is not an integer all end as nullopt, so a comparison with a number then
        // fails.
        for (const auto& [key, value] : json->items()) {
            if (key == kKey && value.is_number_integer()) return value.get<int>();
            if (value.is_object() && value.contains(kKey) && value[kKey].is_number_integer()) return value[kKey].get<int>();
        }
        return std::nullopt;
    }
};

struct StartCase {
    const char* name;
    // With nullopt the key is left absent, which is not the same as a stored 0.
    std::optional<int> stored;
    std::optional<Eng::RefreshRate> display;  // nullopt: the display reports none
    int applied;
};

TEST_F(DisplaySettingTest, TheRateAtStartComesFromTheStoredChoiceOrElseTheDisplay) {
    // A stored value counts only if it is one of the offered rates. With 45 or 0 the result is 60,
    // not the display's 120, so a bad value does not fall through to the display. The display's
    // own rate need not be an offered one, as 75 shows, and it is cut to a whole number: 60000 /
    // 1001 is about 59.94 and gives 59.
    const std::vector<StartCase> cases = {
        {"stored 30", 30, Eng::RefreshRate{120, 1}, 30},
        {"stored 144", 144, Eng::RefreshRate{60, 1}, 144},
        {"stored 45 is not a rate", 45, Eng::RefreshRate{120, 1}, 60},
        {"stored 0", 0, Eng::RefreshRate{120, 1}, 60},
        {"none, 59.94 Hz", std::nullopt, Eng::RefreshRate{60000, 1001}, 59},
        {"none, 120 Hz", std::nullopt, Eng::RefreshRate{120, 1}, 120},
        {"none, 75 Hz", std::nullopt, Eng::RefreshRate{75, 1}, 75},
        {"none, unknown display", std::nullopt, std::nullopt, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Eng::Prefs::DeleteAll();
        if (c.stored) Eng::Prefs::SetInt(kKey, *c.stored);
        if (c.display)
            Eng::Screen::SetRefreshRate(*c.display);
        else
            Eng::Screen::SetRefreshRateUnknown();
        // Clears the engine's rate so that the value checked below can only come from this start.
        // The static rate is not reset between cases, so the last case also shows that 60 is
        // chosen and not the 75 left by the case before it.
        engine.SetTargetFrameRate(-1);
        WakeManager();
        EXPECT_EQ(engine.targetFrameRate(), c.applied);
        // Compared as a number, since rates such as 59 and 75 are not among the choices the page
        // offers.
        EXPECT_EQ(static_cast<int>(DisplayFPSManager::GetCurrentFPS()), c.applied);
        // Only the player's own choice is ever stored, and start-up leaves it as it was.
        EXPECT_EQ(Eng::Prefs::HasKey(kKey), c.stored.has_value());
        if (c.stored) {
            EXPECT_EQ(Eng::Prefs::GetInt(kKey, -1), *c.stored);
        }
    }
}

class FrameRateTogglesTest : public DisplaySettingTest {
protected:
    // One toggle per rate in one group, woken with `inForce` as the rate in force.
    void MakeToggles(FPSType inForce) {
        // Set before the page wakes, because the toggles take their first state from it.
        DisplayFPSManager::_fpsEnum = inForce;
        Eng::GameObject* page = Eng::GameObject::Create("DisplayPage");
        // Kept inactive until all five toggles have their group, rate and listener, so that they
        // wake together as they would on a finished page.
        page->SetActive(false);
        auto* group = page->AddComponent<Eng::ToggleGroup>();
        // The order fixes the indices the tests use: 0 is 30, 3 is 120 and 4 is 144.
        for (FPSType rate : {FPSType::FPS30, FPSType::FPS60, FPSType::FPS90, FPSType::FPS120, FPSType::FPS144}) {
            Eng::GameObject* go = Eng::GameObject::Create("Rate");
            go->transform().SetParent(&page->transform(), false);
            auto* toggle = go->AddComponent<Eng::Toggle>();
            toggle->SetGroup(group);
            // Added before the page wakes, so an event raised while the first state is being set
            // would be counted.
            toggle->onValueChanged.AddListener([this](bool) { ++changes; });
            auto* choice = go->AddComponent<GraphicToggle>();
            choice->fpsType = rate;
            choice->toggle = toggle;
            toggles.push_back(toggle);
        }
        page->SetActive(true);
    }
    std::vector<bool> States() const {
        std::vector<bool> on;
        for (auto* t : toggles) on.push_back(t->isOn());
        return on;
    }

    std::vector<Eng::Toggle*> toggles;  // 30, 60, 90, 120, 144
    int changes = 0;
};

TEST_F(FrameRateTogglesTest, TheRateInForceShowsOnWithoutAnEventAndWithoutBeingStored) {
    MakeToggles(FPSType::FPS120);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false, true, false}));
    EXPECT_EQ(changes, 0);
    // Showing the page must not turn a rate taken from the display into a stored choice, or later
    // starts would stop following the display.
    EXPECT_FALSE(Eng::Prefs::HasKey(kKey));
}

TEST_F(FrameRateTogglesTest, ARateOutsideTheChoicesLeavesEveryToggleOff) {
    // 75 can really be in force, taken from a 75 Hz display, and the page then has no toggle to
    // match it.
    MakeToggles(static_cast<FPSType>(75));
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false, false, false}));
}

TEST_F(FrameRateTogglesTest, SwitchingARateOnAppliesItAndWritesItToDiskAtOnce) {
    MakeToggles(FPSType::FPS120);
    toggles[0]->SetIsOn(true);  // 30; the group turns 120 off, which changes nothing
    // The group allows one rate at a time. Had 120 also acted on being switched off, it could have
    // overwritten the 30 checked below.
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(DisplayFPSManager::GetCurrentFPS(), FPSType::FPS30);
    EXPECT_EQ(engine.targetFrameRate(), 30);
    EXPECT_EQ(SavedOnDisk(), 30) << "saved before any frame has run";

    toggles[4]->SetIsOn(true);
    EXPECT_EQ(engine.targetFrameRate(), 144);
    // A second switch replaces the stored value, so the file holds the latest choice and not the
    // first.
    EXPECT_EQ(SavedOnDisk(), 144);

    // The next start applies the player's choice, whatever the display.
    Eng::Screen::SetRefreshRate({60, 1});
    // Forgets the 144 set by the toggle, so finding it again proves that the start read it from
    // the stored choice. The display's 60 would give a different result.
    engine.SetTargetFrameRate(-1);
    WakeManager();
    EXPECT_EQ(engine.targetFrameRate(), 144);
}

} // namespace
