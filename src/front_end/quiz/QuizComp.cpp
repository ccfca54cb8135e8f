/*
 * Runs a quiz session as a loop: draw a question at random, hand its answers to the buttons,
 * process one answer, then wait for the next button. The day's count and the time of the last
 * answer live in the settings store, while the questions left live in a list that shrinks with
 * each answer processed to the end. _randomIndex and _isAnswering together decide whether an
 * answer is accepted. Processing an answer may suspend during the payment, so the component is
 * tested again before its members are touched.
 */
#include "src/front_end/quiz/QuizComp.h"

#include "src/core/sound/SoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Random.h"

namespace MorvaGames::Velk21::Quiz {

void QuizComp::Inject(Eng::DI::IObjectResolver& resolver) {
    currencyItemDataHolder = resolver.TryResolve<CurrencyItemDataHolder>();
}

void QuizComp::Start() {
    // The order matters: the count may be reset here before OnNewQuestion reads it, and ParseData
    // must fill the list before a question is drawn from it.
    CheckingQuestToday();
    ParseData();
    OnNewQuestion();
    SetupEvent();
}

void QuizComp::HideQuiz() {
    if (txtExhaustQuestionsToday) txtExhaustQuestionsToday->SetActive(true);
    gameObject().SetActive(false);
}

void QuizComp::CheckingQuestToday() {
    const std::string stored = Eng::Prefs::GetString(KeyDateTimeLastQuestion, "");
    if (stored.empty()) return;
    const Eng::DateTime today = Eng::Clock::UtcNow();
    // Written as ISO 8601 UTC; text that does not read back (an older or damaged value) counts
    // as another day, and the next answer writes it anew.
    const std::optional<Eng::DateTime> last = Eng::DateTime::ParseIso8601(stored);
    if (!last || last->Day() != today.Day() || last->Month() != today.Month() || last->Year() != today.Year())
        Eng::Prefs::SetInt(KeyQuestionsCountAsked, 0);
    // The bank is not parsed yet on the first run, so only the count decides here.
    if (IsExhauseQuestionToday()) HideQuiz();
}

void QuizComp::ParseData() {
    QuizBankReading reading = ReadQuizBank(textAssetDataQuiz, quizAnswerItems.size());
    for (const auto& problem : reading.problems) Eng::Log::Warning("[QuizComp] " + problem);
    _quizData = std::move(reading.data);
    // Answered questions are erased from this working copy; _quizData keeps the full bank.
    _quizDataModels = _quizData.questions;
    _isParsed = true;
    if (_quizDataModels.empty()) Eng::Log::Error("[QuizComp] the quiz bank holds no question that can be asked");
}

bool QuizComp::IsExhauseQuestionToday() const {
    // Without the _isParsed test, the list that is still empty before ParseData would pass for a
    // finished quiz and hide it at start.
    if (_isParsed && _quizDataModels.empty()) return true;
    // With the default of 4, a stored count of 4 still allows a question and 5 ends the day.
    return Eng::Prefs::GetInt(KeyQuestionsCountAsked, 0) > maxQuestionsInDay;
}

void QuizComp::OnNewQuestion() {
    if (IsExhauseQuestionToday()) {
        HideQuiz();
        return;
    }
    if (btnNext) btnNext->gameObject().SetActive(false);
    _randomIndex = Eng::Random::Range(0, static_cast<int>(_quizDataModels.size()));
    _currentQuiz = _quizDataModels[static_cast<size_t>(_randomIndex)];
    // Reopens the answer guard, which stays closed from the first answer until this point.
    _isAnswering = false;
    if (txtNote) txtNote->SetText(_currentQuiz.question);
    Eng::Ref<QuizComp> self(this);
    for (size_t i = 0; i < quizAnswerItems.size(); ++i) {
        QuizAnswerItem* item = quizAnswerItems[i].get();
        if (!item) continue;
        // Every question kept has an answer for each button.
        item->Setup(_currentQuiz.answers[i], static_cast<int32_t>(i) == _currentQuiz.result, [self](bool isCorrect) {
            if (self) self->OnCallBackAnswerQuestionAsync(isCorrect).Forget();
        });
    }
}

void QuizComp::SetupEvent() {
    if (!btnNext) return;
    btnNext->gameObject().SetActive(false);
    btnNext->onClick.AddListener(Eng::Event<>::Handler::Bind(this, &QuizComp::OnNewQuestion));
}

Eng::Task<void> QuizComp::OnCallBackAnswerQuestionAsync(bool isCorrect) {
    // An index of -1 means no question is open, either before the first draw or after the last
    // answer was processed.
    if (_isAnswering || _randomIndex < 0) co_return;
    _isAnswering = true;
    // Lock the question before anything is paid: a second tap can neither pay nor count again.
    for (auto& item : quizAnswerItems)
        if (item) item->Disable();
    const int32_t answeredIndex = _randomIndex;

    // Counted and dated before the payment is awaited, so closing the screen meanwhile does not
    // give the question back.
    Eng::Prefs::SetInt(KeyQuestionsCountAsked, Eng::Prefs::GetInt(KeyQuestionsCountAsked, 0) + 1);
    Eng::Prefs::SetString(KeyDateTimeLastQuestion, Eng::Clock::UtcNow().ToIso8601());
    SoundManager::PlayAudioSFX(isCorrect ? acCorrectAnswer.get() : acWrongAnswer.get());

    // Copied to a local because it is used after the await and before the check that this
    // component still exists.
    CurrencyItemDataHolder* holder = currencyItemDataHolder;
    Eng::Ref<QuizComp> self(this);
    if (isCorrect) {
        if (holder)
            co_await holder->ChangeQuantityItemPlayerDataAsync(IDCategoryInventoryItem::Currency,
                                                               EnumToInt(IDCurrencyItem::VelkCoin), kCoinsPerRightAnswer);
        else
            Eng::Log::Error("[QuizComp] no currency holder: the right answer's coins are not paid");
    }
    if (holder) holder->CheckBurstCurrency();
    if (!self) co_return;  // the screen closed during the payment

    for (auto& item : quizAnswerItems) {
        if (!item) continue;
        item->Disable();
        // Only the right answer's button reacts, so after a wrong tap the player sees both the
        // wrong and the right mark.
        item->ShowCorrect();
    }
    if (answeredIndex < static_cast<int32_t>(_quizDataModels.size()))
        _quizDataModels.erase(_quizDataModels.begin() + answeredIndex);
    // The erase shifted the later questions down, so the old index would now name another
    // question.
    _randomIndex = -1;
    if (btnNext) btnNext->gameObject().SetActive(true);
}

} // namespace MorvaGames::Velk21::Quiz
