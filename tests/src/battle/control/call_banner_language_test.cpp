// The call banner keeps its two alert texts between banners: each banner shows the text of the
// language in force, also after the player switches language between two calls.
#include "content/language/LanguageContent.h"
#include "src/battle/control/CallArtilleryEventView.h"
#include "src/core/message/MorvaPipe.h"
#include "tests/support/EngineFixture.h"

#include "engine/l10n/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace {

namespace Ctl = MorvaGames::Velk21::GameBattleController;
using MorvaMessage::MorvaPipe;

class CallBannerLanguageTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        Eng::LocalizationSettings::Reset();
        Content::ConfigureLocales();
        Select("en");
        auto* go = Eng::GameObject::Create("CallBanner");
        go->SetActive(false);
        banner = go->AddComponent<Ctl::CallArtilleryEventView>();
        banner->toastView = go->AddComponent<Eng::CanvasGroup>();
        banner->txtContent = Eng::GameObject::Create("Text", &go->transform())->AddComponent<Eng::Text>();
        go->SetActive(true);
        Frame();
    }
    void TearDown() override { Eng::LocalizationSettings::Reset(); }

    static void Select(const char* code) {
        ASSERT_TRUE(Eng::LocalizationSettings::SelectLocaleAt(Eng::LocalizationSettings::IndexOfLocale(code)));
    }
    // Publishes a call and lets its banner run to its end (blink, 2 s hold, fade).
    std::string Announce(bool ally) {
        MorvaPipe::Publish(Ctl::CallArtilleryPayload{{}, ally});
        const std::string shown = banner->txtContent->text();
        for (int i = 0; i < 80 && banner->IsProcessing(); ++i) Frame(0.05f);
        EXPECT_FALSE(banner->IsProcessing());
        return shown;
    }

    Ctl::CallArtilleryEventView* banner = nullptr;
};

} // namespace

TEST_F(CallBannerLanguageTest, EachBannerShowsItsSidesTextInTheLanguageInForceAtTheCall) {
    EXPECT_EQ(Announce(true), "Allied artillery firing!");
    EXPECT_EQ(Announce(false), "Enemy artillery incoming!");
    EXPECT_EQ(Announce(true), "Allied artillery firing!");

    Select("fr"); // its texts end with a no-break space before the "!"
    EXPECT_EQ(Announce(false), "Tir d'artillerie ennemie en approche\u00A0!");
    EXPECT_EQ(Announce(true), "Appui d'artillerie en cours\u00A0!");
    Select("en");
    EXPECT_EQ(Announce(true), "Allied artillery firing!");
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}
