// Feature buttons: a screen pushed, a modal opened, or the coming-soon toast, by the button's kind.
#include "content/language/LanguageContent.h"
#include "src/game_data/report_views/ButtonFeature.h"
#include "src/ui/dialogs/ModalContainer.h"
#include "src/ui/overlays/MonoToast.h"
#include "src/ui/screens/ScreenContainer.h"
#include "tests/support/UiWidgetFixture.h"

#include "engine/assets/Assets.h"
#include "engine/l10n/Localization.h"

#include <string>

using namespace MorvaGames::Core::UINavigator;

namespace {

// Drives feature buttons through real taps and checks what each kind brings up. The set-up selects
// French, registers small templates for a screen, a modal and a toast, and creates the containers
// that receive them. The test then builds one button per case, taps it, and compares the container
// counts, the toast text and the marker with the table.
class ButtonFeatureTest : public UiTesting::UiWidgetTest {
protected:
    void SetUp() override {
        UiWidgetTest::SetUp();
        Eng::LocalizationSettings::Reset();
        Content::ConfigureLocales();
        // The index exists only once the locales are configured, so this comes last. French makes
        // the expected toast text differ from an untranslated key.
        Eng::LocalizationSettings::SelectLocaleAt(Eng::LocalizationSettings::IndexOfLocale("fr"));

        Eng::Assets::RegisterTemplateWith<Eng::RectTransform>("test_feature_screen", [](Eng::GameObject& root) {
            root.AddComponent<Eng::CanvasGroup>();
            root.AddComponent<Screen>();
        });
        Eng::Assets::RegisterTemplateWith<Eng::RectTransform>("test_feature_modal", [](Eng::GameObject& root) {
            root.AddComponent<Eng::CanvasGroup>();
            root.AddComponent<Modal>();
        });
        // No case passes this name: the toast code asks for it itself, so the two must agree.
        Eng::Assets::RegisterTemplateWith<Eng::RectTransform>("prefab_toast_default", [](Eng::GameObject& root) {
            root.AddComponent<Eng::CanvasGroup>();
            auto* toast = root.AddComponent<Toast>();
            // ToastText reads the message through this field, so the template has to fill it.
            toast->contentTxt = Eng::CreateUIObject("text", &root.transform())->AddComponent<Eng::Text>();
        });
        Panel("screens", {960, 540}, {1920, 1080})->AddComponent<ScreenContainer>();
        Panel("modals", {960, 540}, {1920, 1080})->AddComponent<ModalContainer>();
        toasts = Panel("toasts", {960, 900}, {800, 100});
        toasts->AddComponent<MonoToast>();
    }
    void TearDown() override { Eng::LocalizationSettings::Reset(); }

    // The object stays inactive while its fields are set. Activating it last lets the feature
    // start with its kind, key and marker in place, and the marker's state is settled when this
    // returns.
    ButtonFeature* MakeFeature(ButtonFeatureType type, std::string key) {
        Eng::GameObject* go = Panel("feature", {300, 300}, {120, 120});
        go->SetActive(false);
        go->AddComponent<Eng::Image>();
        auto* feature = go->AddComponent<ButtonFeature>();
        feature->btnFeature = go->AddComponent<Eng::Button>();
        feature->buttonFeatureType = type;
        feature->keyFeatureUI = std::move(key);
        feature->comingSoonObject = Panel("soon", {340, 340}, {30, 30}, &go->transform());
        go->SetActive(true);
        return feature;
    }
    std::string ToastText() const {
        Toast* t = MonoToast::CurrentToast();
        return t ? t->contentTxt->text() : "<none>";
    }

    Eng::GameObject* toasts = nullptr;
};

TEST_F(ButtonFeatureTest, EachKindOpensItsViewAndOnlyComingSoonShowsItsMarker) {
    struct Case {
        ButtonFeatureType type;
        const char* key;
        // How many views the tap adds, not totals.
        int screens, modals;
        bool toast, marker;
    };
    // The coming-soon case has a key that would open a screen, which shows that the key is
    // ignored. The value 9 is none of the three kinds: it falls back to the toast, but without the
    // marker.
    const Case cases[] = {{ButtonFeatureType::Screen, "test_feature_screen", 1, 0, false, false},
                          {ButtonFeatureType::Modal, "test_feature_modal", 0, 1, false, false},
                          {ButtonFeatureType::ComingSoon, "test_feature_screen", 0, 0, true, true},
                          {static_cast<ButtonFeatureType>(9), "test_feature_modal", 0, 0, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Views opened by earlier cases are not closed, so only the difference counts.
        const int screensBefore = ScreenContainer::Count();
        const size_t modalsBefore = ModalContainer::stackModal.size();
        ButtonFeature* feature = MakeFeature(c.type, c.key);
        // Checked before the tap, since the marker depends on the kind and not on a press.
        EXPECT_EQ(feature->comingSoonObject->activeSelf(), c.marker);
        Tap(Eng::Vec2{300, 300});
        Frames(5);
        EXPECT_EQ(ScreenContainer::Count() - screensBefore, c.screens);
        EXPECT_EQ(ModalContainer::stackModal.size() - modalsBefore, static_cast<size_t>(c.modals));
        if (c.toast) {
            EXPECT_EQ(ToastText(), "Bientôt disponible");
            // The toast must be gone before the next case, or its text could be taken for the new
            // one.
            Frames(200);  // 1.5 s and the hide
            EXPECT_EQ(MonoToast::CurrentToast(), nullptr);
        }
        // The next button is made at the same place, so this one is removed first, with a frame
        // for the removal to take effect.
        Eng::Destroy(&feature->gameObject());
        Frame();
    }
}

} // namespace
