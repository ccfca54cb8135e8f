// The buy-packs dialog: its counter's bounds and texts, the confirm and close answers, the push
// clock, and the clean-up of a flow that fails.
#include "src/ui/dialogs/PurchaseModalContainer.h"
#include "tests/support/UiWidgetFixture.h"

#include "engine/assets/Assets.h"

#include <string>
#include <vector>

using namespace MorvaGames::Core::UINavigator;

namespace {

constexpr const char* kDialog = "test_purchase_modal";
// A template without a PurchaseModal component, used to make a flow fail after its copy has been
// created.
constexpr const char* kNoDialog = "test_purchase_not_a_dialog";

// Where the dialog's controls are on screen once it is shown (it opens at the canvas centre).
const Eng::Vec2 kPlus{1060, 540}, kMinus{860, 540}, kConfirm{960, 390}, kClose{1210, 690};

// One call of the confirm callback. The number counts packs, not the items inside them.
struct Answer {
    int32_t packs;
    std::string id;
};

class PurchaseModalTest : public UiTesting::UiWidgetTest {
protected:
    void SetUp() override {
        UiWidgetTest::SetUp();
        // The builder reads minValue when it runs, so a test that needs another minimum has to set
        // it before calling Open.
        Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kDialog, [this](Eng::GameObject& root) { BuildDialog(root); });
        Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kNoDialog, [](Eng::GameObject& root) {
            root.AddComponent<Eng::CanvasGroup>();
        });
        Eng::GameObject* shade = Eng::Assets::CreateTemplateWith<Eng::RectTransform>("shade");
        shade->AddComponent<Eng::CanvasGroup>()->SetAlpha(0);
        shade->AddComponent<Eng::Image>();

        Eng::GameObject* go = Panel("purchase container", {960, 540}, {1920, 1080});
        // The container is switched off while it is put together, so that the overlay is already
        // assigned when the component wakes.
        go->SetActive(false);
        go->AddComponent<PurchaseModalContainer>()->modalBlockOverlayOverride = shade;
        go->SetActive(true);
        container = go;
    }

    // Open dialogs are closed and their flows end, so that no routine is left waiting.
    void TearDown() override {
        // Lets a dialog that is still opening or closing settle before it is told to close. The 30
        // frames afterwards, about half a second, leave ample time for the 0.15 s fade and the
        // release.
        Frames(20);
        for (PurchaseModal* m : Dialogs()) m->Close();
        Frames(30);
    }

    void BuildDialog(Eng::GameObject& root) {
        root.transformAs<Eng::RectTransform>()->SetSizeDelta({600, 400});
        root.AddComponent<Eng::CanvasGroup>();
        auto* modal = root.AddComponent<PurchaseModal>();
        // Positions are offsets from the middle of the dialog, which opens at the canvas centre
        // (960, 540). The plus button at (100, 0) is therefore tapped at (1060, 540), and the
        // close button at (250, 150) at (1210, 690). Moving a control here means changing its tap
        // position too.
        auto child = [&root](const char* name, Eng::Vec2 at, Eng::Vec2 size) {
            Eng::GameObject* go = Eng::CreateUIObject(name, &root.transform());
            go->transformAs<Eng::RectTransform>()->SetSizeDelta(size);
            go->transformAs<Eng::RectTransform>()->SetAnchoredPosition(at);
            return go;
        };
        auto button = [&](const char* name, Eng::Vec2 at) {
            Eng::GameObject* go = child(name, at, {80, 80});
            go->AddComponent<Eng::Image>();
            return go->AddComponent<Eng::Button>();
        };
        modal->titleTxt = child("title", {0, 170}, {400, 40})->AddComponent<Eng::Text>();
        modal->txtAmountItem = child("amount", {0, 100}, {200, 40})->AddComponent<Eng::Text>();
        modal->txtCost = child("cost", {0, -90}, {200, 40})->AddComponent<Eng::Text>();
        Eng::GameObject* stepperGo = child("stepper", {0, 0}, {300, 80});
        auto* stepper = stepperGo->AddComponent<NumberStepper>();
        stepper->minValue = minValue;
        stepper->addButton = button("plus", {100, 0});
        stepper->minusButton = button("minus", {-100, 0});
        stepper->numberText = child("count", {0, 0}, {60, 40})->AddComponent<Eng::Text>();
        // The buttons are created under the root and then moved below the stepper, so that hiding
        // the stepper hides them as well. Passing true keeps them where they are on screen.
        stepper->addButton->transform().SetParent(&stepperGo->transform(), true);
        stepper->minusButton->transform().SetParent(&stepperGo->transform(), true);
        modal->buyCountPack = stepper;
        modal->confirmBtn = button("confirm", {0, -150});
        modal->confirmTxt = child("confirm label", {0, -150}, {80, 30})->AddComponent<Eng::Text>();
        modal->confirmTxt->SetText("Buy");
        // The label lies on top of the confirm button and would otherwise catch the tap meant for
        // it.
        modal->confirmTxt->SetRaycastTarget(false);
        Eng::Button* close = button("close", {250, 150});
        close->onClick.AddListener(Eng::Event<>::Handler::Bind(modal, &PurchaseModal::Close));
    }

    void Open(int32_t pack, int32_t cost, int32_t maxPack, std::string nameUnit = "", std::string key = kDialog) {
        PurchaseModalContainer::Show(key, "70", "", nullptr, pack, cost, nameUnit, "105 mm shell", nullptr,
                                     [this](int32_t packs, std::string id) { answers.push_back({packs, id}); },
                                     "", maxPack);
    }

    // Looks only at direct children that carry a PurchaseModal, so a stray copy of another
    // template is not counted here.
    std::vector<PurchaseModal*> Dialogs() const {
        std::vector<PurchaseModal*> out;
        for (auto* child : container->transform().children())
            if (auto* m = child->gameObject().GetComponent<PurchaseModal>()) out.push_back(m);
        return out;
    }
    // Gives null for no dialog and also for more than one, so a test that expects a dialog also
    // checks that it is the only one.
    PurchaseModal* Dialog() const {
        auto all = Dialogs();
        return all.size() == 1 ? all.front() : nullptr;
    }
    Eng::CanvasGroup* Shade() const { return PurchaseModalContainer::modalBlockOverlay(); }
    // Frames until the open dialog has been shown (its controls live).
    void UntilShown() { Frames(4); }

    int minValue = 1;
    Eng::GameObject* container = nullptr;
    std::vector<Answer> answers;
};

