// Sheets that slide and fade by their toggles, and tab pages chosen by toggles in one group.
#include "src/ui/sheets/DynamicSheetContainer.h"
#include "src/ui/sheets/TabContainer.h"
#include "src/ui/sheets/ToggleGroupPublish.h"
#include "tests/support/UiViewTemplates.h"
#include "tests/support/UiWidgetFixture.h"

#include <string>
#include <vector>

using namespace MorvaGames::Core::UINavigator;

namespace {

// Checks where sheets rest when open and closed, how their toggles move and fade them, and how a
// toggle group picks one tab page. The placement rule is tested first as a plain function over a
// table; the sheet tests then expect the same numbers from running containers, with each sheet's
// offset added. Both fixtures build their containers under an inactive root, so a test can still
// change settings before activating it, and then let frames run until the transitions end.
constexpr float kDt = 0.125f;

// With the pivot counted, an open sheet lies just inside its edge: for the top, 500 + (0.5 - 1) *
// 200 = 400 with a centred pivot. With the pivot free, the pivot itself sits on the edge at 500.
// Closing adds one full sheet size outwards, so 400 becomes 600.
TEST(SheetPlace, FollowsTheEdgeTableWithAndWithoutThePivot) {
    // The text names the row in a failure message; open and closed are the expected places
    // relative to the canvas centre.
    struct Case {
        const char* what;
        ScreenPosition position;
        Eng::Vec2 pivot;
        bool pivotFree;
        Eng::Vec2 open, closed;
    };
    // Canvas 1600 x 1000, sheet 400 x 200.
    const Case cases[] = {
        {"top, pivot at its top edge", ScreenPosition::TOP, {0.5f, 1}, false, {0, 500}, {0, 700}},
        {"top, centred pivot", ScreenPosition::TOP, {0.5f, 0.5f}, false, {0, 400}, {0, 600}},
        {"top, pivot free", ScreenPosition::TOP, {0.5f, 0.5f}, true, {0, 500}, {0, 700}},
        {"top, off-centre pivot", ScreenPosition::TOP, {0.25f, 1}, false, {-100, 500}, {-100, 700}},
        {"bottom, centred", ScreenPosition::BOTTOM, {0.5f, 0.5f}, false, {0, -400}, {0, -600}},
        {"bottom, pivot free", ScreenPosition::BOTTOM, {0.5f, 0}, true, {0, -500}, {0, -700}},
        {"left, centred", ScreenPosition::LEFT, {0.5f, 0.5f}, false, {-600, 0}, {-1000, 0}},
        {"left, pivot free", ScreenPosition::LEFT, {0, 0.5f}, true, {-800, 0}, {-1200, 0}},
        {"right, pivot at its right edge", ScreenPosition::RIGHT, {1, 0.5f}, false, {800, 0}, {1200, 0}},
        {"right, pivot free", ScreenPosition::RIGHT, {0.5f, 0.5f}, true, {800, 0}, {1200, 0}},
        {"top-left slides sideways", ScreenPosition::TOPLEFT, {0.5f, 0.5f}, false, {-600, 400}, {-1000, 400}},
        {"bottom-right slides sideways", ScreenPosition::BOTTOMRIGHT, {0.5f, 0.5f}, false, {600, -400}, {1000, -400}},
        {"top-right, pivot free", ScreenPosition::TOPRIGHT, {0.5f, 0.5f}, true, {800, 500}, {1200, 500}},
        {"bottom-left, pivot free", ScreenPosition::BOTTOMLEFT, {0.5f, 0.5f}, true, {-800, -500}, {-1200, -500}},
        {"none", ScreenPosition::NONE, {0.5f, 0.5f}, false, {0, 0}, {0, 0}},
    };
    // Corners take both edges for the open place but leave along x only: top-left goes from -600
    // to -1000 while y stays at 400.
    for (const auto& c : cases) {
        for (bool isOn : {true, false}) {
            Eng::Vec2 p = DynamicSheetContainer::SheetPlace(c.position, {1600, 1000}, {400, 200}, c.pivot, c.pivotFree, isOn);
            Eng::Vec2 want = isOn ? c.open : c.closed;
            EXPECT_FLOAT_EQ(p.x, want.x) << c.what << (isOn ? " open" : " closed");
            EXPECT_FLOAT_EQ(p.y, want.y) << c.what << (isOn ? " open" : " closed");
        }
    }
}

class SheetsTest : public UiTesting::UiWidgetTest {
protected:
    void Step(int n = 1) { Frames(n, kDt); }

