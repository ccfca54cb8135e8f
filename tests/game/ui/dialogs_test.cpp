// Modals and alerts: the modal stack and its overlay, the alert's buttons and answers, the
// overlay shared by several dialogs, failed flows and dialogs that die with their scene.
#include "tests/game/ui/UiFixture.h"

#include "src/ui/dialogs/AlertContainer.h"
#include "src/ui/dialogs/ModalContainer.h"

#include "engine/core/Scene.h"

#include <optional>
#include <vector>

using namespace UiTestSupport;
using namespace MorvaGames::Core::UINavigator;

namespace {

// Builds the overlay template that both containers are given. The darkness comes from the image's
// own alpha of 0.6, while the tests read the fade from the CanvasGroup, so a fully shown overlay
// has a group alpha of 1.
Eng::GameObject* OverlayTemplate() {
    auto* overlay = Eng::Assets::CreateTemplateWith<Eng::RectTransform>("Overlay");
    overlay->AddComponent<Eng::CanvasGroup>();
    overlay->AddComponent<Eng::Image>()->SetColor(Eng::Color(0, 0, 0, 0.6f));
    return overlay;
}

// The text "<name> template" lets a test tell a label that was left alone from one the dialog has
// filled.
Eng::Text* MakeLabel(const std::string& name, Eng::Transform& parent) {
    auto* text = MakeRect(name, &parent, {600, 60})->AddComponent<Eng::Text>();
    text->SetText(name + " template");
    return text;
}

// Template builder for a modal with a title and a close button. The first transition fades in from
// 0 to 1 and the second fades out from 1 to 0, each over two frames at constant scale.
void BuildModal(Eng::GameObject& root) {
    root.transformAs<Eng::RectTransform>()->SetSizeDelta({800, 600});
    root.AddComponent<Eng::CanvasGroup>();
    auto* modal = root.AddComponent<Modal>();
    modal->titleTxt = MakeLabel("Title", root.transform());
    modal->closeBtn = MakeButton("Close", root.transform());
    modal->animationTransition = {MakeTransition(0, 1, 1, 1), MakeTransition(1, 0, 1, 1)};
}

void BuildAlert(Eng::GameObject& root) {
    root.transformAs<Eng::RectTransform>()->SetSizeDelta({800, 500});
    root.AddComponent<Eng::CanvasGroup>();
    auto* alert = root.AddComponent<Alert>();
    alert->titleTxt = MakeLabel("Title", root.transform());
    alert->contentTxt = MakeLabel("Content", root.transform());
    // Reused for the three buttons: each MakeButton call overwrites it, so it has to be stored in
    // the alert before the next call.
    Eng::Text* label = nullptr;
    alert->positiveBtn = MakeButton("Positive", root.transform(), &label);
    alert->positiveTxt = label;
    alert->negativeBtn = MakeButton("Negative", root.transform(), &label);
    alert->negativeTxt = label;
    alert->neutralBtn = MakeButton("Neutral", root.transform(), &label);
    alert->neutralTxt = label;
    alert->animationTransition = {MakeTransition(0, 1, 1, 1), MakeTransition(1, 0, 1, 1)};
}

// The shared setup for modals and alerts. Templates are registered first, then two containers are
// built with overlay fades of two frames, the same length as the dialogs' own transitions. That is
// why the tests can count frames: a dialog's hide and the overlay's fade run one after the other
// and can be told apart.
class DialogsTest : public UiTest {
protected:
    DialogsTest() {
        Eng::Assets::RegisterTemplateWith<Eng::RectTransform>("dialogs_test_modal", &BuildModal);
        Eng::Assets::RegisterTemplateWith<Eng::RectTransform>("dialogs_test_alert", &BuildAlert);
        // This template has a CanvasGroup but neither Modal nor Alert, which is what the failure
        // tests need.
        Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(
            "dialogs_test_plain", [](Eng::GameObject& root) { root.AddComponent<Eng::CanvasGroup>(); });
        MakeContainers(OverlayTemplate());
    }

