// UIDragItem: drag callbacks and the MOVE, ROTATE and SCALE effects on plain and scaled canvases.
#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "src/ui/widgets/UIDragItem.h"
#include "tests/engine/EngineFixture.h"

#include <functional>
#include <vector>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

class DragItemTest : public EngineTest {
protected:
    // A root canvas at `scaleFactor`, a full-screen drag surface with the UIDragItem, and the
    // 100 x 100 (canvas units) rectangle it drives at the screen centre.
    void Build(float scaleFactor = 1.0f, std::function<void(UIDragItem&)> setup = {}) {
        root = CreateUIObject("canvas");
        auto* canvas = root->AddComponent<Canvas>();
        canvas->SetScaleFactor(scaleFactor);
        Canvas::ForceUpdateCanvases();
        GameObject* surface = CreateUIObject("surface", &root->transform());
        surface->SetActive(false);
        auto* srt = surface->transformAs<RectTransform>();
        srt->SetAnchors({0, 0}, {1, 1});
        srt->SetSizeDelta({0, 0});
        surface->AddComponent<Image>();
        target = CreateUIObject("target", &root->transform())->transformAs<RectTransform>();
        target->SetSizeDelta({100, 100});
        item = surface->AddComponent<UIDragItem>();
        item->dragObj = target;
        item->isEffectUIDrag = true;
        if (setup) setup(*item);
        surface->SetActive(true);
        EventSystem::current().pixelDragThreshold = 0;
        Frame();
    }

    // Presses at `from`, moves through `path`, one move per frame, and optionally releases.
    void Drag(Vec2 from, const std::vector<Vec2>& path, bool release = true) {
        Input::QueuePointerDown(0, from);
        Frame();
        for (Vec2 p : path) {
            Input::QueuePointerMove(0, p);
            Frame();
        }
        if (release) {
            Input::QueuePointerUp(0, path.empty() ? from : path.back());
            Frame();
        }
    }

    Vec2 Position() const { return {target->position().x, target->position().y}; }

    GameObject* root = nullptr;
    RectTransform* target = nullptr;
    UIDragItem* item = nullptr;
};

// Counts the drag events it is handed.
class DragListener : public Behaviour {
public:
    int calls = 0;
    Vec2 lastDelta;
    void OnDragged(PointerEventData& d) {
        ++calls;
        lastDelta = d.delta;
    }
};

} // namespace

TEST_F(DragItemTest, MoveFollowsTheAxisBitsAndRatioAndStaysInsideTheCanvas) {
    struct Case {
        const char* name;
        float scaleFactor;
        DirHVType dir;
        float ratio;
        bool limit;
        Vec2 canvasSize; // of the limiting rect (canvas units); zero: the root canvas
        Vec2 pointerMove;
        Vec2 expected; // world (pixel) position of the rectangle
        bool zeroZ;
    };
    const Case cases[] = {
        {"horizontal ignores vertical motion", 1, DirHVType::HORIZONTAL, 1, false, {}, {50, 30}, {1010, 540}, false},
        {"vertical only", 1, DirHVType::VERTICAL, 1, false, {}, {50, 30}, {960, 570}, false},
        {"ratio 2 moves twice as far", 1, DirHVType::everything, 2, false, {}, {50, 30}, {1060, 600}, false},
        {"nothing set: no move", 1, DirHVType::nothing, 1, false, {}, {50, 30}, {960, 540}, false},
        // Bounds: the rectangle's half size (50) plus the offset (10) inside the screen.
        {"limited to the canvas", 1, DirHVType::everything, 1, true, {}, {2000, -2000}, {1860, 60}, true},
        // Scale 2: the rect is 200 px wide on screen, so the bounds are 110 px from the edges.
        {"limited on a scaled canvas", 2, DirHVType::everything, 1, true, {}, {2000, -2000}, {1810, 110}, true},
        {"a scaled canvas moves with the pointer", 2, DirHVType::everything, 1, false, {}, {50, 30}, {1010, 570},
         false},
        // A limiting rect narrower than the rectangle: the lower bound wins.
        {"crossed bounds", 1, DirHVType::everything, 1, true, {40, 1080}, {-300, 0}, {960 - 20 + 50 + 10, 540}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.scaleFactor, [&](UIDragItem& d) {
            d.dragType = DragType::MOVE;
            d.dirType = c.dir;
            d.ratio = c.ratio;
            d.limitOnCanvas = c.limit;
            d.offset = {10, 10};
            if (c.canvasSize == Vec2{}) {
                d.canvas = root->transformAs<RectTransform>();
            } else {
                auto* area = CreateUIObject("area", &root->transform())->transformAs<RectTransform>();
                area->SetSizeDelta(c.canvasSize);
                d.canvas = area;
            }
        });
        target->transform().SetPosition({960, 540, 5}); // a z that a limited move resets
        const Vec2 start{960, 540};
        // Two moves: the second one starts from where the first one left the rectangle.
        Drag(start, {start + c.pointerMove * 0.5f, start + c.pointerMove});
        EXPECT_NEAR(Position().x, c.expected.x, 1e-3f) << item->minCanvasPosition().x << ".." << item->maxCanvasPosition().x;
        EXPECT_NEAR(Position().y, c.expected.y, 1e-3f);
        EXPECT_EQ(target->position().z, c.zeroZ ? 0.0f : 5.0f);
        Destroy(root);
        Frame();
    }
}

