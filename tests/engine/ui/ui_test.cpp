// Canvas UI: rect layout, the canvas scaler, ray casts, pointer dispatch (press, release, click,
// drag, several pointers), screen/rect conversions, drawing, and the controls.
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

// The log is one function-local static, so handlers on different objects append to the same list
// and its order shows the order of dispatch across objects. It outlives a test, so each test has
// to start by clearing it.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Records the events it gets as "tag:What#pointerId".
class Recorder : public Behaviour {
public:
    // Set by Rec() after the component exists, since AddComponent is called there without
    // arguments. An event that came before that would be logged with an empty tag.
    std::string tag;

protected:
    // Tag "a" with a press by pointer 0 gives "a:Down#0". The pointer id is part of the line so
    // that tests with several fingers can tell whose event it was.
    void Add(const char* what, const PointerEventData& d) {
        Events().push_back(tag + ":" + what + "#" + std::to_string(d.pointerId));
    }
};

// Handles press and release but not the click. Keeping the kinds in separate components lets a
// test decide which handlers an object has, and that decides which object takes a press.
class PressRecorder : public Recorder, public IPointerDownHandler, public IPointerUpHandler {
public:
    void OnPointerDown(PointerEventData& d) override { Add("Down", d); }
    void OnPointerUp(PointerEventData& d) override { Add("Up", d); }
};

class ClickRecorder : public Recorder, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData& d) override { Add("Click", d); }
};

class DragRecorder : public Recorder, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData& d) override { Add("BeginDrag", d); }
    void OnDrag(PointerEventData& d) override { Add("Drag", d); }
    void OnEndDrag(PointerEventData& d) override { Add("EndDrag", d); }
};

// Blocks the next click in its up handler, as a repeat guard on a button does.
class BlockOnRelease : public Behaviour, public IPointerUpHandler {
public:
    // Empty until a test sets it, so the component can sit on an object from the start and be
    // armed between two taps.
    Ref<Selectable> control;
    // The release is dispatched before the click, so turning the control off here takes effect
    // while the same tap is still being handled.
    void OnPointerUp(PointerEventData&) override {
        if (control) control->SetInteractable(false);
    }
};

// Adds a recorder and names it. Several recorders of one type may sit on one object; they are
// called in the order they were added, and the tags tell them apart.
template <class T>
T* Rec(GameObject* go, std::string tag) {
    auto* r = go->AddComponent<T>();
    r->tag = std::move(tag);
    return r;
}

using Lines = std::vector<std::string>;

} // namespace

class UiTest : public EngineTest {
protected:
    // Without this, lines logged by an earlier test in the same process would show up in the exact
    // comparisons of the next one.
    void SetUp() override { Events().clear(); }

    // An overlay canvas on a 1920 x 1080 screen at scale 1: world units are screen pixels.
    RectTransform* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        // The canvas keeps its default render mode, which the tests treat as overlay; the camera
        // test switches its canvas over afterwards.
        GameObject* go = CreateUIObject(name);
        auto* canvas = go->AddComponent<Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        return go->transformAs<RectTransform>();
    }

    // An image centred on `center` (screen pixels, for a child of a root canvas).
    GameObject* Panel(const std::string& name, Transform* parent, Vec2 center, Vec2 size) {
        GameObject* go = CreateUIObject(name, parent);
        auto* rt = go->transformAs<RectTransform>();
        rt->SetSizeDelta(size);
        // This sets the world position, so a panel nested in another one also takes screen pixels
        // and not an offset from its parent. It names the centre because the default pivot is in
        // the middle.
        rt->SetPosition({center.x, center.y, 0});
        go->AddComponent<Image>();
        return go;
    }

    // Names in the order RaycastAll returns them, topmost first. An object without a raycast
    // target, such as a bare RectTransform, does not appear.
    static std::vector<std::string> Hits(Vec2 p) {
        std::vector<std::string> out;
        for (auto& r : EventSystem::current().RaycastAll(p)) out.push_back(r.gameObject->name());
        return out;
    }

    // Press and release are queued together and handled within one frame, in queue order. There is
    // no move between them, so a tap cannot turn into a drag.
    void Tap(int id, Vec2 p) {
        Input::QueuePointerDown(id, p);
        Input::QueuePointerUp(id, p);
        Frame();
    }
};

// ---- layout ---------------------------------------------------------------------------------------

TEST_F(UiTest, RectFollowsAnchorsPivotAndSizeDeltaInTheParentRect) {
    // Each case is one layout within the same parent. Taking "middle half, left pivot": the
    // anchors span 25% to 75% of 800, which is -200 to 200 from the centre, so the width is 400 +
    // 10 = 410. The pivot is at the left end, -200, plus the anchored 3, giving -197.
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Rect rect;        // local, relative to the pivot
        Vec2 localPos;    // pivot in the parent (whose pivot is its centre)
    };
    // Parent: 800 x 600, pivot at its centre, so its rect is (-400, -300) .. (400, 300).
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {10, 20}, {-50, -25, 100, 50}, {10, 20}},
        {"stretched with a margin", {0, 0}, {1, 1}, {.5f, .5f}, {-20, -40}, {0, 0}, {-390, -280, 780, 560}, {0, 0}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 100}, {-10, -10}, {-100, -100, 100, 100}, {390, 290}},
        {"bottom bar", {0, 0}, {1, 0}, {.5f, 0}, {0, 80}, {0, 5}, {-400, 0, 800, 80}, {0, -295}},
        {"middle half, left pivot", {.25f, .5f}, {.75f, .5f}, {0, .5f}, {10, 30}, {3, 0}, {0, -15, 410, 30}, {-197, 0}},
    };
    // The parent keeps its default centred anchors and pivot, so it lands on the middle of the
    // screen and the expected world corners can be worked out from there.
    auto* root = MakeCanvas("canvas");
    GameObject* parentGo = CreateUIObject("parent", root);
    auto* parent = parentGo->transformAs<RectTransform>();
    parent->SetSizeDelta({800, 600});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* rt = CreateUIObject(c.what, parent)->transformAs<RectTransform>();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        // The size is the anchor span plus sizeDelta, so a negative delta on a stretched rect is a
        // margin: 800 - 20 = 780 wide. The origin is minus the pivot times the size, here -390.
        EXPECT_EQ(rt->rect(), c.rect);
        EXPECT_EQ(rt->localPosition(), Vec3(c.localPos));
        // World corners: the parent sits at the screen centre, at scale 1.
        const auto corners = rt->GetWorldCorners();
        const Vec2 center{960, 540};
        // Corner 0 is the bottom-left and corner 2 the top-right. Checking these two opposite
        // corners fixes the whole rect, as nothing is rotated.
        EXPECT_EQ(corners[0], Vec3(center + c.localPos + c.rect.min()));
        EXPECT_EQ(corners[2], Vec3(center + c.localPos + c.rect.max()));
    }
}