    // A container on a 1600 x 1000 area with `count` sheets of 400 x 200 (pivot at the centre);
    // not yet woken.
    DynamicSheetContainer* MakeContainer(std::vector<ScreenPosition> edges, bool toggleOn = false) {
        root = Panel("sheets", {960, 540}, {1600, 1000});
        root->SetActive(false);
        // Added under an inactive root, so the container starts only when the test activates it.
        auto* c = root->AddComponent<DynamicSheetContainer>();
        c->canvas = root->transformAs<Eng::RectTransform>();
        // The slide takes two frames of 0.125 s; the fade runs twice as long, four frames, which
        // is why most tests step by four.
        c->duration = 0.25f;
        for (size_t i = 0; i < edges.size(); ++i) {
            Eng::GameObject* sheet = Panel("sheet" + std::to_string(i), {960, 540}, {400, 200}, &root->transform());
            SheetContainerType s;
            s.rectTransform = sheet->transformAs<Eng::RectTransform>();
            s.canvasGroup = sheet->AddComponent<Eng::CanvasGroup>();
            // A sheet that nothing opens stays invisible, so alpha shows whether a transition has
            // run.
            s.canvasGroup->SetAlpha(0);
            s.toggle = Panel("toggle" + std::to_string(i), {100, 100 + 100.0f * i}, {80, 80})->AddComponent<Eng::Toggle>();
            // Set without notifying, so the container has to read the state when it starts instead
            // of hearing of a change. Only the first sheet can begin with its toggle on.
            s.toggle->SetIsOnWithoutNotify(toggleOn && i == 0);
            s.position = edges[i];
            // Ten units upwards are added to the place both open and closed, so a top sheet rests
            // at 410 and 610.
            s.offset = {0, 10};
            // The struct is copied into the vector. Tests take references to the elements only
            // after this loop, since a growing vector moves them.
            c->sheets.push_back(s);
        }
        return c;
    }
    static float Y(const SheetContainerType& s) { return s.canvasGroup->transform().localPosition().y; }
    static float X(const SheetContainerType& s) { return s.canvasGroup->transform().localPosition().x; }

