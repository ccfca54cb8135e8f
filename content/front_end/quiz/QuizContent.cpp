/*
 * Builds the quiz screen template in code: background, title, back button, the quiz panel with its
 * question and answers, and the card for a used-up day. QuizComp sits on the panel and receives
 * pointers to the labels, answer items, Next button and sounds created here. QuizBankText is added
 * beside it and pointed at it, so that its Awake can hand over the question text. Elements are
 * created from back to front, because later siblings are drawn over earlier ones.
 */
#include "content/front_end/quiz/QuizContent.h"

#include "content/front_end/FrontLook.h"
#include "content/front_end/quiz/QuizBankText.h"
#include "content/ui/UiTransitions.h"
#include "content/ui/CurrencyContent.h"

#include "src/front_end/common/RotateObjectWithGyro.h"
#include "src/front_end/quiz/QuizComp.h"
#include "src/front_end/quiz/QuizScreen.h"
#include "src/game_data/startup/CommonScope.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Content {

namespace {
using namespace UiLook;
using MorvaGames::Velk21::Quiz::QuizAnswerItem;
using MorvaGames::Velk21::Quiz::QuizComp;
using MorvaGames::Velk21::Quiz::QuizScreen;

constexpr Eng::Vec2 kAnswerSize{660, 128};
constexpr Eng::Color kRight = Eng::Color::Hex(0x5E9E3A);

// Two rising notes for a right answer, a low falling buzz for a wrong one.
Eng::AudioClip* AnswerClip(bool right) {
    using namespace Eng::AudioSynth;
    // Both clips are function statics, so the first call synthesises the two of them whichever is
    // asked for, and later calls return the same pointers.
    static Eng::AudioClip* correct = [] {
        auto a = Tone(659.3f, 0.1f, 0.35f, Wave::Triangle);
        Envelope(a, 0.003f, 0.04f, 0.6f, 0.04f);
        // The second note has about one and a half times the frequency of the first, 987.8 against
        // 659.3, which makes the pair rise.
        auto b = Tone(987.8f, 0.24f, 0.35f, Wave::Triangle);
        Envelope(b, 0.003f, 0.08f, 0.5f, 0.14f);
        return Eng::AudioClip::Create("quiz_correct", Concat(a, b));
    }();
    static Eng::AudioClip* wrong = [] {
        auto s = Sweep(220, 150, 0.32f, 0.3f, Wave::Square);
        Envelope(s, 0.005f, 0.08f, 0.5f, 0.16f);
        return Eng::AudioClip::Create("quiz_wrong", s);
    }();
    return right ? correct : wrong;
}

// Makes the element fill its parent: the anchors go to opposite corners, and a zero size delta
// then means no difference from the parent's size.
Eng::RectTransform* Stretch(Eng::GameObject& go) {
    auto* rect = go.transformAs<Eng::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    return rect;
}

// An answer button: its face, the right-or-wrong mark over it, then the answer's text on top.
QuizAnswerItem* AnswerItem(Eng::Transform& parent, int index, Eng::Vec2 at) {
    // The index counts from 0 and is used twice: index 0 gives the name "Answer1" and the letter
    // A, index 3 gives "Answer4" and D.
    Eng::GameObject* go = Element("Answer" + std::to_string(index + 1), parent, kAnswerSize, at);
    auto* face = go->AddComponent<Eng::Image>();
    face->SetSprite(Panel(kAnswerSize, 20));
    face->SetColor(kButton);
    auto* button = go->AddComponent<Eng::Button>();
    FrontLook::AddClickSounds(*go);
    auto* item = go->AddComponent<QuizAnswerItem>();
    item->btnAnswer = button;
    item->colorCorrectAnswer = kRight;
    item->colorWrongAnswer = kDanger;

    // The mark covers the whole face, so it must be created before the letter and the answer text
    // to stay beneath them. It ignores raycasts so that clicks still reach the button, and it
    // starts inactive so that a new answer shows no verdict.
    Eng::GameObject* mark = Element("Status", go->transform(), kAnswerSize);
    auto* markImage = mark->AddComponent<Eng::Image>();
    markImage->SetSprite(Panel(kAnswerSize, 20));
    markImage->SetRaycastTarget(false);
    mark->SetActive(false);
    item->imgBGAnswerStatus = markImage;

    // The disc is centred at -330 + 52 = -278 and spans -310 to -246.
    Eng::GameObject* letter = Element("Letter", go->transform(), {64, 64}, {-kAnswerSize.x / 2 + 52, 0});
    auto* disc = letter->AddComponent<Eng::Image>();
    disc->SetSprite(Disc());
    disc->SetColor(kPanel);
    disc->SetRaycastTarget(false);
    Label("Text", letter->transform(), {64, 64}, {0, 0}, std::string(1, static_cast<char>('A' + index)), 30, kAccent, true);

    // The text box is 660 - 136 = 524 wide and centred at 40, so it runs from -222 to 302. That
    // leaves 24 units after the letter disc and 28 before the right edge.
    Eng::Text* answer = Label("Answer", go->transform(), {kAnswerSize.x - 136, kAnswerSize.y - 16}, {40, 0}, "", 28, kText);
    answer->SetAlignment(Eng::TextAnchor::MiddleLeft);
    answer->SetWrap(true);
    item->txtAnswer = answer;
    return item;
}

// "prefab_quiz_screen": the title and back button; the question, four answers and Next in the
// quiz panel; the coin hint; the label that replaces the panel once today's questions are used.
void BuildQuizScreen(Eng::GameObject& root) {
    Stretch(root);
    root.AddComponent<Eng::CanvasGroup>();
    root.AddComponent<Eng::Image>()->SetColor(kBackground);
    auto* screen = root.AddComponent<QuizScreen>();
    // The two exits go opposite ways, left for a push and right for a pop, so moving forward and
    // going back look different.
    screen->animationTransition.PushExitAnimation = UiTransitions::SlideOutToLeft();
    screen->animationTransition.PopExitAnimation = UiTransitions::SlideOutToRight();
    auto* scope = root.AddComponent<CommonScope>();
    Eng::Transform& t = root.transform();

    // A faint star that leans with the device.
    Eng::GameObject* emblem = Element("Emblem", t, {760, 760}, {0, -20});
    auto* star = emblem->AddComponent<Eng::Image>();
    star->SetSprite(Star());
    star->SetColor(kAccent.WithAlpha(0.05f));
    star->SetRaycastTarget(false);
    emblem->AddComponent<RotateObjectWithGyro>();

    FrontLook::Title(t, {0, 452}, {900, 80}, "quiz_str");
    screen->btnsBack = {FrontLook::Button(t, "Back", {-800, 452}, {200, 80}, "back_str", kButton, kText)};

    Eng::GameObject* exhausted = Element("ExhaustQuestionsToday", t, {1200, 360}, {0, 0});
    auto* card = exhausted->AddComponent<Eng::Image>();
    card->SetSprite(Panel({1200, 360}, 24));
    card->SetColor(kPanel);
    Eng::Text* done = FrontLook::LocalisedText(exhausted->transform(), "Text", {0, 0}, {1080, 280}, "quiz_exhausted_str",
                                              40, kText);
    done->SetWrap(true);
    // Starts hidden; QuizComp gets the whole card through txtExhaustQuestionsToday, so switching
    // that object shows or hides background and text together.
    exhausted->SetActive(false);

    Eng::GameObject* panel = Element("Quiz", t, {1440, 800}, {0, -40});
    auto* quiz = panel->AddComponent<QuizComp>();
    scope->_injectableComponents = {Eng::Ref<Eng::Component>(quiz)};
    quiz->txtExhaustQuestionsToday = exhausted;
    quiz->maxQuestionsInDay = kQuizMaxQuestionsInDay;
    quiz->acCorrectAnswer = AnswerClip(true);
    quiz->acWrongAnswer = AnswerClip(false);
    // The reference must be set before QuizBankText wakes, since its Awake does nothing when quiz
    // is null.
    panel->AddComponent<QuizBankText>()->quiz = quiz;

    Eng::GameObject* question = Element("Question", panel->transform(), {1360, 240}, {0, 256});
    auto* questionBack = question->AddComponent<Eng::Image>();
    questionBack->SetSprite(Panel({1360, 240}, 24));
    questionBack->SetColor(kPanel);
    quiz->txtNote = Label("Text", question->transform(), {1280, 208}, {0, 0}, "", 38, kText, true);
    quiz->txtNote->SetWrap(true);

    // Half an answer plus 16 is 346, so the columns span -676 to -16 and 16 to 676 with a gap of
    // 32. The rows are 152 apart and 128 high, which leaves 24 between them.
    const float dx = kAnswerSize.x / 2 + 16;
    const Eng::Vec2 places[4] = {{-dx, 40}, {dx, 40}, {-dx, -112}, {dx, -112}};
    // Items are appended in index order, so an item's position in quizAnswerItems matches its
    // letter: 0 is A and 3 is D.
    for (int i = 0; i < 4; ++i) quiz->quizAnswerItems.emplace_back(AnswerItem(panel->transform(), i, places[i]));

    quiz->btnNext = FrontLook::Button(panel->transform(), "Next", {0, -256}, {320, 88}, "next_str", kAccent, kTextDark);
    FrontLook::LocalisedText(panel->transform(), "Hint", {0, -356}, {1200, 48}, "quiz_reward_hint_str", 26, kTextDim);
    AddCurrencyCounters(t, kCountersTopRight);
}
} // namespace

void RegisterQuizContent() { Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kQuizScreenKey, &BuildQuizScreen); }

} // namespace Content