// Follows two children through parent resizes, a world-space move, re-parenting and copying. The
// steps build on each other: the corner child's place at one step is the start of the next, so a
// changed number shifts the expectations after it.
TEST_F(UiTest, OffsetsAndAnchorsKeepChildrenPlacedWhenTheParentOrTheTransformChanges) {
    auto* root = MakeCanvas("canvas");
    auto* parent = CreateUIObject("parent", root)->transformAs<RectTransform>();
    parent->SetSizeDelta({800, 600});

    // Offsets: a stretched child inset 10/20 at the bottom-left and 30/40 at the top-right.
    auto* inset = CreateUIObject("inset", parent)->transformAs<RectTransform>();
    inset->SetAnchors({0, 0}, {1, 1});
    inset->SetOffsetMin({10, 20});
    inset->SetOffsetMax({-30, -40});
    // 800 - 10 - 30 = 760 and 600 - 20 - 40 = 540. Setting the maximum offset must leave the
    // minimum edge where it was, which the corner and the two offset reads below confirm.
    EXPECT_EQ(inset->rect().size(), (Vec2{760, 540}));
    EXPECT_EQ(inset->GetWorldCorners()[0], (Vec3{960 - 400 + 10, 540 - 300 + 20, 0}));
    EXPECT_EQ(inset->offsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(inset->offsetMax(), (Vec2{-30, -40}));

    // A child anchored to the top-right corner follows the corner when the parent grows.
    auto* corner = CreateUIObject("corner", parent)->transformAs<RectTransform>();
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetAnchoredPosition({-10, -10});
    parent->SetSizeDelta({1000, 800});
    // The anchored position is the stored layout and stays as it was; the world position is what
    // moves. Half of 1000 x 800 puts the parent's corner at 500, 400 from the screen centre.
    EXPECT_EQ(corner->anchoredPosition(), (Vec2{-10, -10}));
    EXPECT_EQ(corner->position(), (Vec3{960 + 500 - 10, 540 + 400 - 10, 0}));
    EXPECT_EQ(inset->rect().size(), (Vec2{960, 740})) << "stretched sizes follow the parent";

    // A move through the Transform API becomes the anchored position.
    corner->SetPosition({960 + 400, 540, 0});
    // The parent's top-right corner is at (1460, 940) and the child was moved to (1360, 540), so
    // the difference is (-100, -400). Once the parent shrinks back, its corner is at (1360, 840)
    // and the child ends at (1260, 440).
    EXPECT_EQ(corner->anchoredPosition(), (Vec2{-100, -400}));
    parent->SetSizeDelta({800, 600});
    EXPECT_EQ(corner->position(), (Vec3{960 + 300, 540 - 100, 0})) << "and is kept relative to the corner";

    // Re-parenting: keeping the world pose, or keeping the anchored position.
    auto* other = CreateUIObject("other", root)->transformAs<RectTransform>();
    other->SetSizeDelta({200, 200});
    other->SetAnchoredPosition({-500, 0});
    const Vec3 world = corner->position();
    corner->SetParent(other, true);
    EXPECT_EQ(corner->position(), world);
    // The top-right corner of the new parent is at (960 - 500 + 100, 540 + 100) = (560, 640). To
    // stay at (1260, 440) the child needs an anchored position of (700, -200).
    EXPECT_EQ(corner->anchoredPosition(), (Vec2{1260 - 960 + 500 - 100, 440 - 540 - 100}));
    // Goes back to the first parent and resets the offset, so that the second move to `other`
    // starts from a known anchored position and shows the other mode: the offset is kept and the
    // world position changes.
    corner->SetParent(parent, false);
    corner->SetAnchoredPosition({-10, -10});
    corner->SetParent(other, false);
    EXPECT_EQ(corner->anchoredPosition(), (Vec2{-10, -10}));
    EXPECT_EQ(corner->position(), (Vec3{960 - 500 + 100 - 10, 540 + 100 - 10, 0}));

    // A copy under another parent keeps the anchored layout of the original.
    GameObject* copy = Instantiate(corner->gameObject(), parent);
    auto* crt = copy->transformAs<RectTransform>();
    EXPECT_EQ(crt->anchoredPosition(), (Vec2{-10, -10}));
    EXPECT_EQ(crt->position(), (Vec3{960 + 400 - 10, 540 + 300 - 10, 0}));
}

// The scale blends the width and height ratios by `match`, 0 for width and 1 for height. The blend
// is geometric: 2400 x 1080 against 1920 x 1080 has ratios 1.25 and 1, and at 0.5 gives sqrt(1.25)
// = 1.118034, where a plain average would give 1.125.
TEST_F(UiTest, ScalerScalesWithTheScreenAndTheRootRectIsTheScreenOverTheScale) {
    struct Case {
        int w, h;
        float match;
        float scale;
    };
    const Case cases[] = {
        {1920, 1080, 0, 1},          {3840, 2160, 0.5f, 2},      {2400, 1080, 0, 1.25f},
        {2400, 1080, 1, 1},          {2400, 1080, 0.5f, 1.118034f}, {1280, 720, 0, 0.6666667f},
        {1080, 2400, 1, 2.2222222f},
    };
    auto* root = MakeCanvas("canvas");
    auto* scaler = root->gameObject().AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({1920, 1080});
    auto* full = CreateUIObject("full", root)->transformAs<RectTransform>();
    // Anchors at the full range with a zero sizeDelta make this child the same size as the root
    // rect, so its world corners show root size and scale combined.
    full->SetAnchors({0, 0}, {1, 1});
    full->SetSizeDelta({0, 0});
    auto* canvas = root->gameObject().GetComponent<Canvas>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        Screen::SetSize(c.w, c.h);
        scaler->SetMatchWidthOrHeight(c.match);
        // A frame runs after the screen size and match value change, before the scale and the root
        // rect are read.
        Frame();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        // At 2400 wide and scale 1.25 the root is 1920 units wide. The tolerances allow for the
        // rounding of the division and of scaling back to pixels.
        EXPECT_NEAR(root->rect().width, c.w / c.scale, 1e-2f);
        EXPECT_NEAR(root->rect().height, c.h / c.scale, 1e-2f);
        // A stretched child covers the screen exactly, in pixels.
        const auto corners = full->GetWorldCorners();
        EXPECT_NEAR(corners[0].x, 0, 1e-2f);
        EXPECT_NEAR(corners[0].y, 0, 1e-2f);
        EXPECT_NEAR(corners[2].x, c.w, 1e-2f);
        EXPECT_NEAR(corners[2].y, c.h, 1e-2f);
    }
}