    // Each area is switched off while its container is added and configured, and on again at the
    // end, so that the container starts with its overlay and duration already set.
    void MakeContainers(Eng::GameObject* overlay) {
        Eng::GameObject* modals = MakeArea("Modals");
        modals->SetActive(false);
        auto* mc = modals->AddComponent<ModalContainer>();
        mc->modalBlockOverlay = overlay;
        mc->durationBlockOverlay = kTwoFrames;
        modals->SetActive(true);
        Eng::GameObject* alerts = MakeArea("Alerts");
        alerts->SetActive(false);
        auto* ac = alerts->AddComponent<AlertContainer>();
        ac->modalBlockOverlayOverride = overlay;
        ac->durationBlockOverlay = kTwoFrames;
        alerts->SetActive(true);
    }

    // The containers keep their overlays in static references, one for modals and one for alerts.
    // These are null when no overlay exists.
    static Eng::CanvasGroup* ModalOverlay() { return ModalContainer::s_modalBlockOverlay.get(); }
    static Eng::CanvasGroup* AlertOverlay() { return AlertContainer::modalBlockOverlay.get(); }
    static int Children(Eng::Transform* t) { return t->childCount(); }
    // The overlay is counted too, so 1 means that no dialog is left.
    static int AlertChildren() { return Children(AlertContainer::Container->TransformContainer()); }
    static int ModalChildren() { return Children(ModalContainer::Container->TransformContainer()); }

    // Opens an alert with the status callback and records the answer.
    void OpenAlert(const std::string& key, std::string pos, std::string neg, std::string neu) {
        // The lambda writes to the fixture's own list, so an answer that arrives many frames later
        // still has a valid target.
        AlertContainer::Alert(
            key, "", "", [this](CallbackStatus s) { answers.push_back(s); }, std::move(pos), std::move(neg),
            std::move(neu));
    }
    // Skips the overlay at child 0; index 0 is the alert opened first among those still there. It
    // works only in a container that has an overlay.
    static Alert* OpenedAlert(int index = 0) {
        return AlertContainer::Container->transform().GetChild(1 + index)->gameObject().GetComponent<Alert>();
    }

