#pragma once
#include "src/ui/dialogs/CallbackStatus.h"
#include "src/ui/views/EView.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace MorvaGames::Core::UINavigator {

// Base of the game's alerts: a title, a content text and up to three buttons that answer with
// a CallbackStatus. The buttons are bound when the alert wakes, so they are live from the start.
// Every reference is optional.
class Alert : public EView {
public:
    // The title label; shows a non-empty title, else keeps its template text.
    Eng::Ref<Eng::Text> titleTxt;
    // The content label; shows a non-empty content, else keeps its template text.
    Eng::Ref<Eng::Text> contentTxt;
    // The buttons that answer Positive, Negative and Neutral.
    Eng::Ref<Eng::Button> positiveBtn;
    Eng::Ref<Eng::Button> negativeBtn;
    Eng::Ref<Eng::Button> neutralBtn;
    // The labels of those three buttons.
    Eng::Ref<Eng::Text> positiveTxt;
    Eng::Ref<Eng::Text> negativeTxt;
    Eng::Ref<Eng::Text> neutralTxt;

    // Answer the alert; the first answer of an Init wins, later clicks change nothing.
    virtual void PositiveClick();
    virtual void NegativeClick();
    virtual void NeutralClick();

    // Sets the non-empty texts and the buttons, shows the alert, waits one frame, waits for the
    // answer, hides the alert and completes with the answer.
    Eng::Task<CallbackStatus> Init(std::string title, std::string content, std::string buttonPositive,
                                   std::string buttonNegative, std::string buttonNeutral);

    // Hides each button whose label is empty and labels the others; when all three are empty,
    // shows the positive button with its template label.
    void InitButton(const std::string& txtPositive, const std::string& txtNegative, const std::string& txtNeutral);

protected:
    // Runs the view's wake step, then binds each button that is set to its answer.
    void Awake() override;
    // An alert destroyed before it was answered (with its scene) ends its flow as cancelled: no
    // callback runs, and the waiting routine does not outlive the run.
    void OnDestroy() override;

    // The pending answer; made anew by each Init.
    Eng::CompletionSource<CallbackStatus> _callbackStatus;
};

} // namespace MorvaGames::Core::UINavigator