// ---- ray casts ------------------------------------------------------------------------------------

TEST_F(UiTest, TopmostTargetWinsAndSkippedTargetsLetTheHitThrough) {
    // All three panels share a centre but differ in size: back covers 300 to 700, front 400 to 600
    // and popup 450 to 550. The point (680, 500) is therefore in back alone, and (800, 500) is in
    // none of them.
    auto* low = MakeCanvas("low", 0);
    auto* high = MakeCanvas("high", 5);
    Panel("back", low, {500, 500}, {400, 400});
    GameObject* front = Panel("front", low, {500, 500}, {200, 200});
    GameObject* popup = Panel("popup", high, {500, 500}, {100, 100});
    const Vec2 p{500, 500};

    EXPECT_EQ(Hits(p), (Lines{"popup", "front", "back"}))
        << "the higher sorting order first, then later siblings before earlier ones";
    EXPECT_EQ(Hits({680, 500}), (Lines{"back"}));
    EXPECT_TRUE(Hits({800, 500}).empty());

    auto* group = popup->AddComponent<CanvasGroup>();
    group->SetAlpha(0);
    EXPECT_EQ(Hits(p).front(), "popup") << "alpha does not stop hits";
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(Hits(p), (Lines{"front", "back"}));
    group->SetBlocksRaycasts(true);
    // The popup's own group blocks ray casts at this point, so losing the hit shows that groups
    // combine up the hierarchy: one group that lets hits through is enough.
    high->gameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_EQ(Hits(p).front(), "front") << "a group above blocks the subtree";
    group->SetIgnoreParentGroups(true);
    EXPECT_EQ(Hits(p).front(), "popup") << "unless a group below ignores its parents";
    // Takes the popup out of the hits for the rest of the test, so that front is the topmost
    // target when its own switches are tried.
    group->SetBlocksRaycasts(false);

    front->GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(Hits(p), (Lines{"back"}));
    front->GetComponent<Image>()->SetRaycastTarget(true);
    front->SetActive(false);
    EXPECT_EQ(Hits(p), (Lines{"back"}));
    front->SetActive(true);
    // The third way to take front out: its object stays active and just the image is disabled.
    // Each of the three is undone before the next, so each is tested on its own.
    front->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(Hits(p), (Lines{"back"}));

    // Inside a RectMask2D only the part within the mask takes hits.
    GameObject* viewport = CreateUIObject("viewport", low);
    // The mask covers x from 1350 to 1450 while the content covers 1200 to 1600. The second probe,
    // at 1520, is inside the content but outside the mask. The viewport has no image, so it is not
    // listed itself.
    viewport->transformAs<RectTransform>()->SetSizeDelta({100, 100});
    viewport->transformAs<RectTransform>()->SetPosition({1400, 500, 0});
    viewport->AddComponent<RectMask2D>();
    Panel("content", viewport->transformAs<RectTransform>(), {1400, 500}, {400, 100});
    EXPECT_EQ(Hits({1420, 500}), (Lines{"content"}));
    EXPECT_TRUE(Hits({1520, 500}).empty());

    EXPECT_TRUE(EventSystem::current().IsPointerOverGameObject(Input::MousePointerId(0)) == false);
    // The press is left without a release so that pointer 3 is still held when the query is made.
    // The frame is needed because queued input is dispatched there.
    Input::QueuePointerDown(3, {500, 500});
    Frame();
    EXPECT_TRUE(EventSystem::current().IsPointerOverGameObject(3));
    EXPECT_FALSE(EventSystem::current().IsPointerOverGameObject(4)) << "a pointer that is not down";
}

// ---- dispatch -------------------------------------------------------------------------------------

