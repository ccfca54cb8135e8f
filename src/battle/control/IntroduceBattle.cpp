/*
 * Plays the opening sequence of a battle, one step calling the next. StartIntroduce resets the
 * view and looks up the stored flag; if it is missing, the tutorial panel waits for its close
 * button, otherwise OnCloseTutorial runs directly. Both paths meet there, where the intro is shown
 * and its fades begin. The skip button raises the stored callback.
 */
#include "src/battle/control/IntroduceBattle.h"

#include "engine/platform/Prefs.h"
#include "engine/tween/UITweens.h"

namespace Velk21::GameBattleController {

std::string IntroduceBattle::TutorialKey(IDMapBattle battle) {
    return "TUTORIAL_BATTLE_" + std::to_string(static_cast<int32_t>(battle));
}

void IntroduceBattle::StartIntroduce(std::function<void()> onComplete) {
    Clear();
    if (Eng::Button* skip = btnSkip.get())
        skip->onClick.AddListener(Eng::Event<>::Handler::Bind(this, &IntroduceBattle::OnCloseIntro));
    _onComplete = std::move(onComplete);
    const std::string key = TutorialKey(iDBattle);
    if (Eng::Prefs::HasKey(key)) {
        OnCloseTutorial();
        return;
    }
    if (Eng::CanvasGroup* tutorial = panelTutorial.get()) tutorial->gameObject().SetActive(true);
    if (Eng::Button* close = btnCloseTutorial.get())
        close->onClick.AddListener(Eng::Event<>::Handler::Bind(this, &IntroduceBattle::OnCloseTutorial));
    Eng::Prefs::SetInt(key, 1);
}

void IntroduceBattle::Clear() {
    // The panel must start at 0, because the fade in OnCloseTutorial runs to 1 and would show no
    // change from a panel already opaque.
    if (Eng::CanvasGroup* panel = panelIntroduce.get()) panel->SetAlpha(0.0f);
    Hide();
}

void IntroduceBattle::OnCloseTutorial() {
    if (Eng::Button* close = btnCloseTutorial.get())
        close->onClick.RemoveListener(Eng::Event<>::Handler::Bind(this, &IntroduceBattle::OnCloseTutorial));
    Show();
    Eng::CanvasGroup* panel = panelIntroduce.get();
    if (!panel) return;
    Eng::Ref<Eng::Text> text = txtTextIntroBattle;
    // The callback captures a copy of the reference rather than this component, and looks the text
    // up again because it may be gone once the panel's fade ends.
    Eng::Tween::DOFade(*panel, 1.0f, 1.0f).OnComplete([text] {
        if (Eng::Text* t = text.get()) Eng::Tween::DOFade(*t, 1.0f, 1.0f).SetDelay(1.0f);
    });
}

void IntroduceBattle::OnCloseIntro() {
    if (_onComplete) _onComplete();
    Hide();
}

void IntroduceBattle::Show() {
    if (Eng::GameObject* go = goIntroduce.get()) go->SetActive(true);
}

void IntroduceBattle::Hide() {
    if (Eng::GameObject* go = goIntroduce.get()) go->SetActive(false);
}

} // namespace Velk21::GameBattleController