TEST_F(PurchaseModalTest, TextsFollowTheCounterAndAConfirmReportsItsPacks) {
    Open(5, 40, 100);
    UntilShown();
    PurchaseModal* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->txtAmountItem->text(), "x5");
    EXPECT_EQ(dialog->txtCost->text(), "40 ");
    EXPECT_EQ(dialog->descriptionTxt.get(), nullptr);
    EXPECT_EQ(dialog->confirmTxt->text(), "Buy") << "an empty confirm label keeps the template's";

    // Two taps take the counter from 1 to 3, which shows 3 * 5 = 15 items at 3 * 40 = 120. The
    // minus tap brings it to 2, and the confirm reports those 2 packs rather than the 10 items.
    Tap(kPlus);
    Tap(kPlus);
    EXPECT_EQ(dialog->txtAmountItem->text(), "x15");
    EXPECT_EQ(dialog->txtCost->text(), "120 ");
    Tap(kMinus);
    EXPECT_EQ(dialog->txtAmountItem->text(), "x10");

    Tap(kConfirm);
    Tap(kConfirm);  // a second press changes nothing
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].packs, 2);
    EXPECT_EQ(answers[0].id, "70");
}

TEST_F(PurchaseModalTest, ClosingAnswersNothingAndTheShadeFadesOutBeforeTheDialogIsReleased) {
    Open(5, 40, 100);
    // Ten frames are about 0.167 s, just longer than the shade's fade, so it is fully opaque by
    // now.
    Frames(10);
    ASSERT_TRUE(Shade()->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Shade()->alpha(), 1.0f);
    // A Ref turns false once its object is destroyed, so it can still be tested after the release,
    // when a plain pointer would dangle.
    Eng::Ref<PurchaseModal> dialog = Dialog();
    Tap(kClose);
    EXPECT_TRUE(answers.empty());
    // The dialog has no hide transition: the shade's 0.15 s fade comes next, then the release.
    Frames(5);  // about 0.083 s into the fade
    EXPECT_TRUE(dialog) << "released only after the shade has faded";
    EXPECT_GT(Shade()->alpha(), 0.0f);
    // Together with the five frames before, this makes about 0.183 s, which is past the end of the
    // fade.
    Frames(6);
    EXPECT_FALSE(dialog);
    EXPECT_FALSE(Shade()->gameObject().activeSelf());
    EXPECT_TRUE(answers.empty());
}

