#pragma once
// The UI event system: pointer events on canvas objects.
//
// There is one per engine (EventSystem::current()); scenes place nothing for it. It starts with
// the first enabled Canvas (or the first call of current()) and then, each frame in the UI phase
// (phase 6, after the task pass and before Update):
//   1. drives every root canvas's rect from the screen and brings the RectTransforms up to date;
//   2. walks this frame's pointer stream (Input::Pointers()) in arrival order. Each pointer (every
//      finger, every mouse button) has its own press, drag and release:
//      - Down: ray cast at the pointer (RaycastAll; the topmost hit counts). From the hit object,
//        walk up to the first object with an enabled IPointerDownHandler and call every such
//        handler on it, in component order; that object becomes pointerPress (an object with a
//        click handler when there is no down handler). The first object upward with a drag
//        handler becomes pointerDrag.
//      - Drag: once the pointer is pixelDragThreshold pixels from where it went down, pointerDrag
//        gets OnBeginDrag, then OnDrag on every move. If pointerPress is another object, it gets
//        OnPointerUp at the start of the drag and will not be clicked.
//      - Up: pointerPress gets OnPointerUp wherever the release is; then, if the release is over
//        the same object (the first click handler upward from the hit) and no other object took
//        the drag, every click handler on it gets OnPointerClick (a control decides whether it is
//        interactable at that moment); otherwise a drag ends with OnDrop on the first drop handler
//        upward from the hit. Then pointerDrag gets OnEndDrag.
//      - Cancel: as Up, but never a click or a drop.
//      - Move (a mouse moving with no button held) only updates the hover position.
//   Handlers that are disabled, on inactive objects or destroyed get nothing, also when they
//   went away earlier in the same dispatch. An exception from a handler is logged and the
//   dispatch goes on.
// In the render phase the canvases are drawn through the render module's canvas source.
#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec.h"
#include "engine/render/Camera.h"
#include "engine/render/Registry.h"
#include "engine/ui/Canvas.h"

#include <map>
#include <memory>
#include <vector>

namespace Eng {

class Graphic;
class RectTransform;
class Selectable;
struct DrawList;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;       // the canvas whose batch was hit (a nested canvas with overrideSorting, or the root)
    Vec2 screenPosition;
    Vec3 worldPosition;       // where the ray met the graphic's plane
    float distance = 0;       // from the camera (0 for overlay canvases)
    int sortingOrder = 0;
    int depth = 0;            // draw index within its canvas (higher is on top)

    bool isValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int pointerId = 0;
    InputButton button = InputButton::Left;
    Vec2 position;       // screen pixels, origin bottom-left
    Vec2 delta;          // since this pointer's previous event
    Vec2 pressPosition;  // where it went down
    float clickTime = 0; // unscaled time of the last press
    int clickCount = 0;  // presses on the same object less than 0.3 s apart
    bool dragging = false;
    bool eligibleForClick = false;
    // False: the drag starts with the first move (sliders turn it off).
    bool useDragThreshold = true;

    Ref<GameObject> pointerPress;    // the object that took the press
    Ref<GameObject> rawPointerPress; // the object that was hit
    Ref<GameObject> lastPress;       // the previous pointerPress
    Ref<GameObject> pointerDrag;     // the object that takes the drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<Camera> pressEventCamera; // none for overlay canvases
    Ref<Camera> enterEventCamera; // the camera of the current hit

    bool pressed = false; // between the press and the release
};

// Handler interfaces: a component implements the ones it wants.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};

class EventSystem {
public:
    // The current engine's event system (starts the UI phase and the canvas drawing on first use).
    static EventSystem& current();

    // Pixels a pointer must move from its press before a drag starts.
    float pixelDragThreshold = 10.0f;

    // Every ray-cast target under the point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
    // True when the pointer is over a ray-cast target now: a pressed pointer (or one released in
    // this frame) at its position; the mouse pointers at the mouse position.
    bool IsPointerOverGameObject(int pointerId = Input::MousePointerId(0));
    // The event data of a pointer the event system has seen (nullptr otherwise).
    const PointerEventData* GetPointerEventData(int pointerId) const;

    // Drives the root canvases and brings every RectTransform below them up to date.
    void UpdateLayout();

    // ---- used by the UI components ----
    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    void RegisterSelectable(Selectable& selectable);
    void UnregisterSelectable(Selectable& selectable);

    bool installed = false;

private:
    struct Clip {
        bool active = false;
        Rect rect; // screen pixels
    };
    struct Entry {
        Graphic* graphic;
        RectTransform* rect;
        GroupState state;
        Clip clip;
    };
    struct Batch {
        Canvas* canvas;       // the canvas that starts the batch
        Camera* camera;       // none: overlay
        int rank;             // 0 camera canvases, 1 overlays
        float cameraDepth;
        int sortingOrder;
        uint64_t seq;
        std::vector<Entry> entries;
    };

    void Install();
    void ProcessFrame();
    void DrawCanvases(DrawList& list);
    // The canvases' batches in draw order (valid until the next call).
    const std::vector<Batch>& CollectBatches();
    void Walk(GameObject& go, GroupState state, Clip clip, Camera* camera, Batch& batch, bool isStart);
    RaycastResult RaycastTop(Vec2 screenPoint);

    PointerEventData& DataFor(int pointerId);
    void Press(const PointerEvent& e);
    void Move(const PointerEvent& e);
    void Release(const PointerEvent& e, bool allowClick);

    detail::Registry<Canvas> _canvases;
    detail::Registry<Selectable> _selectables;
    std::map<int, std::unique_ptr<PointerEventData>> _pointers;
    // Scratch lists kept between frames.
    std::vector<Canvas*> _roots;
    std::vector<std::pair<Canvas*, uint64_t>> _starts;
    std::vector<Batch> _batches;
};

} // namespace Eng