    Eng::GameObject* root = nullptr;
};

TEST_F(SheetsTest, TheFirstSheetFollowsItsToggleAtStartAndASingleSheetReopens) {
    DynamicSheetContainer* c = MakeContainer({ScreenPosition::TOP}, true);
    root->SetActive(true);
    SheetContainerType& sheet = c->sheets[0];
    Step(2);  // the slide (0.25 s) is over, the fade (0.5 s) half way
    // The place is 500 - 100 = 400 for a centred pivot at the top, plus the offset of 10.
    EXPECT_FLOAT_EQ(Y(sheet), 400 + 10);
    EXPECT_GT(sheet.canvasGroup->alpha(), 0.0f);
    EXPECT_LT(sheet.canvasGroup->alpha(), 1.0f);
    Step(2);
    EXPECT_FLOAT_EQ(sheet.canvasGroup->alpha(), 1.0f);
    EXPECT_TRUE(sheet.canvasGroup->blocksRaycasts());

    sheet.toggle->SetIsOn(false);
    Step(4);
    EXPECT_FLOAT_EQ(Y(sheet), 600 + 10);
    EXPECT_FLOAT_EQ(sheet.canvasGroup->alpha(), 0.0f);
    // A closed sheet must also stop taking presses, or it would block what lies behind it while
    // invisible.
    EXPECT_FALSE(sheet.canvasGroup->blocksRaycasts());

    // Closed through its own toggle, the only sheet opens again when its toggle turns on.
    sheet.toggle->SetIsOn(true);
    Step(4);
    EXPECT_FLOAT_EQ(Y(sheet), 410);
    EXPECT_FLOAT_EQ(sheet.canvasGroup->alpha(), 1.0f);
    EXPECT_TRUE(sheet.canvasGroup->blocksRaycasts());
    EXPECT_EQ(c->ActiveSheet(), &sheet);
}

TEST_F(SheetsTest, AFirstSheetWhoseToggleIsOffStartsClosedAndReopeningTheActiveSheetDoesNotCloseIt) {
    DynamicSheetContainer* c = MakeContainer({ScreenPosition::BOTTOM}, false);
    // Has to be set before the activation, because it decides whether the start applies the first
    // toggle's state.
    c->allowSwitchOff = true;
    root->SetActive(true);
    SheetContainerType& sheet = c->sheets[0];
    Step(4);
    EXPECT_FLOAT_EQ(sheet.canvasGroup->alpha(), 0.0f) << "allowSwitchOff on: nothing applied at start";
    sheet.toggle->SetIsOn(true);
    Step(4);
    // Mirrored from the top: -500 + 100 = -400, and the offset still points upwards, giving -390.
    EXPECT_FLOAT_EQ(Y(sheet), -400 + 10);
    // Asked for again while open: it stays open, no close runs beside the open.
    c->TransitionSheet(&sheet);
    // Alpha is looked at after a single frame, when a close running beside the open would already
    // have lowered it.
    Step();
    EXPECT_FLOAT_EQ(sheet.canvasGroup->alpha(), 1.0f);
    Step(3);
    EXPECT_FLOAT_EQ(Y(sheet), -390);
    EXPECT_TRUE(sheet.canvasGroup->blocksRaycasts());
}

TEST_F(SheetsTest, OpeningASecondSheetClosesTheFirstFromItsOwnEdgeAndLeavesItsToggleOn) {
    DynamicSheetContainer* c = MakeContainer({ScreenPosition::LEFT, ScreenPosition::RIGHT}, true);
    root->SetActive(true);
    Step(4);
    SheetContainerType& left = c->sheets[0];
    SheetContainerType& right = c->sheets[1];
    EXPECT_FLOAT_EQ(X(left), -600);
    right.toggle->SetIsOn(true);
    Step(4);
    // Each sheet leaves through its own edge: the left one goes from -600 to -1000 although the
    // right one is what opens.
    EXPECT_FLOAT_EQ(X(left), -1000);
    EXPECT_FLOAT_EQ(left.canvasGroup->alpha(), 0.0f);
    // A toggle that is on therefore does not prove that its sheet is open; the active sheet is
    // what tells.
    EXPECT_TRUE(left.toggle->isOn());
    EXPECT_FLOAT_EQ(X(right), 600);
    EXPECT_FLOAT_EQ(right.canvasGroup->alpha(), 1.0f);
    EXPECT_EQ(c->ActiveSheet(), &right);

    // The left sheet is the one to watch, as its toggle is still on while it is closed.
    c->TransitionOnAll();  // only with several sheets open allowed
    Step(4);
    EXPECT_FLOAT_EQ(left.canvasGroup->alpha(), 0.0f);
}

TEST_F(SheetsTest, TheCancelButtonClosesTheActiveSheetOnlyWhileSheetsStayActive) {
    // The two rounds expect opposite results from the same tap: with the flag on, the button turns
    // the toggle off and the sheet fades to 0; with it off, toggle and sheet stay as they were.
    for (bool activeSelfSheet : {true, false}) {
        DynamicSheetContainer* c = MakeContainer({ScreenPosition::TOP}, true);
        c->activeSelfSheet = activeSelfSheet;
        // Written to the element inside the vector, and before the activation, so the container
        // finds the button when it starts.
        c->sheets[0].cancelButton = MakeButton("cancel", {1800, 1000}, &root->transform());
        root->SetActive(true);
        Step(4);
        SheetContainerType& sheet = c->sheets[0];
        EXPECT_TRUE(sheet.canvasGroup->gameObject().activeSelf());
        Tap(Eng::Vec2{1800, 1000});
        Step(4);
        EXPECT_EQ(sheet.toggle->isOn(), !activeSelfSheet) << activeSelfSheet;
        EXPECT_EQ(sheet.canvasGroup->alpha(), activeSelfSheet ? 0.0f : 1.0f) << activeSelfSheet;

        // Sheets that the container activates: the object goes inactive with its close.
        sheet.toggle->SetIsOn(false);
        Step(4);
        // With the flag on, the sheet was already closed by the button and its object is still
        // active. With it off, this is its first close, and the object goes inactive with it.
        EXPECT_EQ(sheet.canvasGroup->gameObject().activeSelf(), activeSelfSheet) << activeSelfSheet;
        // The old button has to go before the next round places another at the same point.
        Eng::Destroy(root);
        Step();
    }
}

class TabsTest : public UiTesting::UiWidgetTest {
protected:
    void Step(int n = 1) { Frames(n, kDt); }