TEST_F(PurchaseModalTest, ARequestSoonAfterAnAcceptedOneIsDroppedUntilThatDialogHasClosed) {
    Open(1, 10, 100);
    Frames(6);  // 0.1 s
    // Dropped and not queued: a queued request would show up as a second dialog, now or after the
    // first one closes.
    Open(1, 10, 100);
    UntilShown();
    EXPECT_EQ(Dialogs().size(), 1u);

    Tap(kClose);
    Frames(12);
    EXPECT_TRUE(Dialogs().empty());
    Open(1, 10, 100);  // accepted at once once the dialog has closed
    UntilShown();
    EXPECT_EQ(Dialogs().size(), 1u);
}

TEST_F(PurchaseModalTest, OnePackAtMostHidesTheCounterAndAMaximumBelowTheMinimumBecomesTheMinimum) {
    // With a single possible amount there is nothing to choose, so the counter is hidden, yet the
    // confirm still reports 1 pack.
    Open(3, 7, 1);
    UntilShown();
    PurchaseModal* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->buyCountPack->gameObject().activeSelf());
    EXPECT_EQ(dialog->txtAmountItem->text(), "x3");
    Tap(kConfirm);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].packs, 1);

    // Gives the confirmed dialog time to close, since a request made before that could be dropped.
    Frames(12);
    // The maximum of -4 is raised to the minimum of 1, so the plus tap has no effect and the text
    // stays at 3 * 1 items.
    Open(3, 7, -4);
    UntilShown();
    dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->buyCountPack->maxValue, 1);
    Tap(kPlus);
    EXPECT_EQ(dialog->txtAmountItem->text(), "x3");
}

// A counter left at its engine default minimum of 0 wakes showing 0; the dialog must show what
// a confirm would report, and must never report a purchase of 0 packs.
TEST_F(PurchaseModalTest, ACounterAtZeroShowsZeroAndIsNotConfirmed) {
    minValue = 0;
    Open(5, 40, 100);
    UntilShown();
    PurchaseModal* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    // Read from the counter instead of being assumed, so the check is that text and counter agree,
    // whatever value it woke with.
    const int32_t shown = dialog->buyCountPack->Value();
    EXPECT_EQ(dialog->txtAmountItem->text(), "x" + std::to_string(shown * 5));
    dialog->buyCountPack->SetValue(0);
    Tap(kConfirm);
    EXPECT_TRUE(answers.empty());
    EXPECT_NE(Dialog(), nullptr) << "the dialog stays open";
    // The refused press must not use up the dialog's single answer: after one step from 0 to 1,
    // the same button works.
    Tap(kPlus);
    Tap(kConfirm);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].packs, 1);
}

TEST_F(PurchaseModalTest, AFlowThatFailsFadesTheShadeOutReleasesItsCopyAndLogsTheError) {
    Open(5, 40, 100, "", kNoDialog);
    Frames(3);
    // The log has to contain both the key of the template and the reason, once each.
    EXPECT_EQ(log.CountContaining("test_purchase_not_a_dialog"), 1);
    EXPECT_EQ(log.CountContaining("has no PurchaseModal"), 1);
    // About 0.2 s, enough for the shade to fade out again after the failure.
    Frames(12);
    EXPECT_FALSE(Shade()->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Shade()->alpha(), 0.0f);
    // Searches by name, because Dialogs would not find a copy that lacks the component.
    for (auto* child : container->transform().children())
        EXPECT_EQ(child->gameObject().name().find("not_a_dialog"), std::string::npos) << "stray copy left";

    Open(5, 40, 100);  // the push clock was reset
    UntilShown();
    EXPECT_NE(Dialog(), nullptr);
}

} // namespace

namespace {

TEST_F(PurchaseModalTest, ADialogDestroyedBeforeItsAnswerEndsItsFlowQuietly) {
    Open(5, 40, 100);
    UntilShown();
    ASSERT_NE(Dialog(), nullptr);
    // Removes the dialog without going through Close, so the waiting flow gets neither a confirm
    // nor a close and has to notice that its dialog is gone.
    Eng::Destroy(&Dialog()->gameObject());
    Frames(12);
    EXPECT_TRUE(answers.empty());
    // Unlike a template without the component, a dialog that disappears counts as a normal end and
    // not as an error.
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
    EXPECT_FALSE(Shade()->gameObject().activeSelf());
    Open(5, 40, 100);
    UntilShown();
    EXPECT_NE(Dialog(), nullptr) << "the push clock was reset";
}

} // namespace
