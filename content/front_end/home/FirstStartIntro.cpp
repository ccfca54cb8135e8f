#include "content/front_end/home/FirstStartIntro.h"

#include "content/front_end/home/IntroContent.h"

#include "src/front_end/common/OnboardingScriptingUI.h"
#include "src/ui/screens/ScreenContainer.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"

namespace Content {

namespace {
bool ScreenOpen() { return MorvaGames::Core::UINavigator::ScreenContainer::Count() > 0; }
} // namespace

void FirstStartIntro::Start() {
    if (Eng::Prefs::GetInt(kIntroShownKey, 0) == 1) return;
    Eng::Prefs::SetInt(kIntroShownKey, 1);
    Eng::Prefs::Save();
    Play().Forget();
}

Eng::Task<void> FirstStartIntro::Play() {
    Eng::Ref<FirstStartIntro> self(this);
    // Over the home screen, once it is there.
    co_await Eng::Tasks::WaitUntil(&ScreenOpen);
    Eng::GameObject* tmpl = Eng::Assets::GetTemplate(kIntroTemplate);
    if (!self || !tmpl || !layer) co_return;
    Eng::GameObject* copy = Eng::Instantiate(*tmpl, layer.get());
    Eng::Ref<Velk21::Common::OnboardingScriptingUI> intro(copy->GetComponent<Velk21::Common::OnboardingScriptingUI>());
    if (!intro) co_return;
    intro->backgroundMenu = menuBackground;
    // The text moves into the menu's background only at the end of the intro: its place is set
    // after the intro's own start.
    co_await Eng::Tasks::NextFrame();
    if (!self || !intro) co_return;
    if (menuBackground) intro->parent = &menuBackground->transform();
    intro->ShowOnboardingAnimation();
}

} // namespace Content
