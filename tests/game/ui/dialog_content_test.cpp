// The dialog content: the common alert over its overlay in a canvas with the view containers,
// answered by a real tap, and the transition assets the menus use.
#include "tests/game/ui/UiFixture.h"

#include "content/ui/DialogContent.h"
#include "content/ui/UiTransitions.h"

#include "src/ui/dialogs/AlertContainer.h"
#include "src/ui/dialogs/ModalContainer.h"
#include "src/ui/screens/ScreenContainer.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

#include <vector>

using namespace UiTestSupport;
using namespace MorvaGames::Core::UINavigator;

namespace {

// Runs the real dialog content inside the test canvas: the constructor registers the templates and
// builds the containers, and Tap() sends pointer input through the engine. The tests therefore
// cover the path from a tap on a button to the callback's answer.
class DialogContentTest : public UiTest {
protected:
    DialogContentTest() {
        Content::RegisterDialogContent();
        Content::AddViewContainers(canvas->transform());
    }
    // Press and release are queued at the same point before a single frame, so both are handled in
    // that step.
    void Tap(Eng::Vec2 p) {
        Eng::Input::QueuePointerDown(0, p);
        Eng::Input::QueuePointerUp(0, p);
        Frame();
    }
};

TEST_F(DialogContentTest, TheCommonAlertOpensOverItsOverlayAndATapOnOkAnswersIt) {
    ASSERT_TRUE(Eng::Assets::HasTemplate("prefab_common_alert"));
    std::vector<CallbackStatus> answers;
    AlertContainer::Alert(
        "prefab_common_alert", "Leave the battle?", "The items you took are lost.",
        [&](CallbackStatus s) { answers.push_back(s); }, "OK", "Cancel");
    // Eight frames of 1/16 s make half a second, by which time the alert and its overlay are fully
    // visible.
    Frames(8);
    Eng::CanvasGroup* overlay = AlertContainer::modalBlockOverlay.get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(overlay->alpha(), 1.0f);
    // Child 0 of the container is the overlay, so the first open alert is child 1.
    Alert* alert = AlertContainer::Container->transform().GetChild(1)->gameObject().GetComponent<Alert>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->titleTxt->text(), "Leave the battle?");
    // The call gave labels for OK and Cancel but none for the neutral button, which is therefore
    // hidden.
    EXPECT_FALSE(alert->neutralBtn->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(alert->viewCG->alpha(), 1.0f);
    Eng::Vec3 scale = alert->transform().localScale();
    EXPECT_FLOAT_EQ(scale.x, 1.0f);

    // A tap beside the dialog lands on the overlay and answers nothing.
    Tap({100, 100});
    Frames(2);
    EXPECT_TRUE(answers.empty());
    // The tap point is read from the button, so the test does not depend on the dialog's layout.
    const Eng::Vec3 ok = alert->positiveBtn->transform().position();
    Tap({ok.x, ok.y});
    Frames(12);
    EXPECT_EQ(answers, (std::vector<CallbackStatus>{CallbackStatus::Positive}));
    EXPECT_FALSE(overlay->gameObject().activeSelf());
    // The one child left is the overlay, which is switched off but kept for the next alert.
    EXPECT_EQ(AlertContainer::Container->transform().childCount(), 1);
}

TEST_F(DialogContentTest, TheContainersStackInDrawOrderAndEveryTransitionEndsVisible) {
    Eng::Transform& c = canvas->transform();
    // Later children draw over earlier ones: modals cover screens, and alerts cover both.
    ASSERT_EQ(c.childCount(), 3);
    EXPECT_NE(c.GetChild(0)->gameObject().GetComponent<ScreenContainer>(), nullptr);
    EXPECT_NE(c.GetChild(1)->gameObject().GetComponent<ModalContainer>(), nullptr);
    EXPECT_NE(c.GetChild(2)->gameObject().GetComponent<AlertContainer>(), nullptr);
    namespace T = Content::UiTransitions;
    for (auto t : {T::PopIn(), T::PopOut(), T::SlideInFromRight(), T::SlideOutToLeft(), T::SlideInFromLeft(),
                   T::SlideOutToRight()}) {
        // One axis scaled to zero makes the product zero and the view invisible. This also holds
        // for the outgoing transitions, which may fade or slide but not shrink to nothing.
        EXPECT_GT(t->scaleAfter.x * t->scaleAfter.y * t->scaleAfter.z, 0.0f);
        EXPECT_GT(t->duration, 0.0f);
    }
    EXPECT_FLOAT_EQ(T::PopIn()->alphaAfter, 1.0f);
    EXPECT_FLOAT_EQ(T::SlideInFromRight()->alphaAfter, 1.0f);
}

} // namespace
