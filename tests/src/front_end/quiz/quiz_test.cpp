// The daily quiz: the day's allowance and its reset on a later UTC day, answers and their
// payment, a question answered once and never asked again in the same visit, and a bank read
// with its unaskable questions left out.
#include "tests/support/EconomyFixture.h"

#include "src/front_end/quiz/QuizComp.h"
#include "src/game_data/holders/CurrencyPayLoads.h"
#include "src/game_data/startup/CommonScope.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace EconomyTesting;
using MorvaGames::Velk21::Quiz::QuizAnswerItem;
using MorvaGames::Velk21::Quiz::QuizComp;
using MorvaGames::Velk21::Quiz::ReadQuizBank;

namespace {

// Mid-morning UTC leaves room on the same date for "earlier today", while 22:00 the evening before
// is only twelve hours back and yet another day.
const Eng::DateTime kNow = *Eng::DateTime::ParseIso8601("2026-06-01T10:00:00Z");
// The two colours differ, so a mark's colour alone tells a right answer from a wrong one.
constexpr Eng::Color kRight = Eng::Color::green();
constexpr Eng::Color kWrong = Eng::Color::red();

// A bank of `n` questions "Q0".."Qn-1", each with the answers "Q<i> a".."Q<i> d", the right one
// at i % 4.
std::string Bank(int n) {
    std::string json = R"({"questions":[)";
    // The comma goes before each entry except the first, which keeps the JSON valid, and a bank of
    // zero gives an empty list. For i = 5 the entry is "Q5" with answers "Q5 a" to "Q5 d" and the
    // result 5 % 4 = 1, "Q5 b".
    for (int i = 0; i < n; ++i) {
        const std::string q = "Q" + std::to_string(i);
        json += (i ? "," : "") + std::string(R"({"question":")") + q + R"(","answers":[")" + q + R"( a",")" + q +
                R"( b",")" + q + R"( c",")" + q + R"( d"],"result":)" + std::to_string(i % 4) + R"(,"note":""})";
    }
    return json + "]}";
}

class QuizTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        Eng::Prefs::Reload();
        clock = std::make_shared<Eng::ManualClock>(kNow);
        Eng::Clock::SetProvider(clock);
        // A fixed seed makes draws from Eng::Random repeat from run to run. The tests still read
        // the current question from the quiz and do not count on a certain one coming up.
        Eng::Random::InitState(7);
    }
    void TearDown() override {
        Eng::Clock::ResetProvider();
        EconomyTest::TearDown();
    }

    // The quiz screen's content as the template lays it out: the quiz with four answers, Next and
    // the question label, and the exhausted label beside the quiz; started.
    QuizComp* OpenQuiz(const std::string& bank, int maxQuestionsInDay = 3) {
        // Each call builds a new canvas and points `exhausted` at the new label. Shown and
        // HiddenForToday are therefore only meaningful for the quiz opened last.
        Eng::GameObject* canvas = Eng::CreateUIObject("Canvas");
        canvas->AddComponent<Eng::Canvas>();
        exhausted = Eng::CreateUIObject("Exhausted", &canvas->transform());
        exhausted->SetActive(false);
        Eng::GameObject* panel = Eng::CreateUIObject("Quiz", &canvas->transform());
        // Inactive until every reference is set, so the quiz does not start with a missing bank,
        // label or button.
        panel->SetActive(false);
        auto* scope = panel->AddComponent<CommonScope>();
        auto* quiz = panel->AddComponent<QuizComp>();
        scope->_injectableComponents = {Eng::Ref<Eng::Component>(quiz)};
        quiz->textAssetDataQuiz = bank;
        quiz->maxQuestionsInDay = maxQuestionsInDay;
        quiz->txtExhaustQuestionsToday = exhausted;
        quiz->txtNote = Eng::CreateUIObject("Question", &panel->transform())->AddComponent<Eng::Text>();
        for (int i = 0; i < 4; ++i) {
            Eng::GameObject* go = Eng::CreateUIObject("Answer" + std::to_string(i), &panel->transform());
            go->AddComponent<Eng::Image>();
            auto* item = go->AddComponent<QuizAnswerItem>();
            item->btnAnswer = go->AddComponent<Eng::Button>();
            item->colorCorrectAnswer = kRight;
            item->colorWrongAnswer = kWrong;
            Eng::GameObject* mark = Eng::CreateUIObject("Mark", &go->transform());
            item->imgBGAnswerStatus = mark->AddComponent<Eng::Image>();
            item->txtAnswer = Eng::CreateUIObject("Text", &go->transform())->AddComponent<Eng::Text>();
            quiz->quizAnswerItems.emplace_back(item);
        }
        Eng::GameObject* next = Eng::CreateUIObject("Next", &panel->transform());
        next->AddComponent<Eng::Image>();
        quiz->btnNext = next->AddComponent<Eng::Button>();
        // Activation wakes the scope and the quiz, and the frame after it lets the quiz start, so
        // callers get a quiz that has already checked the allowance.
        panel->SetActive(true);
        Frame();
        return quiz;
    }
    // Reads the stored count and not a field of the quiz, so it still works after the screen is
    // destroyed. A missing key reads as 0.
    static int Count() { return Eng::Prefs::GetInt(QuizComp::KeyQuestionsCountAsked, 0); }
    static QuizAnswerItem& Item(QuizComp& quiz, int i) { return *quiz.quizAnswerItems.at(static_cast<size_t>(i)); }
    static int RightIndex(const QuizComp& quiz) { return quiz._currentQuiz.result; }
    // The next answer, wrapping round from 3 to 0. With a right index from 0 to 3 it can never be
    // the right one.
    static int WrongIndex(const QuizComp& quiz) { return (quiz._currentQuiz.result + 1) % 4; }
    // True if even one answer can be pressed, so a false result means that all of them are locked.
    static bool AnyInteractable(const QuizComp& quiz) {
        return std::any_of(quiz.quizAnswerItems.begin(), quiz.quizAnswerItems.end(),
                           [](const auto& item) { return item->btnAnswer->interactable(); });
    }
    // Both the visibility and the colour count: a mark with the right colour that is still hidden
    // is not a mark the player sees.
    static bool Marked(QuizAnswerItem& item, Eng::Color colour) {
        return item.imgBGAnswerStatus->gameObject().activeSelf() && item.imgBGAnswerStatus->color() == colour;
    }
    // Looks through the questions still left to ask in this visit. The answered one drops out of
    // this list once its answer has been handled.
    static bool Asked(const QuizComp& quiz, const std::string& question) {
        return std::any_of(quiz._quizDataModels.begin(), quiz._quizDataModels.end(),
                           [&](const auto& q) { return q.question == question; });
    }
    // Not simply the opposite of HiddenForToday: if the quiz and the exhausted label were both
    // visible, or both hidden, the two would be false.
    bool Shown(const QuizComp& quiz) const { return quiz.gameObject().activeSelf() && !exhausted->activeSelf(); }
    bool HiddenForToday(const QuizComp& quiz) const { return !quiz.gameObject().activeSelf() && exhausted->activeSelf(); }

    std::shared_ptr<Eng::ManualClock> clock;
    Eng::GameObject* exhausted = nullptr;
};