TEST_F(DragItemTest, RotatePointsTheRectanglesUpAtThePointer) {
    struct Case {
        Vec2 pointer;
        float angle; // z, degrees in [0, 360)
    };
    const Case cases[] = {{{960, 800}, 0}, {{1200, 540}, 270}, {{700, 540}, 90}, {{960, 300}, 180}};
    for (float scale : {1.0f, 2.0f}) {
        Build(scale, [](UIDragItem& d) { d.dragType = DragType::ROTATE; });
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << " pointer " << c.pointer.x << "," << c.pointer.y);
            Drag({960, 540}, {{961, 541}, c.pointer});
            EXPECT_NEAR(Mathf::DeltaAngle(target->eulerAngles().z, c.angle), 0.0f, 1e-3f);
        }
        Destroy(root);
        Frame();
    }
}

TEST_F(DragItemTest, ScaleGrowsBySignedDeltaIgnoresCrossingsAndClamps) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(testing::Message() << "canvas scale " << scale);
        for (bool constrained : {false, true}) {
            SCOPED_TRACE(constrained ? "constrained" : "free");
            Build(scale, [&](UIDragItem& d) {
                d.dragType = DragType::SCALE;
                d.isContrain = constrained;
                d.SetMinMaxSize(50, 200);
            });
            const Vec2 c{960, 540};
            // Up and to the right of the centre, moving right by 20 px.
            Drag(c + Vec2{40, 20}, {c + Vec2{60, 20}}, false);
            const float grown = 100 + 20 / scale;
            EXPECT_NEAR(target->sizeDelta().x, grown, 1e-3f);
            EXPECT_NEAR(target->sizeDelta().y, constrained ? grown : 100.0f, 1e-3f);
            // Across to the left of the centre: ignored until it comes back.
            Input::QueuePointerMove(0, c + Vec2{-60, 20});
            Frame();
            EXPECT_NEAR(target->sizeDelta().x, grown, 1e-3f);
            Input::QueuePointerMove(0, c + Vec2{500, 20});
            Frame();
            EXPECT_EQ(target->sizeDelta().x, 200.0f) << "back on the first side, clamped to the maximum";
            Input::QueuePointerUp(0, c + Vec2{500, 20});
            Frame();
            EXPECT_EQ(item->prevDir(), Vec3{});
            // After the release the left side counts: moving left grows it, moving right shrinks it.
            target->SetSizeDelta({100, 100});
            Drag(c + Vec2{-40, -20}, {c + Vec2{-60, -20}, c + Vec2{-10, -20}});
            EXPECT_NEAR(target->sizeDelta().x, 100 + 20 / scale - 50 / scale, 1e-3f);
            target->SetSizeDelta({60, 60});
            Drag(c + Vec2{-40, -20}, {c + Vec2{-39, -20}, c + Vec2{-1, -20}});
            EXPECT_EQ(target->sizeDelta().x, 50.0f) << "clamped to the minimum";
            Destroy(root);
            Frame();
        }
    }
}

TEST_F(DragItemTest, CallbacksAreHeldOnceAndReceiveEveryDragEvenWithoutTheEffect) {
    Build(1.0f, [](UIDragItem& d) { d.isEffectUIDrag = false; });
    auto* listener = root->AddComponent<DragListener>();
    item->Subscribe(UIDragItem::DragCallback::Bind(listener, &DragListener::OnDragged));
    item->Subscribe(UIDragItem::DragCallback::Bind(listener, &DragListener::OnDragged));
    EXPECT_EQ(item->CallbackCount(), 1u);
    Drag({960, 540}, {{970, 540}, {990, 545}});
    EXPECT_EQ(listener->calls, 2);
    EXPECT_EQ(listener->lastDelta, (Vec2{20, 5}));
    EXPECT_EQ(Position(), (Vec2{960, 540})) << "no effect: only the callbacks";
    // A newly built equal callback unsubscribes.
    item->UnSubscribe(UIDragItem::DragCallback::Bind(listener, &DragListener::OnDragged));
    EXPECT_EQ(item->CallbackCount(), 0u);
    Drag({960, 540}, {{970, 540}});
    EXPECT_EQ(listener->calls, 2);
}

TEST_F(DragItemTest, ButtonIsLockedWhileDraggingAndFreedOnReleaseOrWhenTheHandleIsHidden) {
    Button* button = nullptr;
    Build(1.0f, [&](UIDragItem& d) {
        d.dirType = DirHVType::everything;
        button = CreateUIObject("fire", &root->transform())->AddComponent<Button>();
        d.buttonDisableWhenDrag = button;
    });
    Drag({960, 540}, {{970, 540}}, false);
    EXPECT_FALSE(button->interactable());
    Input::QueuePointerUp(0, {970, 540});
    Frame();
    EXPECT_FALSE(button->interactable()) << "given back one frame after the release";
    Frame();
    EXPECT_TRUE(button->interactable());

    // Hidden mid-drag: no release will come, so the button is given back at once.
    Drag({960, 540}, {{970, 540}}, false);
    EXPECT_FALSE(button->interactable());
    item->gameObject().SetActive(false);
    EXPECT_TRUE(button->interactable());
    Input::QueuePointerUp(0, {970, 540});
    Frames(2);

    // The button dies before the release's next frame: the failure is reported, nothing crashes.
    item->gameObject().SetActive(true);
    Drag({960, 540}, {{970, 540}}, false);
    Input::QueuePointerUp(0, {970, 540});
    Frame();
    Destroy(&button->gameObject());
    Frames(2);
    EXPECT_EQ(log.Count(LogType::Error), 1);
}