TEST_F(UiTest, PressGoesUpToTheFirstObjectWithADownHandlerAndToAllItsHandlers) {
    auto* root = MakeCanvas("canvas");
    GameObject* outer = Panel("outer", root, {500, 500}, {300, 300});
    GameObject* middle = Panel("middle", outer->transformAs<RectTransform>(), {500, 500}, {200, 200});
    Panel("leaf", middle->transformAs<RectTransform>(), {500, 500}, {100, 100});
    // The two press recorders on the outer object are added around the click recorder on the
    // middle one, so the log also shows that all handlers on the chosen object are called, in the
    // order they were added.
    Rec<PressRecorder>(outer, "outerA");
    Rec<ClickRecorder>(middle, "middle"); // a click handler below the press handler
    Rec<PressRecorder>(outer, "outerB");

    Tap(0, {500, 500});
    EXPECT_EQ(Events(), (Lines{"outerA:Down#0", "outerB:Down#0", "outerA:Up#0", "outerB:Up#0"}))
        << "the press object is the outer one, so the middle click handler is not it";

    // With no down handler anywhere above, the first click handler takes the press and the click.
    Events().clear();
    // With both press recorders gone, the search for a down handler finds none from the leaf up to
    // the root, and the press falls back to the nearest object that can be clicked.
    for (auto* r : outer->GetComponents<PressRecorder>()) Destroy(r);
    Tap(0, {500, 500});
    EXPECT_EQ(Events(), (Lines{"middle:Click#0"}));

    // The press data names the pressed object and where the press was.
    Events().clear();
    // The middle object now has a down handler as well as its click handler, and the pointer is
    // held so that its data describes a press in progress. The point is off the panel's centre, so
    // a result built from the centre would not match.
    Rec<PressRecorder>(middle, "middlePress");
    Input::QueuePointerDown(0, {510, 490});
    Frame();
    const PointerEventData* d = EventSystem::current().GetPointerEventData(0);
    ASSERT_NE(d, nullptr);
    // pointerPress is the object whose handler took the press, while rawPointerPress is the object
    // that was hit. They differ here because the leaf has no handler of its own.
    EXPECT_EQ(d->pointerPress.get(), middle);
    EXPECT_EQ(d->rawPointerPress->name(), "leaf");
    EXPECT_EQ(d->pressPosition, (Vec2{510, 490}));
    EXPECT_EQ(d->pointerCurrentRaycast.worldPosition, (Vec3{510, 490, 0}));
    EXPECT_EQ(d->pressEventCamera.get(), nullptr) << "an overlay canvas has no camera";
}

TEST_F(UiTest, ReleaseGoesToThePressedObjectAndClicksOnlyOverIt) {
    auto* root = MakeCanvas("canvas");
    GameObject* a = Panel("a", root, {300, 300}, {100, 100});
    GameObject* b = Panel("b", root, {800, 300}, {100, 100});
    // Each panel has both a press and a click recorder under its own name, so an event sent to the
    // wrong panel would show up as a line starting with the other name.
    for (GameObject* go : {a, b}) {
        Rec<PressRecorder>(go, go->name());
        Rec<ClickRecorder>(go, go->name());
    }

    // Pressed on a, released over b: a gets its release and no click; b gets nothing.
    Input::QueuePointerDown(0, {300, 300});
    Frame();
    Input::QueuePointerMove(0, {800, 300});
    Frame();
    Input::QueuePointerUp(0, {800, 300});
    Frame();
    EXPECT_EQ(Events(), (Lines{"a:Down#0", "a:Up#0"}));

    // Released in empty space: the same.
    Events().clear();
    Input::QueuePointerDown(0, {300, 300});
    // There is no move before this release, so the release position itself has to be hit-tested to
    // find that the pointer has left the panel.
    Input::QueuePointerUp(0, {1500, 900});
    Frame();
    EXPECT_EQ(Events(), (Lines{"a:Down#0", "a:Up#0"}));

    // Pressed and released over a (even after wandering off): release, then click.
    Events().clear();
    Input::QueuePointerDown(0, {300, 300});
    // The pointer travels 500 px, but nothing here handles drags, so no drag starts that could
    // cost the panel its click. What counts is where the pointer is at the release.
    Input::QueuePointerMove(0, {800, 300});
    Input::QueuePointerMove(0, {310, 290});
    Input::QueuePointerUp(0, {310, 290});
    Frame();
    EXPECT_EQ(Events(), (Lines{"a:Down#0", "a:Up#0", "a:Click#0"}));

    // A cancelled pointer is released without a click.
    Events().clear();
    Input::QueuePointerDown(0, {300, 300});
    // The position is still over the panel, so a normal release here would have clicked; the
    // cancel alone makes the difference. The up event is still sent, so a held control can let go.
    Input::QueuePointerCancel(0, {300, 300});
    Frame();
    EXPECT_EQ(Events(), (Lines{"a:Down#0", "a:Up#0"}));
}

// Each pointer has its own press, drag and threshold state. Both widgets record press and drag
// events, and the pointer id in every line shows that neither finger's events reach the other's
// widget.
TEST_F(UiTest, TwoPointersPressDragAndReleaseTwoWidgetsIndependently) {
    auto* root = MakeCanvas("canvas");
    GameObject* stick = Panel("stick", root, {300, 300}, {200, 200});
    GameObject* fire = Panel("fire", root, {1600, 300}, {200, 200});
    for (GameObject* go : {stick, fire}) {
        Rec<PressRecorder>(go, go->name());
        Rec<DragRecorder>(go, go->name());
    }

    Input::QueuePointerDown(0, {300, 300});
    Input::QueuePointerDown(1, {1600, 300});
    Frame();
    // Moves of 40 and 30 px are both past the default drag threshold, so each gives a BeginDrag
    // and then a Drag for the same move.
    Input::QueuePointerMove(0, {340, 300});
    Input::QueuePointerMove(1, {1600, 330});
    Frame();
    Input::QueuePointerUp(1, {1650, 330}); // the second finger lifts first, off its widget
    Frame();
    // Pointer 0 is still dragging after pointer 1 has ended, so this move gives one more Drag and
    // no second BeginDrag.
    Input::QueuePointerMove(0, {360, 300});
    Frame();
    Input::QueuePointerUp(0, {360, 300});
    Frame();

    // On release the Up comes before the EndDrag, and the position carried by the release adds no
    // Drag of its own. Press and drag belong to the same object here, so the drag's start does not
    // release the press early.
    EXPECT_EQ(Events(), (Lines{"stick:Down#0", "fire:Down#1", "stick:BeginDrag#0", "stick:Drag#0", "fire:BeginDrag#1",
                               "fire:Drag#1", "fire:Up#1", "fire:EndDrag#1", "stick:Drag#0", "stick:Up#0",
                               "stick:EndDrag#0"}));
}