    std::vector<CallbackStatus> answers;
};

TEST_F(DialogsTest, ShowReturnsTheModalBeforeItIsVisibleAndItsCloseButtonWorksOnlyOnceShown) {
    auto show = ModalContainer::Show("dialogs_test_modal", "Settings");
    // The overlay is switched on by the call itself, before any frame has run.
    EXPECT_TRUE(ModalOverlay()->gameObject().activeSelf());
    Frame();
    ASSERT_TRUE(show.IsCompletedSuccessfully());
    Modal* modal = show.GetResult();
    // Unlike the raw pointer, the Ref turns false once the modal is destroyed, so it can be
    // checked after the close.
    Eng::Ref<Modal> modalRef(modal);
    EXPECT_EQ(modal->titleTxt->text(), "Settings");
    // The show's task finishes while the modal is still transparent, which gives the caller time
    // to fill it in before anyone sees it.
    EXPECT_FLOAT_EQ(modal->viewCG->alpha(), 0.0f);
    ASSERT_EQ(ModalContainer::stackModal.size(), 1u);
    modal->titleTxt->SetText("Filled by the caller");
    Frames(2); // one frame, the initialisation check, then the show begins
    EXPECT_GT(modal->viewCG->alpha(), 0.0f);
    modal->closeBtn->Press(); // during the show: not bound yet
    Frame();
    EXPECT_FLOAT_EQ(modal->viewCG->alpha(), 1.0f);
    EXPECT_EQ(modal->titleTxt->text(), "Filled by the caller");
    // The press made during the show closed nothing, so the modal is still on the stack.
    EXPECT_EQ(ModalContainer::stackModal.size(), 1u);
    EXPECT_FLOAT_EQ(ModalOverlay()->alpha(), 1.0f);

    modal->closeBtn->Press();
    EXPECT_TRUE(ModalContainer::stackModal.empty()) << "off the stack at once";
    Frames(3); // the hide
    EXPECT_FALSE(modalRef) << "released after its hide";
    EXPECT_TRUE(ModalOverlay()->gameObject().activeSelf());
    Frames(2); // the overlay fades out
    EXPECT_FLOAT_EQ(ModalOverlay()->alpha(), 0.0f);
    EXPECT_FALSE(ModalOverlay()->gameObject().activeSelf());
}

TEST_F(DialogsTest, TheOverlayStaysUntilThePopThatEmptiesTheStack) {
    auto first = ModalContainer::Show("dialogs_test_modal");
    auto second = ModalContainer::Show("dialogs_test_modal");
    // A show takes four frames here: one to spawn, one for the initialisation check and two to
    // fade in. Six leaves a margin.
    Frames(6);
    Eng::Ref<Modal> a = first.GetResult(), b = second.GetResult();
    ASSERT_EQ(ModalContainer::stackModal.size(), 2u);
    // Takes the modal on top, which is the second one shown.
    auto popB = ModalContainer::Pop();
    Frames(3);
    EXPECT_FALSE(b);
    EXPECT_TRUE(a);
    EXPECT_TRUE(popB.IsCompletedSuccessfully()) << "a pop that leaves a modal does not touch the overlay";
    EXPECT_TRUE(ModalOverlay()->gameObject().activeSelf());
    auto popA = ModalContainer::Pop();
    Frames(3);
    EXPECT_FALSE(a);
    // The modal is already released, but this pop emptied the stack, so its task also waits for
    // the two frames of the overlay's fade.
    EXPECT_FALSE(popA.IsCompleted());
    EXPECT_TRUE(ModalOverlay()->gameObject().activeSelf());
    Frames(2);
    EXPECT_TRUE(popA.IsCompletedSuccessfully());
    EXPECT_FALSE(ModalOverlay()->gameObject().activeSelf());

    // Two quick pops close two different modals.
    auto third = ModalContainer::Show("dialogs_test_modal");
    auto fourth = ModalContainer::Show("dialogs_test_modal");
    Frames(6);
    Eng::Ref<Modal> c = third.GetResult(), d = fourth.GetResult();
    auto popD = ModalContainer::Pop();
    // No frame runs between the two calls. Each takes its modal off the stack at once, so the
    // second finds the next modal and not the one already closing.
    auto popC = ModalContainer::Pop();
    EXPECT_TRUE(ModalContainer::stackModal.empty());
    Frames(5);
    EXPECT_FALSE(c);
    EXPECT_FALSE(d);
    EXPECT_TRUE(popC.IsCompletedSuccessfully() && popD.IsCompletedSuccessfully());
    EXPECT_FALSE(ModalOverlay()->gameObject().activeSelf());

    // A pop with nothing stacked still puts the overlay away.
    ModalOverlay()->gameObject().SetActive(true);
    // The previous pops switched the overlay off, so it is made fully visible by hand to give the
    // empty pop something to fade.
    ModalOverlay()->SetAlpha(1.0f);
    auto empty = ModalContainer::Pop();
    Frames(2);
    EXPECT_TRUE(empty.IsCompletedSuccessfully());
    EXPECT_FALSE(ModalOverlay()->gameObject().activeSelf());
}

TEST_F(DialogsTest, AShowDuringTheLastPopsFadeKeepsTheOverlay) {
    auto show = ModalContainer::Show("dialogs_test_modal");
    Frames(6);
    auto pop = ModalContainer::Pop();
    Frames(3); // hidden and released; the overlay starts fading out
    // The overlay is partly faded and the earlier pop is still running. The new show has to win:
    // the old fade must not switch the overlay off under the new modal.
    auto again = ModalContainer::Show("dialogs_test_modal");
    Frames(6);
    // The interrupted pop still finishes successfully, so a caller waiting for it does not hang.
    EXPECT_TRUE(pop.IsCompletedSuccessfully());
    EXPECT_TRUE(ModalOverlay()->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(ModalOverlay()->alpha(), 1.0f);
    EXPECT_EQ(ModalContainer::stackModal.size(), 1u);
}

TEST_F(DialogsTest, AlertButtonsFollowTheLabelsGiven) {
    // Each row gives the labels passed in and the buttons expected. An empty label hides its
    // button, except that with no labels at all the positive button stays, with its template text,
    // so that the alert can be answered.
    struct Case {
        const char* pos;
        const char* neg;
        const char* neu;
        bool posOn, negOn, neuOn;
        const char* posLabel;
        const char* neuLabel;
    } cases[] = {
        {"", "", "", true, false, false, "Positive template", "Neutral template"},
        {"", "", "OK", false, false, true, "Positive template", "OK"},
        {"OK", "Cancel", "", true, true, false, "OK", "Neutral template"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.pos) + "/" + k.neg + "/" + k.neu);
        OpenAlert("dialogs_test_alert", k.pos, k.neg, k.neu);
        Frame();
        Alert* alert = OpenedAlert();
        EXPECT_EQ(alert->positiveBtn->gameObject().activeSelf(), k.posOn);
        EXPECT_EQ(alert->negativeBtn->gameObject().activeSelf(), k.negOn);
        EXPECT_EQ(alert->neutralBtn->gameObject().activeSelf(), k.neuOn);
        EXPECT_EQ(alert->positiveTxt->text(), k.posLabel);
        EXPECT_EQ(alert->neutralTxt->text(), k.neuLabel);
        // Empty title and content keep the template texts.
        EXPECT_EQ(alert->titleTxt->text(), "Title template");
        EXPECT_EQ(alert->contentTxt->text(), "Content template");
        // Called directly and not through the button, because in the neutral-only row the positive
        // button is hidden.
        alert->PositiveClick();
        // Long enough for the rest of the show, the hide and the overlay's fade, so the next row
        // starts with an empty container.
        Frames(10);
        EXPECT_EQ(AlertChildren(), 1) << "only the overlay is left";
    }

    // The neutral-only form with no label shows the positive button alone, and drops the answer.
    AlertContainer::Alert("dialogs_test_alert", "Title", "Body", "");
    Frame();
    Alert* alert = OpenedAlert();
    EXPECT_TRUE(alert->positiveBtn->gameObject().activeSelf());
    EXPECT_FALSE(alert->neutralBtn->gameObject().activeSelf());
    EXPECT_EQ(alert->titleTxt->text(), "Title");
    EXPECT_EQ(alert->contentTxt->text(), "Body");
    alert->positiveBtn->Press();
    Frames(10);
    EXPECT_EQ(AlertChildren(), 1);
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

TEST_F(DialogsTest, TheAnswerArrivesOnceTheAlertHasClosedAndTheOverlayFadedOut) {
    // Optional, so that a callback that did not run differs from one that saw the overlay switched
    // off.
    std::optional<bool> overlayActiveAtAnswer;
    AlertContainer::Alert(
        "dialogs_test_alert", "", "",
        [&](CallbackStatus s) {
            answers.push_back(s);
            overlayActiveAtAnswer = AlertOverlay()->gameObject().activeSelf();
        },
        "OK", "Cancel");
    Frames(2); // spawned; the show begins after the initialisation check
    Alert* alert = OpenedAlert();
    // Needed to check the release below, where the raw pointer would be dangling.
    Eng::Ref<Alert> alertRef(alert);
    alert->negativeBtn->Press(); // live during the show
    alert->positiveBtn->Press(); // the first answer wins
    Frame();                     // the show ends
    EXPECT_TRUE(alertRef);
    Frame(); // one more frame, then the hide starts
    // The answer was given during the show, but the alert still reaches full alpha first: a click
    // does not cut the show short.
    EXPECT_FLOAT_EQ(alert->viewCG->alpha(), 1.0f);
    Frame();
    EXPECT_LT(alert->viewCG->alpha(), 1.0f);
    Frame(); // hidden and released; the overlay fades
    EXPECT_FALSE(alertRef);
    // The alert is gone, yet the answer is held back until the overlay has finished its two-frame
    // fade.
    EXPECT_TRUE(answers.empty());
    Frames(2);
    // The later positive press left no second entry and did not replace the first.
    ASSERT_EQ(answers, (std::vector<CallbackStatus>{CallbackStatus::Negative}));
    EXPECT_EQ(overlayActiveAtAnswer, false);
}

TEST_F(DialogsTest, TheCallbackWithoutArgumentRunsOnlyOnPositive) {
    int runs = 0;
    // The runs are summed over all three clicks, so a count of 1 at the end means that neither the
    // negative nor the neutral click ran the callback.
    for (auto click : {&Alert::NegativeClick, &Alert::NeutralClick, &Alert::PositiveClick}) {
        // Naming the type std::function<void()> selects the form of Alert whose callback takes no
        // status.
        AlertContainer::Alert("dialogs_test_alert", "", "", std::function<void()>([&] { ++runs; }), "OK", "Cancel",
                              "Later");
        Frame();
        (OpenedAlert()->*click)();
        Frames(10);
    }
    EXPECT_EQ(runs, 1);
}

TEST_F(DialogsTest, TwoOpenAlertsShareTheOverlayUntilTheLastCloses) {
    OpenAlert("dialogs_test_alert", "A", "", "");
    OpenAlert("dialogs_test_alert", "B", "", "");
    Frames(4);
    Alert* first = OpenedAlert(0);
    Alert* second = OpenedAlert(1);
    first->PositiveClick();
    // The first alert's answer arrives after its own hide, although the overlay stays up for the
    // second alert.
    Frames(8);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(AlertOverlay()->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(AlertOverlay()->alpha(), 1.0f);
    second->NegativeClick();
    Frames(8);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(AlertOverlay()->gameObject().activeSelf());
}

TEST_F(DialogsTest, ATemplateWithoutAnAlertAnswersNoneAndPutsTheOverlayAway) {
    int positives = 0;
    // With the template lacking an Alert, the status callback is told None, while the callback
    // without an argument is not run, since None is not positive.
    OpenAlert("dialogs_test_plain", "OK", "", "");
    AlertContainer::Alert("dialogs_test_plain", "", "", std::function<void()>([&] { ++positives; }), "OK");
    Frame();
    EXPECT_EQ(answers, (std::vector<CallbackStatus>{CallbackStatus::None}));
    EXPECT_EQ(positives, 0);
    // One message for each of the two calls.
    EXPECT_EQ(log.CountContaining("has no Alert"), 2);
    Frames(3);
    EXPECT_EQ(AlertChildren(), 1) << "the stray copies are released";
    EXPECT_FALSE(AlertOverlay()->gameObject().activeSelf());
}

TEST_F(DialogsTest, FailedModalFlowsFailTheShowStackNothingAndPutTheOverlayAway) {
    // Two ways to fail: a template that exists but holds no Modal, and a key that is not
    // registered at all.
    for (const char* key : {"dialogs_test_plain", "dialogs_test_nowhere"}) {
        SCOPED_TRACE(key);
        auto show = ModalContainer::Show(key);
        Frame();
        ASSERT_TRUE(show.IsFaulted());
        try {
            // A faulted show throws its error here, and the message has to name the key that was
            // asked for.
            show.GetResult();
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(key), std::string::npos) << e.what();
        }
        EXPECT_TRUE(ModalContainer::stackModal.empty());
        Frames(3);
        // The overlay alone remains, so the copy made from the plain template was released too.
        EXPECT_EQ(ModalChildren(), 1);
        EXPECT_FALSE(ModalOverlay()->gameObject().activeSelf());
    }
    // A caller that starts the show without waiting still sees the error in the log.
    ModalContainer::Show("dialogs_test_plain").Forget();
    Frame();
    // The count is 1 although the loop above failed with the same key: there the error went to the
    // caller through GetResult(), and only the show passed to Forget() writes it to the log.
    EXPECT_EQ(log.CountContaining("'dialogs_test_plain' has no Modal"), 1);
}

// An unknown key differs from a template without an Alert: here there is no None answer, just an
// error in the log.
TEST_F(DialogsTest, AnAlertOfAnUnknownKeyRunsNoCallbackAndPutsTheOverlayAway) {
    OpenAlert("dialogs_test_nowhere", "OK", "", "");
    Frames(4);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(AlertOverlay()->gameObject().activeSelf());
    EXPECT_EQ(log.CountContaining("dialogs_test_nowhere"), 1) << "reported once, by the alert's own routine";
}

// A scene whose containers have no overlay template (nor any earlier one that is still alive).
class DialogsWithoutOverlayTest : public UiTest {};

TEST_F(DialogsWithoutOverlayTest, DialogsOpenAndCloseWithoutAnOverlay) {
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>("dialogs_test_modal", &BuildModal);
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>("dialogs_test_alert", &BuildAlert);
    // An overlay from a container of an earlier scene is not kept once that scene is gone.
    Eng::SceneManager::RegisterScene("DialogsTestBare", [](Eng::Scene&) {
        Eng::GameObject* c = Eng::CreateUIObject("Canvas");
        c->AddComponent<Eng::Canvas>();
        // No overlay is assigned in this scene, so both containers have to work without one.
        MakeRect("Modals", &c->transform(), {1920, 1080})->AddComponent<ModalContainer>();
        MakeRect("Alerts", &c->transform(), {1920, 1080})->AddComponent<AlertContainer>();
    });
    Eng::GameObject* old = MakeArea("OldModals");
    old->SetActive(false);
    // Assigned while the object is inactive, so activating it sets up the static overlay reference
    // that the next check reads.
    old->AddComponent<ModalContainer>()->modalBlockOverlay = OverlayTemplate();
    old->SetActive(true);
    ASSERT_NE(ModalContainer::s_modalBlockOverlay.get(), nullptr);
    auto load = Eng::SceneManager::LoadSceneAsync("DialogsTestBare");
    Frame();
    ASSERT_TRUE(load.IsDone());
    // The overlay was destroyed with its scene, and the new container has none to put in its
    // place, so the static reference reads null.
    EXPECT_EQ(ModalContainer::s_modalBlockOverlay.get(), nullptr);

    auto show = ModalContainer::Show("dialogs_test_modal");
    std::vector<CallbackStatus> answers;
    AlertContainer::Alert(
        "dialogs_test_alert", "", "", [&](CallbackStatus s) { answers.push_back(s); }, "OK");
    Frames(6);
    ASSERT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(show.GetResult()->viewCG->alpha(), 1.0f);
    // Without an overlay the alert is the container's first child, hence index 0 and not 1 as in
    // the other tests.
    AlertContainer::Container->transform().GetChild(0)->gameObject().GetComponent<Alert>()->PositiveClick();
    auto pop = ModalContainer::Pop();
    Frames(8);
    EXPECT_TRUE(pop.IsCompletedSuccessfully());
    EXPECT_EQ(answers, (std::vector<CallbackStatus>{CallbackStatus::Positive}));
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

TEST_F(DialogsTest, DialogsThatDieWithTheirSceneEndTheirFlowsWithoutACallback) {
    Eng::SceneManager::RegisterScene("DialogsTestEmpty", [](Eng::Scene&) {});
    OpenAlert("dialogs_test_alert", "OK", "", "");
    auto show = ModalContainer::Show("dialogs_test_modal");
    Frames(6);
    // Leaves the pop one frame into its hide when the scene change is requested, so its modal
    // disappears in the middle of the transition.
    auto pop = ModalContainer::Pop(); // started just before leaving
    Frame();
    auto load = Eng::SceneManager::LoadSceneAsync("DialogsTestEmpty");
    Frames(10);
    EXPECT_TRUE(load.IsDone());
    EXPECT_TRUE(answers.empty()) << "an alert nobody answered stays parked";
    // Checks only that the pop ended, not that it succeeded: its caller must not be left waiting
    // for a modal that no longer exists.
    EXPECT_TRUE(pop.IsCompleted());
}

TEST_F(DialogsTest, ADialogAskedForJustBeforeASceneChangeFailsAndLeavesNoCopy) {
    Eng::SceneManager::RegisterScene("DialogsTestAfter", [](Eng::Scene&) {});
    // Makes template loads take two frames, so both dialogs are still loading when the scene is
    // replaced.
    Eng::Assets::SetLoadFrames(2);
    auto show = ModalContainer::Show("dialogs_test_modal");
    OpenAlert("dialogs_test_alert", "OK", "", "");
    auto load = Eng::SceneManager::LoadSceneAsync("DialogsTestAfter");
    Frames(3);
    ASSERT_TRUE(load.IsDone());
    // The waiting caller gets an error and not a modal placed in the wrong scene.
    EXPECT_TRUE(show.IsFaulted());
    EXPECT_TRUE(answers.empty());
    // The stack is static and outlives the scene, so an entry left here would carry over into the
    // next one.
    EXPECT_TRUE(ModalContainer::stackModal.empty());
    EXPECT_EQ(Eng::GameObject::Find("dialogs_test_modal"), nullptr);
    EXPECT_EQ(Eng::GameObject::Find("dialogs_test_alert"), nullptr);
}

TEST_F(DialogsTest, AnAlertDestroyedWhileOpenEndsItsFlowAndPutsTheOverlayAway) {
    OpenAlert("dialogs_test_alert", "OK", "", "");
    Frames(4);
    // Destroys the alert from outside, without any button press. Its flow has to notice that, give
    // no answer and still fade the overlay out, or the overlay would go on covering the screen.
    Eng::Destroy(&OpenedAlert()->gameObject());
    Frames(4);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(AlertOverlay()->gameObject().activeSelf());
    EXPECT_EQ(AlertChildren(), 1);
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

} // namespace
