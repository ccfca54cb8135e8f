#pragma once
#include "src/front_end/quiz/QuizAnswerItem.h"
#include "src/front_end/quiz/QuizsData.h"
#include "src/game_data/holders/CurrencyItemDataHolder.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace MorvaGames::Velk21::Quiz {

// The daily quiz: random questions from the bank, 10 coins for a right answer, and a daily
// allowance counted in the settings store: once more than maxQuestionsInDay answers have been
// given on the day of the last answer (UTC), the quiz hides and the exhausted label shows. The
// count starts again when the quiz starts on a later day.
class QuizComp : public Eng::Behaviour, public Eng::DI::IInjectable {
public:
    static constexpr const char* KeyQuestionsCountAsked = "KeyQuestionsCountAsked";
    static constexpr const char* KeyDateTimeLastQuestion = "KeyDateTimeLastQuestion";
    static constexpr int64_t kCoinsPerRightAnswer = 10;

    // The bank's JSON text.
    std::string textAssetDataQuiz;
    // The answer buttons, in display order.
    std::vector<Eng::Ref<QuizAnswerItem>> quizAnswerItems;
    Eng::Ref<Eng::AudioClip> acCorrectAnswer;
    Eng::Ref<Eng::AudioClip> acWrongAnswer;
    Eng::Ref<Eng::Button> btnNext;
    // Shows the question.
    Eng::Ref<Eng::Text> txtNote;
    // Shown when the day's allowance is used up; lies outside this object.
    Eng::Ref<Eng::GameObject> txtExhaustQuestionsToday;
    int32_t maxQuestionsInDay = 4;
    // Injected.
    CurrencyItemDataHolder* currencyItemDataHolder = nullptr;

    QuizsData _quizData;
    // The questions not asked yet while this quiz lives (empty and unread before ParseData).
    std::vector<QuizDataModel> _quizDataModels;
    QuizDataModel _currentQuiz;
    int32_t _randomIndex = -1;

    void Inject(Eng::DI::IObjectResolver& resolver) override;

    // Starts the count again when the last answer was given on another UTC day (or its stored
    // time cannot be read); hides the quiz when the allowance is used up.
    void CheckingQuestToday();
    // Reads the bank; questions that cannot be asked are left out and logged.
    void ParseData();
    // Shows a random question not asked yet, or hides the quiz when the allowance is used up or
    // every question has been asked.
    void OnNewQuestion();
    // Hides the next button and binds it to OnNewQuestion.
    void SetupEvent();
    // True when every question has been asked, or when more than maxQuestionsInDay answers have
    // been given today.
    bool IsExhauseQuestionToday() const;
    // The answer buttons' callback. The first answer locks every button at once; it counts and
    // stores the time, plays the right or wrong sound, pays 10 coins for a right answer, shows
    // the right answer, takes the question out of the list and only then offers Next. Further
    // answers to the same question are ignored.
    Eng::Task<void> OnCallBackAnswerQuestionAsync(bool isCorrect);

protected:
    void Start() override;

private:
    void HideQuiz();

    bool _isParsed = false;
    bool _isAnswering = false;
};

} // namespace MorvaGames::Velk21::Quiz