TEST_F(UiTest, DragStartsPastTheThresholdAndGoesToTheFirstDragHandlerUpward) {
    auto* root = MakeCanvas("canvas");
    GameObject* surface = Panel("surface", root, {960, 540}, {1000, 800});
    // The button has no drag handler, so a drag that starts on it looks upward and finds the
    // surface. This is the usual case of a button inside a scrolling area.
    GameObject* button = Panel("button", surface->transformAs<RectTransform>(), {960, 540}, {100, 100});
    Rec<DragRecorder>(surface, "surface");
    Rec<PressRecorder>(button, "button");
    Rec<ClickRecorder>(button, "button");

    Input::QueuePointerDown(0, {960, 540});
    Input::QueuePointerMove(0, {966, 540});
    Input::QueuePointerMove(0, {969, 540}); // 9 px from the press: still a tap
    Frame();
    EXPECT_EQ(Events(), (Lines{"button:Down#0"}));

    // 10 px: the surface takes the drag; the button is released and will not be clicked.
    Input::QueuePointerMove(0, {970, 540});
    Input::QueuePointerMove(0, {960, 540});
    Input::QueuePointerUp(0, {960, 540});
    Frame();
    // The button gets its Up between BeginDrag and the first Drag, since another object took over
    // the pointer. The later release happens right over the button and yet gives no click.
    EXPECT_EQ(Events(), (Lines{"button:Down#0", "surface:BeginDrag#0", "button:Up#0", "surface:Drag#0", "surface:Drag#0",
                               "surface:EndDrag#0"}));

    // The threshold is a setting.
    Events().clear();
    // A move of 25 px was a drag under the default threshold and is a tap under 30, so the button
    // keeps its press and gets its click.
    EventSystem::current().pixelDragThreshold = 30;
    Input::QueuePointerDown(0, {960, 540});
    Input::QueuePointerMove(0, {985, 540});
    Input::QueuePointerUp(0, {960, 540});
    Frame();
    EXPECT_EQ(Events(), (Lines{"button:Down#0", "button:Up#0", "button:Click#0"}));
}

// Checks the enabled state at different moments: before a press, during a hold, and in the middle
// of dispatching one event. The parent has a press handler of its own, so an event wrongly
// redirected upward would appear in the log.
TEST_F(UiTest, DisabledOrInactiveHandlersGetNothing) {
    auto* root = MakeCanvas("canvas");
    GameObject* parent = Panel("parent", root, {500, 500}, {300, 300});
    GameObject* child = Panel("child", parent->transformAs<RectTransform>(), {500, 500}, {100, 100});
    Rec<PressRecorder>(parent, "parent");
    auto* childPress = Rec<PressRecorder>(child, "child");
    auto* childClick = Rec<ClickRecorder>(child, "child");

    // Both handlers have to be off for the child to be passed over: with the click recorder still
    // on, it could be taken as a target for clicks. The child's image still takes the hit, and the
    // search goes on to the parent.
    childPress->SetEnabled(false);
    childClick->SetEnabled(false);
    Tap(0, {500, 500});
    EXPECT_EQ(Events(), (Lines{"parent:Down#0", "parent:Up#0"})) << "the press passes the disabled handlers";

    // Disabled between the press and the release: no release, no click.
    Events().clear();
    childPress->SetEnabled(true);
    childClick->SetEnabled(true);
    Input::QueuePointerDown(0, {500, 500});
    Frame();
    // The press object was chosen at the press and stays the child. Its release finds no enabled
    // handler and is dropped, not handed to the parent.
    childPress->SetEnabled(false);
    childClick->SetEnabled(false);
    Input::QueuePointerUp(0, {500, 500});
    Frame();
    EXPECT_EQ(Events(), (Lines{"child:Down#0"}));

    // Hidden while held: nothing more reaches it.
    Events().clear();
    childPress->SetEnabled(true);
    Input::QueuePointerDown(0, {500, 500});
    Frame();
    // With the child hidden, the parent is what lies under the pointer at the release, but it was
    // not pressed and so it gets nothing.
    child->SetActive(false);
    Input::QueuePointerUp(0, {500, 500});
    Frame();
    EXPECT_EQ(Events(), (Lines{"child:Down#0"}));

    // A handler that destroys its object during the press: the others on it are skipped.
    Events().clear();
    // On the child the order of the down handlers is the first recorder, the killer, then "late".
    // The first one logs, the killer destroys the object, and "late" is skipped. No Up follows,
    // because the pressed object is gone.
    child->SetActive(true);
    struct Killer : public Behaviour, public IPointerDownHandler {
        void OnPointerDown(PointerEventData&) override { Destroy(&gameObject()); }
    };
    child->AddComponent<Killer>();
    Rec<PressRecorder>(child, "late");
    Tap(0, {500, 500});
    EXPECT_EQ(Events(), (Lines{"child:Down#0"}));
}

// ---- conversions ----------------------------------------------------------------------------------