TEST_F(QuizTest, TheAllowanceStartsAgainOnALaterUtcDayAndHidesTheQuizOnceUsedUp) {
    struct Case {
        const char* name;
        const char* lastAnswer;  // nullptr: never answered
        int count;
        bool shown;
        int countAfterStart;
    };
    // The quiz closes when the count is above the limit, not when it reaches it: with a limit of
    // 3, a count of 3 is shown and 4 is hidden. The count goes back to 0 only when a date is
    // stored and is not today's. The whole date is compared, so the same day a year ago resets it,
    // and text that cannot be read as today does so too.
    const std::vector<Case> cases = {
        {"first quiz ever", nullptr, 0, true, 0},
        {"no date leaves the count alone", nullptr, 9, false, 9},
        {"answered yesterday, over the limit", "2026-05-31T22:00:00.0000000Z", 9, true, 0},
        {"answered a year ago on the same date", "2025-06-01T09:00:00Z", 9, true, 0},
        {"earlier today, at the limit", "2026-06-01T01:00:00.0000000Z", 3, true, 3},
        {"earlier today, one over", "2026-06-01T01:00:00.0000000Z", 4, false, 4},
        {"written in another form, same day", "2026-06-01T09:30:00", 4, false, 4},
        {"an older text form counts as another day", "6/1/2026 9:30:00 AM", 9, true, 0},
        {"damaged", "\x01garbage", 9, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Wipes what the previous case stored, above all the date, which the cases with a null
        // `lastAnswer` need to be absent.
        Eng::Prefs::DeleteAll();
        Eng::Prefs::SetInt(QuizComp::KeyQuestionsCountAsked, c.count);
        if (c.lastAnswer) Eng::Prefs::SetString(QuizComp::KeyDateTimeLastQuestion, c.lastAnswer);
        QuizComp* quiz = OpenQuiz(Bank(8), 3);
        EXPECT_EQ(Shown(*quiz), c.shown);
        EXPECT_EQ(HiddenForToday(*quiz), !c.shown);
        // Checked after opening: a reset has to be written back to the preferences, not just
        // assumed for this visit.
        EXPECT_EQ(Count(), c.countAfterStart);
        if (c.shown) {
            EXPECT_EQ(quiz->txtNote->text(), quiz->_currentQuiz.question);
            EXPECT_FALSE(quiz->btnNext->gameObject().activeSelf());
        }
    }
}

TEST_F(QuizTest, ARightAnswerLocksTheQuestionPaysTenCoinsShowsTheMarksAndOnlyThenOffersNext) {
    // Subscribed before the quiz opens, so no payload of the visit is missed.
    Heard<CheckBurstCurrencyPayLoad> bursts;
    QuizComp* quiz = OpenQuiz(Bank(8));
    // A copy, because Next replaces the current question and the last check compares against the
    // old one.
    const std::string question = quiz->_currentQuiz.question;
    ASSERT_TRUE(Asked(*quiz, question));
    const int64_t before = Coins();

    Item(*quiz, RightIndex(*quiz)).btnAnswer->Press();
    // At once: every answer locked, the answer counted, Next not offered before the payment.
    EXPECT_FALSE(AnyInteractable(*quiz));
    // Nothing has been pumped since the press, so the count and the date are stored before the
    // payment is through. Closing the screen early cannot win back an attempt.
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Eng::DateTime::ParseIso8601(Eng::Prefs::GetString(QuizComp::KeyDateTimeLastQuestion)), kNow);
    EXPECT_FALSE(quiz->btnNext->gameObject().activeSelf());

    // Pumps only until Next appears and gives up after 20 rounds, so a payment that never finishes
    // fails the check below instead of hanging the test.
    for (int i = 0; i < 20 && !quiz->btnNext->gameObject().activeSelf(); ++i) Pump();
    EXPECT_TRUE(quiz->btnNext->gameObject().activeSelf());
    EXPECT_EQ(Coins(), before + 10);
    ASSERT_FALSE(bursts.payloads.empty());
    EXPECT_EQ(bursts.payloads.back().afterValue, before + 10) << "the counters fly the coins after the payment";
    // Exactly one answer carries the right colour, and it is the right one.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Marked(Item(*quiz, i), kRight), i == RightIndex(*quiz)) << i;
    EXPECT_FALSE(Asked(*quiz, question)) << "the answered question is not asked again";
    // Eight questions less the one just answered.
    EXPECT_EQ(quiz->_quizDataModels.size(), 7u);

    quiz->btnNext->Press();
    EXPECT_FALSE(quiz->btnNext->gameObject().activeSelf());
    EXPECT_TRUE(AnyInteractable(*quiz));
    // Holds whichever question is drawn, as the answered one has already left the list.
    EXPECT_NE(quiz->_currentQuiz.question, question);
}

TEST_F(QuizTest, AWrongAnswerPaysNothingButCountsAndShowsBothMarks) {
    QuizComp* quiz = OpenQuiz(Bank(8));
    const int64_t before = Coins();
    // Kept in a variable so that the press and the later check are about the same answer.
    const int wrong = WrongIndex(*quiz);
    Item(*quiz, wrong).btnAnswer->Press();
    Drain();
    EXPECT_EQ(Coins(), before);
    EXPECT_EQ(Count(), 1);
    // A wrong answer stores the date as well. Without it the count would have no day to belong to
    // and would never start again.
    EXPECT_TRUE(Eng::Prefs::HasKey(QuizComp::KeyDateTimeLastQuestion));
    EXPECT_TRUE(Marked(Item(*quiz, wrong), kWrong));
    EXPECT_TRUE(Marked(Item(*quiz, RightIndex(*quiz)), kRight));
    EXPECT_TRUE(quiz->btnNext->gameObject().activeSelf());
    EXPECT_FALSE(AnyInteractable(*quiz));
}

