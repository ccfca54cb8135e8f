/*
 * Runs one answer button through a question: Setup arms it with text, correctness and a callback,
 * a click colours the mark and then reports the result, and Disable or Clear locks it. Each widget
 * reference is optional and is skipped when unset.
 */
#include "src/front_end/quiz/QuizAnswerItem.h"

#include "engine/core/GameObject.h"

namespace MorvaGames::Velk21::Quiz {

void QuizAnswerItem::Awake() {
    if (btnAnswer) btnAnswer->onClick.AddListener(Eng::Event<>::Handler::Bind(this, &QuizAnswerItem::OnClickAnswer));
}

void QuizAnswerItem::Setup(std::string answerStr, bool isCorrrect, std::function<void(bool)> callbackAnswer) {
    if (imgBGAnswerStatus) imgBGAnswerStatus->gameObject().SetActive(false);
    if (txtAnswer) txtAnswer->SetText(std::move(answerStr));
    _isCorrrectAnswer = isCorrrect;
    _callbackAnswer = std::move(callbackAnswer);
    if (btnAnswer) btnAnswer->SetInteractable(true);
}

void QuizAnswerItem::Mark(Eng::Color color) {
    if (!imgBGAnswerStatus) return;
    // Coloured before it is activated, so a hidden mark does not appear in an old colour.
    imgBGAnswerStatus->SetColor(color);
    imgBGAnswerStatus->gameObject().SetActive(true);
}

void QuizAnswerItem::OnClickAnswer() {
    // The mark comes before the callback, so the colour is set before any work the callback
    // starts.
    Mark(_isCorrrectAnswer ? colorCorrectAnswer : colorWrongAnswer);
    if (_callbackAnswer) _callbackAnswer(_isCorrrectAnswer);
}

bool QuizAnswerItem::ShowCorrect() {
    if (_isCorrrectAnswer) Mark(colorCorrectAnswer);
    return _isCorrrectAnswer;
}

void QuizAnswerItem::Disable() {
    if (btnAnswer) btnAnswer->SetInteractable(false);
}

void QuizAnswerItem::Clear() {
    if (imgBGAnswerStatus) imgBGAnswerStatus->gameObject().SetActive(false);
    if (txtAnswer) txtAnswer->SetText("");
    _isCorrrectAnswer = false;
    Disable();
}

} // namespace MorvaGames::Velk21::Quiz