TEST_F(UiTest, ScreenPointToLocalPointInRectangle) {
    auto* root = MakeCanvas("canvas");
    auto* rt = CreateUIObject("rect", root)->transformAs<RectTransform>();
    rt->SetSizeDelta({200, 100});
    struct Case {
        const char* what;
        Vec3 euler;
        Vec3 scale;
        Vec2 pivot;
        Vec2 screen;
        Vec2 local;
        bool inside;
    };
    // The rect is 200 x 100 with its pivot on the screen centre (960, 540), and the local point is
    // the screen offset with the rect's rotation and scale undone. Turned by 90 degrees, the
    // offset (10, 20) becomes (20, -10); scaled by two, an offset of 100 becomes 50.
    const Case cases[] = {
        {"centre", {}, {1, 1, 1}, {.5f, .5f}, {960, 540}, {0, 0}, true},
        {"top-right corner", {}, {1, 1, 1}, {.5f, .5f}, {1059, 589}, {99, 49}, true},
        {"beyond the right edge", {}, {1, 1, 1}, {.5f, .5f}, {1061, 540}, {101, 0}, false},
        {"bottom-left pivot", {}, {1, 1, 1}, {0, 0}, {970, 550}, {10, 10}, true},
        {"turned 90 degrees", {0, 0, 90}, {1, 1, 1}, {.5f, .5f}, {970, 560}, {20, -10}, true},
        {"scaled twice", {}, {2, 2, 1}, {.5f, .5f}, {1060, 540}, {50, 0}, true},
        {"flat z scale", {}, {1, 1, 0}, {.5f, .5f}, {1000, 500}, {40, -40}, true},
        {"mirrored about y", {0, 180, 0}, {1, 1, 1}, {.5f, .5f}, {1000, 540}, {-40, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt->SetPivot(c.pivot);
        // At an anchored position of zero the pivot sits on the screen centre whatever the pivot
        // is. With the pivot at the bottom-left the rect therefore extends up and to the right of
        // that point.
        rt->SetAnchoredPosition({0, 0});
        rt->SetLocalEulerAngles(c.euler);
        rt->SetLocalScale(c.scale);
        // The start value matches none of the expected points, so a call that returned true
        // without writing a result would fail the checks.
        Vec2 local{-1, -1};
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, c.screen, nullptr, local));
        EXPECT_NEAR(local.x, c.local.x, 1e-3f);
        EXPECT_NEAR(local.y, c.local.y, 1e-3f);
        // The containment test has to agree with the converted point: x = 99 is within the half
        // width of 100, and x = 101 is not.
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(*rt, c.screen, nullptr), c.inside);
    }

    // Scaled to nothing, or edge-on: no point, and `local` is left alone.
    Vec2 local{7, 7};
    // The last case left the rect turned about y, so the rotation is cleared first and the zero
    // scale is the sole reason for the failure.
    rt->SetLocalEulerAngles({});
    rt->SetLocalScale({0, 0, 0});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {960, 540}, nullptr, local));
    rt->SetLocalScale({1, 1, 1});
    // Turned by 90 degrees about y, the rect's plane runs along the viewing direction, so the ray
    // through the screen point is parallel to it and has no single crossing point.
    rt->SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {960, 540}, nullptr, local));
    EXPECT_EQ(local, (Vec2{7, 7}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {960, 540}, nullptr));
}

// Here world units are no longer screen pixels, so each conversion has to go through the camera.
// The camera is placed off the origin to expose any step that ignores its position.
TEST_F(UiTest, CameraCanvasFillsTheViewAndConvertsThroughItsCamera) {
    GameObject* camGo = GameObject::Create("camera");
    camGo->transform().SetPosition({3, 1, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 5;

    auto* root = MakeCanvas("world canvas");
    auto* canvas = root->gameObject().GetComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(cam);
    canvas->SetPlaneDistance(10);
    GameObject* button = Panel("button", root, {0, 0}, {200, 100});
    // Replaces the world position that Panel() gave it, as that helper assumes pixels. The
    // anchored position is in canvas units and holds in this mode too.
    button->transformAs<RectTransform>()->SetAnchoredPosition({400, 200});
    Rec<ClickRecorder>(button, "button");
    // A frame runs before the checks, after the mode, camera and distance have been set, so that
    // the canvas is placed in front of the camera.
    Frame();

    EXPECT_EQ(canvas->eventCamera(), cam);
    EXPECT_EQ(root->rect().size(), (Vec2{1920, 1080}));
    // The camera is at z = -10 and the plane is 10 away, which gives z = 0; x and y follow the
    // camera.
    EXPECT_EQ(root->position(), (Vec3{3, 1, 0})) << "plane distance in front of the camera";
    // One canvas unit is one pixel: the button's centre is 400 / 200 px from the screen centre.
    const Vec2 onScreen = RectTransformUtility::WorldToScreenPoint(cam, button->transform().position());
    EXPECT_NEAR(onScreen.x, 960 + 400, 1e-2f);
    EXPECT_NEAR(onScreen.y, 540 + 200, 1e-2f);
    Vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*button->transformAs<RectTransform>(),
                                                                        {1360 + 50, 740 - 20}, cam, local));
    EXPECT_NEAR(local.x, 50, 1e-2f);
    EXPECT_NEAR(local.y, -20, 1e-2f);

    // This point is 40 right and 20 up from the button's centre, inside its half size of 100 x 50,
    // so the click has to be found by a ray cast through the camera.
    Tap(0, {1400, 760});
    EXPECT_EQ(Events(), (Lines{"button:Click#0"}));
    // The pointer's data can still be read after the release, and it names the canvas camera where
    // an overlay canvas gives null.
    EXPECT_EQ(EventSystem::current().GetPointerEventData(0)->pressEventCamera.get(), cam);
}

// ---- drawing --------------------------------------------------------------------------------------