TEST_F(QuizTest, TapsDuringThePaymentPayOnceCountOnceAndTakeOutOnlyTheAnsweredQuestion) {
    QuizComp* quiz = OpenQuiz(Bank(8));
    const std::string question = quiz->_currentQuiz.question;
    const int64_t before = Coins();
    QuizAnswerItem& right = Item(*quiz, RightIndex(*quiz));
    // Five inputs follow without a pump between them, so the later four arrive while the first is
    // still being paid. Some go through the buttons and others straight to the handlers, so locked
    // buttons alone are not enough to pass.
    right.btnAnswer->Press();
    right.btnAnswer->Press();            // locked: no click
    right.OnClickAnswer();               // a tap that reached the answer anyway
    // Skips the answer item and enters the quiz's own handler a second time. Forget lets the task
    // run without awaiting it.
    quiz->OnCallBackAnswerQuestionAsync(true).Forget();
    quiz->btnNext->Press();              // not offered yet
    Drain();
    EXPECT_EQ(Coins(), before + 10);
    EXPECT_EQ(Count(), 1);
    // Seven and not six: a second pass through the handler must not take out another question.
    EXPECT_EQ(quiz->_quizDataModels.size(), 7u);
    EXPECT_FALSE(Asked(*quiz, question));
    EXPECT_EQ(quiz->_currentQuiz.question, question) << "the question on screen is the one answered";
}

TEST_F(QuizTest, AScreenClosedDuringThePaymentStillPaysAndTouchesNothingOfItsOwn) {
    QuizComp* quiz = OpenQuiz(Bank(8));
    const int64_t before = Coins();
    Item(*quiz, RightIndex(*quiz)).btnAnswer->Press();
    // Destroyed right after the press, before anything is pumped. From here on `quiz` must not be
    // used, so the checks look only at the coins, the stored count and the log.
    Eng::Destroy(&quiz->gameObject());
    Drain();
    EXPECT_EQ(Coins(), before + 10);
    EXPECT_EQ(Count(), 1);
    // The rest of the answer handling still runs after the screen is gone, and must not log an
    // error over the destroyed labels and buttons.
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

TEST_F(QuizTest, WithALimitOfZeroOneQuestionIsAnsweredADay) {
    // The same rule as in the allowance table: 0 is not above a limit of 0, so the first question
    // is shown. After one answer the count is 1, and Next hides the quiz.
    QuizComp* quiz = OpenQuiz(Bank(8), 0);
    ASSERT_TRUE(Shown(*quiz));
    Item(*quiz, WrongIndex(*quiz)).btnAnswer->Press();
    Drain();
    quiz->btnNext->Press();
    EXPECT_TRUE(HiddenForToday(*quiz));

    // The next day the quiz starts over.
    clock->AdvanceSeconds(24 * 3600);
    // Opened afresh because the stored date is compared when a quiz starts. The clock now stands
    // at 10:00 on the following day, so the count of 1 goes back to 0.
    QuizComp* tomorrow = OpenQuiz(Bank(8), 0);
    EXPECT_TRUE(Shown(*tomorrow));
    EXPECT_EQ(Count(), 0);
}

TEST_F(QuizTest, ABankWithNothingAskableOrAllAskedHidesTheQuiz) {
    // The only question has three answers for four buttons, so it is left out while the bank is
    // read and nothing remains to ask.
    QuizComp* empty = OpenQuiz(R"({"questions":[{"question":"Only three?","answers":["a","b","c"],"result":0}]})");
    EXPECT_TRUE(HiddenForToday(*empty));
    EXPECT_GE(log.Count(Eng::LogType::Error), 1);

    // The limit of 10 is far above the two questions, so it is the bank that runs out and not the
    // allowance.
    QuizComp* two = OpenQuiz(Bank(2), 10);
    for (int i = 0; i < 2; ++i) {
        // Checked at the top of each round, so it also proves that Next after the first answer
        // brings up the second question.
        ASSERT_TRUE(Shown(*two));
        Item(*two, RightIndex(*two)).btnAnswer->Press();
        Drain();
        two->btnNext->Press();
    }
    EXPECT_TRUE(HiddenForToday(*two));
    EXPECT_EQ(Count(), 2);
}

TEST_F(QuizTest, MoreAnswersThanButtonsShowTheFirstOnesAndTheRightOneCountsInTheBank) {
    // The result 2 lies within the first four answers. With "e" or "f" as the right one the
    // question would not be askable.
    QuizComp* quiz = OpenQuiz(
        R"({"questions":[{"question":"Six","answers":["a","b","c","d","e","f"],"result":2,"note":"n"}]})");
    ASSERT_TRUE(Shown(*quiz));
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) shown.push_back(Item(*quiz, i).txtAnswer->text());
    // The answers appear in the order of the bank, without shuffling, so an index in the bank is
    // also the index of a button.
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_TRUE(Item(*quiz, 2)._isCorrrectAnswer);
}

