/*
 * Runs the home menu's intro as a chain: ShowOnboardingAnimation starts the fade, voice and text
 * sequence, the sequence's completion starts AfterText, and AfterText ends in
 * ShowTextInBackground. Start also calls ShowTextInBackground on its own, so the menu is set up
 * before an intro is asked for. The delayed steps reach the component through a Ref and stop once
 * it is gone.
 */
#include "src/front_end/common/OnboardingScriptingUI.h"

#include "src/core/sound/SoundManager.h"
#include "src/ui/screens/ScreenContainer.h"

#include "engine/core/Engine.h"
#include "engine/tween/UITweens.h"

namespace Velk21::Common {

namespace UI = MorvaGames::Core::UINavigator;

void OnboardingScriptingUI::Awake() {
    for (const auto& effect : background)
        if (effect) effect->gameObject().SetActive(true);
}

void OnboardingScriptingUI::Start() { ShowTextInBackground(); }

void OnboardingScriptingUI::ShowTextInBackground() {
    if (backgroundMenu) backgroundMenu->SetActive(true);
    if (textAnimSeq && parent) textAnimSeq->transform().SetParent(parent.get(), true);
    if (UI::ScreenContainer::Count() == 0) UI::ScreenContainer::Push(kHomeScreenKey).Forget();
}

void OnboardingScriptingUI::ShowOnboardingAnimation() {
    if (canvasGroup) canvasGroup->SetAlpha(0);
    SoundManager::PlayAudioVoice(voiceOnboarding.get());
    if (backgroundMenu) backgroundMenu->SetActive(false);
    if (canvasGroup) Eng::Tween::DOFade(*canvasGroup, 1, kFadeInSeconds).SetLink(this);
    // Without a sequence no completion will come, so the ending is started here; its 12 s pause
    // still applies.
    if (!textAnimSeq) {
        AfterText().Forget();
        return;
    }
    Eng::Ref<OnboardingScriptingUI> self(this);
    textAnimSeq->Play([self] {
        if (self) self->AfterText().Forget();
    });
}

Eng::Task<void> OnboardingScriptingUI::AfterText() {
    // Taken before the first pause, since the component may be destroyed during either one; it is
    // tested again after each.
    Eng::Ref<OnboardingScriptingUI> self(this);
    co_await Eng::Tasks::Delay(kAfterTextMs);
    if (!self) co_return;
    for (const auto& effect : background)
        if (effect) effect->PlayDissolve();
    if (backgroundMenu) backgroundMenu->SetActive(true);
    co_await Eng::Tasks::Delay(kAfterDissolveMs);
    if (!self) co_return;
    ShowTextInBackground();
    for (const auto& effect : background)
        if (effect) effect->gameObject().SetActive(false);
}

} // namespace Velk21::Common
