#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

#include <functional>
#include <string>

namespace MorvaGames::Velk21::Quiz {

// One answer button of the quiz, with a mark that turns the right or the wrong colour.
class QuizAnswerItem : public Eng::Behaviour {
public:
    Eng::Color colorCorrectAnswer = Eng::Color::green();
    Eng::Color colorWrongAnswer = Eng::Color::red();
    Eng::Ref<Eng::Image> imgBGAnswerStatus;
    Eng::Ref<Eng::Text> txtAnswer;
    Eng::Ref<Eng::Button> btnAnswer;

    bool _isCorrrectAnswer = false;
    std::function<void(bool)> _callbackAnswer;

    // Shows an answer: the mark hidden, the text set, the button interactable.
    void Setup(std::string answerStr, bool isCorrrect, std::function<void(bool)> callbackAnswer);
    // The button's handler: marks this answer right or wrong and reports whether it is right.
    void OnClickAnswer();
    // Marks this answer when it is the right one; returns whether it is.
    bool ShowCorrect();
    // Makes the button non-interactable.
    void Disable();
    // Hides the mark, empties the text, clears the flag and makes the button non-interactable.
    void Clear();

protected:
    void Awake() override;

private:
    void Mark(Eng::Color color);
};

} // namespace MorvaGames::Velk21::Quiz