TEST_F(UiTest, CanvasesSubmitTheirItemsInDrawOrderWithGroupAlpha) {
    // The canvas that is drawn last is created first, so the expected order must come from the
    // sorting order and not from creation.
    auto* top = MakeCanvas("top", 10);
    auto* bottom = MakeCanvas("bottom", 0);
    GameObject* dialog = Panel("dialog", top, {960, 540}, {400, 300});
    dialog->GetComponent<Image>()->SetColor({1, 0, 0, 0.8f});
    dialog->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    GameObject* labelGo = CreateUIObject("label", dialog->transformAs<RectTransform>());
    auto* label = labelGo->AddComponent<Text>();
    label->SetText("<b>+5</b> <sprite=0>");
    label->SetFontSize(30);
    label->SetAlignment(TextAnchor::MiddleCenter);
    GameObject* bar = Panel("bar", bottom, {100, 50}, {200, 100});
    auto* barImage = bar->GetComponent<Image>();
    barImage->SetType(Image::Type::Filled);
    barImage->SetFillAmount(0.25f);
    // A group with alpha 0 drops its items from the draw list, though the same setting leaves ray
    // casts working.
    Panel("hidden", bottom, {100, 50}, {10, 10})->AddComponent<CanvasGroup>()->SetAlpha(0);

    // Scale factor 2: sizes in pixels double.
    Screen::SetSize(3840, 2160);
    // The scalers keep their default settings, which give a factor of 2 on this screen. The panels
    // were placed at scale 1, and their offsets from the centre double as well: the bar's centre
    // goes from (100, 50) to (200, 100).
    top->gameObject().AddComponent<CanvasScaler>();
    bottom->gameObject().AddComponent<CanvasScaler>();
    Frame();

    const auto& items = RenderModule::Get().drawList().canvas;
    ASSERT_EQ(items.size(), 3u) << "the alpha-0 panel is not drawn";
    EXPECT_EQ(items[0].sourceId, barImage->GetInstanceID()) << "the lower sorting order first";
    EXPECT_EQ(items[0].fillMethod, CanvasFillMethod::Horizontal);
    EXPECT_FLOAT_EQ(items[0].fillAmount, 0.25f);
    EXPECT_EQ(items[0].corners[0], (Vec2{0, 0}));
    // The bar is 200 x 100 units, so at factor 2 it covers 400 x 200 pixels. The corners describe
    // the whole rect; the fill of a quarter is passed on separately and does not shrink them.
    EXPECT_EQ(items[0].corners[2], (Vec2{400, 200}));

    EXPECT_EQ(items[1].kind, CanvasDrawKind::Image);
    EXPECT_EQ(items[1].color, (Color{1, 0, 0, 0.4f})) << "colour alpha times group alpha";
    // Corner 1 is the top-left. The dialog of 400 x 300 units is 800 x 600 pixels, so it lies 400
    // left of and 300 above the screen centre (1920, 1080).
    EXPECT_EQ(items[1].corners[1], (Vec2{1920 - 400, 1080 + 300}));

    EXPECT_EQ(items[2].kind, CanvasDrawKind::Text);
    // The bold and sprite tags are taken out of the text and the space between them stays, which
    // is why the result ends in a blank.
    EXPECT_EQ(items[2].text, "+5 ");
    EXPECT_FLOAT_EQ(items[2].fontSize, 60);
    EXPECT_EQ(items[2].alignment, 4);
    // The group sits on the dialog, and its alpha also applies to the label below it.
    EXPECT_FLOAT_EQ(items[2].color.a, 0.5f);
    label->SetRichText(false);
    // The draw list is built per frame, so the change shows after another one. With rich text off
    // the tags are ordinary characters.
    Frame();
    EXPECT_EQ(RenderModule::Get().drawList().canvas[2].text, "<b>+5</b> <sprite=0>");
}

// ---- controls -------------------------------------------------------------------------------------

TEST_F(UiTest, ButtonClicksOnlyWhenInteractableAtTheMomentOfTheClick) {
    auto* root = MakeCanvas("canvas");
    GameObject* go = Panel("button", root, {500, 500}, {200, 100});
    auto* guard = go->AddComponent<BlockOnRelease>(); // its up handler runs before the click
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    Tap(0, {500, 500});
    EXPECT_EQ(clicks, 1);
    // Arms the guard. The second tap starts on an interactable button and the release turns it
    // off, so the state has to be checked again at the click and not just at the press.
    guard->control = button;
    Tap(0, {500, 500});
    EXPECT_EQ(clicks, 1) << "made non-interactable by the release";
    EXPECT_FALSE(button->interactable());

    // The guard is disarmed first; otherwise the next release would turn the button off again and
    // the later checks could not tell the group's effect from the guard's.
    guard->control = nullptr;
    button->SetInteractable(true);
    auto* group = root->gameObject().AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    // interactable() is the button's own flag, while IsInteractable() also takes the groups above
    // into account. The flag is true here and the group alone makes the result false.
    EXPECT_FALSE(button->IsInteractable());
    Tap(0, {500, 500});
    EXPECT_EQ(clicks, 1) << "a group above turns it off";
    group->SetInteractable(true);

    // Mouse buttons go through the same dispatch as touches but with their own pointers. The
    // left-button click below shows that the mouse works, so the missing click here is due to
    // which button was used.
    Input::QueueMouseButtonDown(1, {500, 500});
    Input::QueueMouseButtonUp(1, {500, 500});
    Frame();
    EXPECT_EQ(clicks, 1) << "the right button does not click";
    Input::QueueMouseButtonDown(0, {500, 500});
    Input::QueueMouseButtonUp(0, {500, 500});
    Frame();
    EXPECT_EQ(clicks, 2);

    // The disabled tint is drawn on the target graphic.
    button->SetInteractable(false);
    Frame();
    EXPECT_EQ(RenderModule::Get().drawList().canvas.at(0).color, button->colors().disabledColor);
}

// Walks one group through a forced switch, a refused switch-off, a silent change and a permitted
// switch-off. The log is kept across the steps, so its size also proves that nothing was reported
// where nothing should be.
TEST_F(UiTest, ToggleReportsOnlyChangesAndItsGroupKeepsOneOn) {
    auto* root = MakeCanvas("canvas");
    auto* group = root->gameObject().AddComponent<ToggleGroup>();
    std::vector<std::string> log;
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        GameObject* go = Panel("t" + std::to_string(i), root, {200.0f + 300 * i, 500}, {100, 100});
        auto* t = go->AddComponent<Toggle>();
        t->SetGroup(group);
        // The index is captured by value because the listener outlives the loop step, while the
        // log is shared by reference. The panels are centred at x = 200, 500 and 800.
        t->onValueChanged.AddListener([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "on" : "off")); });
        toggles.push_back(t);
    }
    Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(group->AnyTogglesOn()) << "the group never turns a toggle on by itself";

    toggles[0]->SetIsOn(true);
    toggles[0]->SetIsOn(true);
    EXPECT_EQ(log, (Lines{"0on"})) << "only a change is reported";

    Tap(0, {800, 500}); // a click on the third
    EXPECT_EQ(log, (Lines{"0on", "0off", "2on"})) << "the others turn off first";
    // Turning off the last toggle would leave the group with none on, so the request is refused
    // and no event is sent.
    toggles[2]->SetIsOn(false);
    EXPECT_TRUE(toggles[2]->isOn()) << "the last one on stays on without allowSwitchOff";
    EXPECT_EQ(log.size(), 3u);

    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(toggles[2]->isOn()) << "a silent set turns the others off silently";
    EXPECT_EQ(log.size(), 3u);

    // Once the group allows it, the same request that was refused above goes through and is
    // reported.
    group->SetAllowSwitchOff(true);
    toggles[1]->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(log.back(), "1off");
}

