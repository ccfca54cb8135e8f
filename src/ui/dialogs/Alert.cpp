/*
 * Turns button clicks into one awaited CallbackStatus. Waking ties the three buttons to click
 * methods that try to complete the current completion source. Init replaces that source, fills the
 * texts, shows the view, suspends until a click completes the source, and hides the view before
 * handing the answer back. Destruction cancels the source, so a waiting Init ends with an
 * exception instead of hanging.
 */
#include "src/ui/dialogs/Alert.h"

#include "engine/core/GameObject.h"
#include "engine/tasks/Scheduler.h"

namespace MorvaGames::Core::UINavigator {

namespace {
void Bind(const Eng::Ref<Eng::Button>& button, Alert& alert, void (Alert::*answer)()) {
    if (Eng::Button* b = button.get()) b->onClick.AddListener(Eng::Delegate<void()>::Bind(&alert, answer));
}

void SetLabel(const Eng::Ref<Eng::Text>& label, const std::string& text) {
    if (text.empty()) return;
    if (Eng::Text* t = label.get()) t->SetText(text);
}

void SetButton(const Eng::Ref<Eng::Button>& button, const Eng::Ref<Eng::Text>& label, const std::string& text) {
    if (text.empty()) {
        if (Eng::Button* b = button.get()) b->gameObject().SetActive(false);
    } else if (Eng::Text* t = label.get()) {
        t->SetText(text);
    }
}
} // namespace

void Alert::Awake() {
    EView::Awake();
    Bind(positiveBtn, *this, &Alert::PositiveClick);
    Bind(negativeBtn, *this, &Alert::NegativeClick);
    Bind(neutralBtn, *this, &Alert::NeutralClick);
}

void Alert::OnDestroy() {
    EView::OnDestroy();
    _callbackStatus.TrySetCanceled();
}

void Alert::PositiveClick() { _callbackStatus.TrySetResult(CallbackStatus::Positive); }
void Alert::NegativeClick() { _callbackStatus.TrySetResult(CallbackStatus::Negative); }
void Alert::NeutralClick() { _callbackStatus.TrySetResult(CallbackStatus::Neutral); }

void Alert::InitButton(const std::string& txtPositive, const std::string& txtNegative, const std::string& txtNeutral) {
    SetButton(positiveBtn, positiveTxt, txtPositive);
    SetButton(negativeBtn, negativeTxt, txtNegative);
    SetButton(neutralBtn, neutralTxt, txtNeutral);
    // With three empty texts the calls above have hidden every button, which would leave nothing
    // to answer with, so the positive one is switched back on.
    if (txtPositive.empty() && txtNegative.empty() && txtNeutral.empty())
        if (Eng::Button* b = positiveBtn.get()) b->gameObject().SetActive(true);
}

Eng::Task<CallbackStatus> Alert::Init(std::string title, std::string content, std::string buttonPositive,
                                      std::string buttonNegative, std::string buttonNeutral) {
    // The new source is in place before the view shows, so a click during the show transition or
    // the extra frame is kept and the await on answerTask then finds it already completed.
    _callbackStatus = Eng::CompletionSource<CallbackStatus>();
    Eng::Task<CallbackStatus> answerTask = _callbackStatus.GetTask();
    SetLabel(titleTxt, title);
    SetLabel(contentTxt, content);
    InitButton(buttonPositive, buttonNegative, buttonNeutral);
    co_await OnShow();
    co_await Eng::Tasks::NextFrame();
    const CallbackStatus answer = co_await answerTask;
    co_await OnHide();
    co_return answer;
}

} // namespace MorvaGames::Core::UINavigator