TEST(QuizBank, QuestionsThatCannotBeAskedWithFourButtonsAreLeftOutAndNamed) {
    struct Case {
        const char* name;
        const char* question;  // one entry of "questions"
        const char* problem;   // nullptr: kept
    };
    // A question needs at least four answers and a right one among the four that are shown. That
    // is why a result of 4 fails with five answers too: "e" exists but has no button. Unknown
    // members and a missing note do no harm.
    const std::vector<Case> cases = {
        {"good", R"({"question":"Q","answers":["a","b","c","d"],"result":3,"note":"n"})", nullptr},
        {"unknown members, no note", R"({"question":"Q","answers":["a","b","c","d"],"result":0,"extra":1})", nullptr},
        {"more answers", R"({"question":"Q","answers":["a","b","c","d","e"],"result":1})", nullptr},
        {"three answers", R"({"question":"Q","answers":["a","b","c"],"result":0})", "3 answers"},
        {"right answer past the last", R"({"question":"Q","answers":["a","b","c","d"],"result":4})", "right answer 4"},
        {"right answer not shown", R"({"question":"Q","answers":["a","b","c","d","e"],"result":4})", "right answer 4"},
        {"negative right answer", R"({"question":"Q","answers":["a","b","c","d"],"result":-1})", "right answer -1"},
        {"answers not a list", R"({"question":"Q","answers":"abcd","result":0})", "answers"},
        {"right answer as text", R"({"question":"Q","answers":["a","b","c","d"],"result":"0"})", "result"},
        {"no question", R"({"answers":["a","b","c","d"],"result":0})", "no question"},
        {"not an object", R"(["Q"])", "not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each entry is wrapped as the only question of a bank, so a problem has to name it
        // "question 0". The 4 is the number of answer buttons.
        const auto reading = ReadQuizBank(std::string(R"({"questions":[)") + c.question + "]}", 4);
        // A question is either kept without a problem or left out with exactly one, never both and
        // never silently dropped.
        EXPECT_EQ(reading.data.questions.size(), c.problem ? 0u : 1u);
        ASSERT_EQ(reading.problems.size(), c.problem ? 1u : 0u);
        if (c.problem) {
            EXPECT_NE(reading.problems[0].find("question 0"), std::string::npos) << reading.problems[0];
            EXPECT_NE(reading.problems[0].find(c.problem), std::string::npos) << reading.problems[0];
        }
    }
    // Here the bank as a whole cannot be used: no JSON, no object at the top, or no list under
    // "questions". Each gives a single problem and an empty bank.
    for (const char* broken : {"not json", "[1,2]", R"({"questions":3})", R"({"items":[]})"}) {
        SCOPED_TRACE(broken);
        const auto reading = ReadQuizBank(broken, 4);
        EXPECT_TRUE(reading.data.questions.empty());
        EXPECT_EQ(reading.problems.size(), 1u);
    }
    // The good questions of a mixed bank keep their order.
    const auto mixed = ReadQuizBank(
        R"({"questions":[{"question":"A","answers":["1","2","3","4"],"result":0},{"question":"B","answers":[],"result":0},)"
        R"({"question":"C","answers":["1","2","3","4"],"result":1}]})",
        4);
    // B is left out for having no answers. The problem names it by its place in the bank, 1,
    // although C takes that index in the result.
    ASSERT_EQ(mixed.data.questions.size(), 2u);
    EXPECT_EQ(mixed.data.questions[0].question, "A");
    EXPECT_EQ(mixed.data.questions[1].question, "C");
    EXPECT_NE(mixed.problems.at(0).find("question 1"), std::string::npos);
}

} // namespace