// Covers the clamping by the bounds, the rounding to whole numbers and the mapping from pointer
// position to value. The listener collects each reported value, so repeated or missing events show
// up as well.
TEST_F(UiTest, SliderClampsToItsBoundsAndFollowsThePointer) {
    auto* root = MakeCanvas("canvas");
    GameObject* go = CreateUIObject("slider", root);
    go->transformAs<RectTransform>()->SetSizeDelta({400, 40});
    go->AddComponent<Image>();
    GameObject* area = CreateUIObject("handle area", go->transformAs<RectTransform>());
    auto* areaRt = area->transformAs<RectTransform>();
    // The area fills the slider, so the handle's track is the full 400 px, from 760 to 1160 on the
    // screen.
    areaRt->SetAnchors({0, 0}, {1, 1});
    areaRt->SetSizeDelta({0, 0});
    auto* handle = CreateUIObject("handle", areaRt)->transformAs<RectTransform>();
    handle->SetSizeDelta({20, 40});
    auto* slider = go->AddComponent<Slider>();
    slider->SetHandleRect(handle);
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    slider->SetValue(0.5f);
    // Lowering the maximum below the current value changes the value, so this setter sends an
    // event too.
    slider->SetMaxValue(0.3f);
    EXPECT_FLOAT_EQ(slider->value(), 0.3f) << "a lower maximum clamps the value";
    slider->SetMinValue(0.2f);
    slider->SetValue(0.1f);
    EXPECT_FLOAT_EQ(slider->value(), 0.2f);
    // The earlier request for 0.1 was already clamped to 0.2, so this one changes nothing. Raising
    // the minimum sent no event either, as 0.3 was still in range.
    slider->SetValue(0.2f);
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 0.3f, 0.2f})) << "one event per change";

    slider->SetMinValue(-10);
    slider->SetMaxValue(20);
    changes.clear();
    slider->SetValueWithoutNotify(-10);
    EXPECT_TRUE(changes.empty());
    slider->SetWholeNumbers(true);
    slider->SetValue(5.5f);
    EXPECT_FLOAT_EQ(slider->value(), 6);
    // The handle is placed through its anchors at the value's share of the range: (6 + 10) / 30.
    EXPECT_NEAR(handle->anchorMin().x, 16.0f / 30.0f, 1e-6f);

    // Pressing a quarter along the track and dragging to its end (no drag threshold).
    changes.clear();
    // The press at 860 is 100 of 400 px along, which gives -10 + 0.25 * 30 = -2.5. The 4 px move
    // is below the usual drag threshold and gives -2.2, which also rounds to -2, so just one
    // change is reported.
    Input::QueuePointerDown(0, {760 + 100, 540});
    Input::QueuePointerMove(0, {760 + 104, 540});
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), -2) << "a quarter of -10..20 is -2.5, rounded to even";
    // The pointer goes well past the end of the track at 1160. The slider keeps following the
    // pointer that pressed it and stops at its maximum.
    Input::QueuePointerMove(0, {1500, 540});
    Input::QueuePointerUp(0, {1500, 540});
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 20);
    EXPECT_EQ(changes, (std::vector<float>{-2, 20}));
}

// Goes through the cycle of opening, picking and dismissing the list, and checks that the caption
// follows the value while the listener hears of picks alone.
TEST_F(UiTest, DropdownOpensAListAndPicksAnOption) {
    auto* root = MakeCanvas("canvas");
    GameObject* go = Panel("language", root, {960, 800}, {300, 50});
    auto* dropdown = go->AddComponent<Dropdown>();
    auto* caption = CreateUIObject("caption", go->transformAs<RectTransform>())->AddComponent<Text>();
    dropdown->SetCaptionText(caption);
    dropdown->AddOptions(std::vector<std::string>{"English", "Vietnamese", "French"});
    std::vector<int> picked;
    dropdown->onValueChanged.AddListener([&](int v) { picked.push_back(v); });
    // Adding the options already updates the caption to the entry at the current value, 0, before
    // anything is picked.
    EXPECT_EQ(caption->text(), "English");
    // A silent set changes value and caption without a report, and it makes the later pick of
    // entry 1 a real change.
    dropdown->SetValueWithoutNotify(2);
    EXPECT_EQ(caption->text(), "French");
    EXPECT_TRUE(picked.empty());

    Tap(0, {960, 800});
    ASSERT_TRUE(dropdown->IsExpanded());
    // Rows of 40 below the control: the second row's centre is 25 + 40 + 20 below its centre.
    Tap(0, {960, 800 - 25 - 60});
    // The control's lower edge is at 775, so the rows span 775 to 735 and 735 to 695. The tap at
    // 715 hits the second one, which is index 1, and the pick also closes the list.
    EXPECT_EQ(picked, (std::vector<int>{1}));
    EXPECT_EQ(caption->text(), "Vietnamese");
    EXPECT_FALSE(dropdown->IsExpanded());

    // A click outside the open list closes it without a pick.
    Tap(0, {960, 800});
    ASSERT_TRUE(dropdown->IsExpanded());
    // This point is outside both the control and its rows, with no panel of the test below it, so
    // the open list itself has to take care of clicks elsewhere.
    Tap(0, {100, 100});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(picked.size(), 1u);
}