    // Builds pages that are all active, each with its own toggle, and puts neither the toggles in
    // the group nor a page into a starting state. That is left to the start, which runs when the
    // test activates the root.
    TabContainer* MakeTabs(int pages) {
        root = Panel("tabs", {960, 540}, {1600, 1000});
        root->SetActive(false);
        auto* group = root->AddComponent<ToggleGroupPublish>();
        auto* c = root->AddComponent<TabContainer>();
        for (int i = 0; i < pages; ++i) {
            Eng::GameObject* page = Panel("page" + std::to_string(i), {960, 540}, {1600, 800}, &root->transform());
            // The tests read this group through the tab's viewCG, which nothing here assigns.
            page->AddComponent<Eng::CanvasGroup>();
            auto* tab = page->AddComponent<Tab>();
            tab->animationTransition.ShowAnimation = UiTesting::Fade(0, 1, 0.25f);
            tab->animationTransition.HideAnimation = UiTesting::Fade(1, 0, 0.25f);
            tab->toggleThisTab = Panel("tab toggle" + std::to_string(i), {200.0f + 200 * i, 1000}, {150, 60},
                                       &root->transform())
                                     ->AddComponent<Eng::Toggle>();
            c->tabs.push_back(tab);
        }
        group_ = group;
        return c;
    }

    Eng::GameObject* root = nullptr;
    ToggleGroupPublish* group_ = nullptr;
};

TEST_F(TabsTest, TheFirstPageOpensWhateverTheEditorSetAndATabSwitchHidesThenShows) {
    TabContainer* c = MakeTabs(3);
    // Names the third page, so the expected 0 can only come from the start overwriting it.
    c->initTab = 2;
    root->SetActive(true);
    Step();
    EXPECT_EQ(c->initTab, 0);
    // The fixture registered no toggle with the group, so all three were entered at the start.
    EXPECT_EQ(group_->ListToggle().size(), 3u);
    Eng::Ref<Tab> first = c->tabs[0], second = c->tabs[1], third = c->tabs[2];
    EXPECT_TRUE(first->toggleThisTab->isOn());
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_FALSE(second->gameObject().activeSelf());
    EXPECT_FALSE(third->gameObject().activeSelf());
    // With the step above this makes four frames, twice the length of the 0.25 s fade.
    Step(3);
    EXPECT_FLOAT_EQ(first->viewCG->alpha(), 1.0f);

    second->toggleThisTab->SetIsOn(true);  // the group turns the first off
    EXPECT_FALSE(first->toggleThisTab->isOn());
    // Both pages are active during a switch: the new one at once, the old one until its hide is
    // over.
    EXPECT_TRUE(second->gameObject().activeSelf());
    EXPECT_TRUE(first->gameObject().activeSelf()) << "deactivated only after its hide";
    Step(4);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(second->viewCG->alpha(), 1.0f);
}

TEST_F(TabsTest, APageWhoseToggleIsOnAtStartDoesNotShow) {
    TabContainer* c = MakeTabs(2);
    // Turned on silently before the start, so the start finds the toggle already on and has no
    // change to report.
    c->tabs[0]->toggleThisTab->SetIsOnWithoutNotify(true);
    root->SetActive(true);
    Step(4);
    EXPECT_TRUE(c->tabs[0]->gameObject().activeSelf());
    // The page is active yet fully transparent, because a page's show runs on a change of its
    // toggle, not on the toggle's state.
    EXPECT_FLOAT_EQ(c->tabs[0]->viewCG->alpha(), 0.0f) << "no change, no show";
}

} // namespace
