/*
 * Turns each frame's pointer events into handler calls on canvas objects, and turns the same
 * canvas trees into draw commands. Both sides refresh the layout and then use CollectBatches,
 * which flattens the active canvases into sorted lists of graphics. Drawing reads those lists
 * forward and ray casting reads them backward, so what is drawn last is hit first. What Press
 * decides is stored per pointer in _pointers, and Move and Release act on that record until the
 * press ends.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

namespace Eng {
namespace {

// The liveness test comes first, so a destroyed component is not asked for its active state.
bool Eligible(const Component* c) { return c->IsAlive() && c->isActiveAndEnabled(); }

// The handler interfaces do not derive from Component, so this is a cross-cast: it succeeds when
// the component's class inherits both.
template <class H>
bool CanHandle(const GameObject& go) {
    for (auto& c : go.components())
        if (Eligible(c.get()) && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// The first object at or above `start` with an enabled handler of type H.
template <class H>
GameObject* GetEventHandler(GameObject* start) {
    // Null is accepted, so callers can pass on the object of a ray cast that hit nothing.
    if (!start || !start->IsAlive()) return nullptr;
    for (Transform* t = &start->transform(); t; t = t->parent())
        if (CanHandle<H>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

// Calls every enabled handler of type H on `go`, in component order. A handler that went away
// during the dispatch is skipped. True when there was at least one handler.
template <class H, class F>
bool Execute(GameObject* go, const char* what, F&& call) {
    if (!go || !go->IsAlive()) return false;
    // The handlers are copied into a list of shared pointers first. A handler may add or remove
    // components on the object without upsetting the loop, and each component's memory lasts until
    // the dispatch ends.
    std::vector<std::shared_ptr<Component>> comps;
    for (auto& c : go->components())
        if (Eligible(c.get()) && dynamic_cast<H*>(c.get())) comps.push_back(c);
    // Keep the object's memory for the dispatch, even if a handler destroys it.
    auto keepObject = go->weak_from_this().lock();
    for (auto& c : comps) {
        if (!Eligible(c.get())) continue;
        try {
            call(*dynamic_cast<H*>(c.get()));
        } catch (...) {
            std::string where = ComponentTypeName(*c) + "." + what;
            // The handler may have detached or destroyed its component before throwing, so the
            // object's name is read only if there still is one.
            if (c->HasGameObject()) where += " on '" + c->gameObject().name() + "'";
            Log::Exception(std::current_exception(), where);
        }
    }
    // Tells whether handlers were found, not whether they succeeded: it is still true when they
    // all threw.
    return !comps.empty();
}

// Serves one object and stops there; parents further up do not get the event as well. The object
// is returned even if its handler threw, and Press stores it as the pressed object.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* start, const char* what, F&& call) {
    GameObject* target = GetEventHandler<H>(start);
    if (target) Execute<H>(target, what, std::forward<F>(call));
    return target;
}

// The upright box around four corners. For a rotated rect it is larger than the shape: corners
// (0,5), (5,10), (10,5), (5,0) give the box from (0,0) to (10,10).
Rect ScreenBounds(const std::array<Vec2, 4>& c) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// Rects that do not meet give an empty rect, not a negative one: for x ranges 0..10 and 20..30, x0
// is 20 and x1 is 10, which is raised to 20, so the width is 0.
Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

std::array<Vec2, 4> ScreenCorners(const RectTransform& rt, const Camera* camera) {
    const auto world = rt.GetWorldCorners();
    std::array<Vec2, 4> out;
    for (size_t i = 0; i < 4; ++i) out[i] = RectTransformUtility::WorldToScreenPoint(camera, world[i]);
    return out;
}

} // namespace

// ---- service ----------------------------------------------------------------------------------

EventSystem& EventSystem::current() {
    auto& es = Engine::Current().Service<EventSystem>();
    if (!es.installed) es.Install();
    return es;
}

void EventSystem::Install() {
    // Set before anything is hooked up, so a call of current() from inside the registrations below
    // does not install a second time.
    installed = true;
    Engine& engine = Engine::Current();
    // Keep whatever else runs in the UI phase, and run it first.
    auto previous = std::move(engine.hooks().uiEvents);
    engine.hooks().uiEvents = [previous = std::move(previous), this] {
        if (previous) previous();
        ProcessFrame();
    };
    // This callback and the hook above both hold `this`, so the event system must stay at its
    // address for as long as the engine can call them.
    RenderModule::Get().AddCanvasSource(this, [this](DrawList& list) { DrawCanvases(list); });
}

void EventSystem::RegisterCanvas(Canvas& canvas) { _canvases.Add(&canvas, canvas._slot); }
void EventSystem::UnregisterCanvas(Canvas& canvas) { _canvases.Remove(canvas._slot); }

void EventSystem::UpdateLayout() {
    // The kept list is borrowed, so a layout pass started from inside this one gets its own.
    std::vector<Canvas*> roots = std::move(_roots);
    roots.clear();
    _canvases.ForEach([&](Canvas* c, uint64_t) {
        if (c->IsAlive() && c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    });
    // The roots were listed first and are updated here, so the registry is not being iterated
    // while UpdateRootRect runs.
    for (Canvas* c : roots) c->UpdateRootRect(); // also brings its tree up to date
    // Hands the list back for its capacity; the next call clears it before use.
    _roots = std::move(roots);
    LayoutUtility::RebuildAll();
}

// ---- canvas batches ---------------------------------------------------------------------------

const std::vector<EventSystem::Batch>& EventSystem::CollectBatches() {
    _starts.clear();
    _canvases.ForEach([&](Canvas* c, uint64_t seq) {
        if (!c->IsAlive() || !c->isActiveAndEnabled() || !c->rectTransform()) return;
        if (!c->isRootCanvas() && !c->overrideSorting()) return; // drawn as part of its parent canvas
        _starts.emplace_back(c, seq);
    });
    // Last call's batches lend their entry buffers, so a steady frame allocates nothing.
    _batches.resize(_starts.size());
    for (size_t i = 0; i < _starts.size(); ++i) {
        Canvas* c = _starts[i].first;
        Camera* camera = c->eventCamera();
        // The buffer is taken out before the batch is overwritten below, which would otherwise
        // discard it. After last call's sort the slot may have belonged to another canvas, but
        // only the capacity is reused.
        std::vector<Entry> entries = std::move(_batches[i].entries);
        entries.clear();
        Batch& b = _batches[i];
        b = Batch{c, camera, camera ? 0 : 1, camera ? camera->depth : 0.0f, c->sortingOrder(), _starts[i].second, std::move(entries)};
        // The walk starts with an empty clip, so a nested canvas with its own sorting is not cut
        // by a RectMask2D above it. The group state, in contrast, is looked up for the canvas's
        // place in the tree.
        Walk(c->gameObject(), GroupState::At(c->transform()), Clip{}, camera, b, true);
    }
    // Each canvas has a sequence number of its own: the order is total.
    std::sort(_batches.begin(), _batches.end(), [](const Batch& a, const Batch& b) {
        // Rank outweighs everything after it: a camera canvas with sorting order 100 still comes
        // before, and so is drawn under, an overlay with order -5.
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.cameraDepth != b.cameraDepth) return a.cameraDepth < b.cameraDepth;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.seq < b.seq;
    });
    return _batches;
}

// Adds the graphics of `go` and its descendants to the batch, parents before children and children
// in sibling order, so a later entry lies on top. State and clip are passed by value: what an
// object changes reaches its own graphics and its descendants but not its siblings.
void EventSystem::Walk(GameObject& go, GroupState state, Clip clip, Camera* camera, Batch& batch, bool isStart) {
    // activeSelf is enough here: the start canvas was found active, and the walk does not go below
    // an inactive object.
    if (!go.IsAlive() || !go.activeSelf()) return;
    // The start object is exempt. It may itself be a canvas with its own sorting, which the test
    // below would turn away, and its group state is already in `state`.
    if (!isStart) {
        // A nested canvas with its own sorting is a batch of its own.
        for (auto& comp : go.components()) // walked in place: no list is made per object
            if (auto* c = dynamic_cast<Canvas*>(comp.get()); c && c->isActiveAndEnabled() && c->overrideSorting()) return;
        state = GroupState::Combine(state, go);
    }
    // Masks are gathered in a loop of their own before any graphic is added, so a mask also clips
    // graphics on its own object, whatever the component order.
    for (auto& comp : go.components()) {
        auto* mask = dynamic_cast<RectMask2D*>(comp.get());
        if (!mask || !mask->isActiveAndEnabled()) continue;
        RectTransform* mrt = mask->rectTransform();
        if (!mrt) continue;
        const Rect r = ScreenBounds(ScreenCorners(*mrt, camera));
        // Nested masks can only narrow the clip: 0..100 outside and 50..150 inside leave 50..100.
        // The first mask replaces the rect, because an inactive clip's rect means nothing.
        clip.rect = clip.active ? Intersection(clip.rect, r) : r;
        clip.active = true;
    }
    for (auto& c : go.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !Eligible(g)) continue;
        if (RectTransform* rt = g->rectTransform()) batch.entries.push_back({g, rt, state, clip});
    }
    const Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i) Walk(t.GetChild(i)->gameObject(), state, clip, camera, batch, false);
}

// ---- ray casts --------------------------------------------------------------------------------

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) {
    // Repeated for each ray cast, because a handler called earlier in the frame may have moved or
    // resized something.
    UpdateLayout();
    std::vector<RaycastResult> out;
    const auto& batches = CollectBatches();
    for (auto b = batches.rbegin(); b != batches.rend(); ++b) {
        // The index is signed so that the countdown can pass 0 and end; an empty batch starts at
        // -1 and is skipped.
        for (int i = static_cast<int>(b->entries.size()) - 1; i >= 0; --i) {
            const Entry& e = b->entries[static_cast<size_t>(i)];
            if (!e.graphic->raycastTarget() || !e.state.blocksRaycasts) continue;
            // The clip is tested in screen pixels, before the point is converted into the
            // graphic's own space.
            if (e.clip.active && !e.clip.rect.Contains(screenPoint)) continue;
            Vec2 local;
            Vec3 world;
            if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*e.rect, screenPoint, b->camera, local))
                continue;
            // Tested in the rect's local space, so a rotated graphic is hit on its real shape and
            // not on its bounding box.
            if (!e.rect->rect().Contains(local)) continue;
            RectTransformUtility::ScreenPointToWorldPointInRectangle(*e.rect, screenPoint, b->camera, world);
            RaycastResult r;
            r.gameObject = &e.graphic->gameObject();
            r.graphic = e.graphic;
            r.canvas = b->canvas;
            r.screenPosition = screenPoint;
            r.worldPosition = world;
            r.distance = b->camera ? Vec3::Distance(b->camera->transform().position(), world) : 0.0f;
            r.sortingOrder = b->sortingOrder;
            r.depth = i;
            out.push_back(std::move(r));
        }
    }
    return out;
}

// A miss gives a default result, whose object and canvas are empty; the callers test those before
// using them.
RaycastResult EventSystem::RaycastTop(Vec2 screenPoint) {
    auto all = RaycastAll(screenPoint);
    return all.empty() ? RaycastResult{} : all.front();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    Vec2 position;
    // Pointers known to the input module come first; the mouse position is the fallback for a
    // mouse button with no entry. The range test relies on mouse ids falling from button 0 to
    // button 2.
    if (auto p = Input::GetPointer(pointerId)) {
        position = p->position;
    } else if (pointerId <= Input::MousePointerId(0) && pointerId >= Input::MousePointerId(2)) {
        position = Input::mousePosition().xy();
    } else {
        return false;
    }
    return !RaycastAll(position).empty();
}

const PointerEventData* EventSystem::GetPointerEventData(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : it->second.get();
}

// ---- pointer dispatch -------------------------------------------------------------------------

PointerEventData& EventSystem::DataFor(int pointerId) {
    // Creates the record at the first press. Records are not erased on release, which is how
    // lastPress, clickTime and clickCount carry over to the next press.
    auto& slot = _pointers[pointerId];
    if (!slot) {
        slot = std::make_unique<PointerEventData>();
        slot->pointerId = pointerId;
    }
    return *slot;
}

void EventSystem::ProcessFrame() {
    UpdateLayout();
    // Held by value, so handlers run by the loop cannot change the list under it.
    const std::vector<PointerEvent> events = Input::Pointers();
    for (const PointerEvent& e : events) {
        switch (e.type) {
        case PointerEventType::Down: Press(e); break;
        case PointerEventType::Drag: Move(e); break;
        case PointerEventType::Up: Release(e, true); break;
        case PointerEventType::Cancel: Release(e, false); break;
        case PointerEventType::Move: break; // hover: nothing takes it
        }
    }
}

void EventSystem::Press(const PointerEvent& e) {
    PointerEventData& d = DataFor(e.pointerId);
    // Must come before the fields are reset, since Release reads the old press from them. The old
    // target still gets OnPointerUp and, if it was dragging, OnEndDrag.
    if (d.pressed) Release(e, false); // a lost release: end the old press quietly
    // Clamped to keep the cast inside the enum: button 4 becomes Middle and -1 becomes Left.
    d.button = static_cast<PointerEventData::InputButton>(std::clamp(e.button, 0, 2));
    d.position = e.position;
    d.delta = Vec2{};
    d.pressPosition = e.position;
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressed = true;

    const RaycastResult hit = RaycastTop(e.position);
    d.pointerCurrentRaycast = hit;
    d.pointerPressRaycast = hit;
    Camera* camera = hit.canvas ? hit.canvas->eventCamera() : nullptr;
    d.pressEventCamera = camera;
    d.enterEventCamera = camera;

    GameObject* over = hit.gameObject.get();
    // OnPointerDown runs before clickCount, pointerPress and pointerDrag are set below, so a
    // handler cannot read the new press from them.
    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(over, "OnPointerDown", [&d](IPointerDownHandler& h) { h.OnPointerDown(d); });
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(hit.gameObject.get());

    const float now = Time::unscaledTime();
    if (pressed && d.lastPress.get() == pressed) {
        // Measured from the previous press, not the first of the series: presses on one object at
        // 1.0, 1.2 and 1.6 s count 1, 2 and then 1 again, as the last gap is 0.4 s. A press that
        // nothing takes counts 1.
        d.clickCount = (now - d.clickTime < 0.3f) ? d.clickCount + 1 : 1;
    } else {
        d.clickCount = 1;
    }
    d.clickTime = now;
    d.pointerPress = pressed;
    d.rawPointerPress = hit.gameObject;
    // Move and Release keep to this target, whatever the pointer passes over later.
    d.pointerDrag = GetEventHandler<IDragHandler>(hit.gameObject.get());
    // Comes after useDragThreshold was set back to true, so a handler that clears it here does so
    // for this press alone.
    Execute<IInitializePotentialDragHandler>(d.pointerDrag.get(), "OnInitializePotentialDrag",
                                             [&d](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(const PointerEvent& e) {
    auto it = _pointers.find(e.pointerId);
    if (it == _pointers.end() || !it->second->pressed) return;
    PointerEventData& d = *it->second;
    d.position = e.position;
    d.delta = e.delta;
    d.pointerCurrentRaycast = RaycastTop(e.position);
    d.enterEventCamera = d.pointerCurrentRaycast.canvas ? d.pointerCurrentRaycast.canvas->eventCamera() : nullptr;

    // Position and current hit are already updated, but without movement no drag starts and OnDrag
    // is not called.
    if (!d.pointerDrag || e.delta.sqrMagnitude() == 0) return;
    if (!d.dragging) {
        const float threshold = pixelDragThreshold;
        // Squares are compared to avoid a root, and the distance is the straight line from the
        // press, not the path travelled. With a threshold of 10, an offset of (6,7) gives 85 and
        // waits; (6,8) gives 100 and starts the drag.
        if (d.useDragThreshold && (d.position - d.pressPosition).sqrMagnitude() < threshold * threshold) return;
        d.dragging = true;
        Execute<IBeginDragHandler>(d.pointerDrag.get(), "OnBeginDrag", [&d](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    }
    // Another object takes the drag: the pressed object is released and will not be clicked.
    if (d.pointerPress.get() != d.pointerDrag.get()) {
        Execute<IPointerUpHandler>(d.pointerPress.get(), "OnPointerUp", [&d](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        // Later moves of the same drag come through here again with pointerPress empty. Execute
        // then does nothing, and this test keeps lastPress from being wiped.
        if (d.pointerPress) d.lastPress = d.pointerPress;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // The first OnDrag follows OnBeginDrag within the same event. Its delta is that event's step
    // alone, without the pixels spent on reaching the threshold.
    Execute<IDragHandler>(d.pointerDrag.get(), "OnDrag", [&d](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(const PointerEvent& e, bool allowClick) {
    auto it = _pointers.find(e.pointerId);
    // A release without a press is ignored, for example when a repeated Down has not followed the
    // last release.
    if (it == _pointers.end() || !it->second->pressed) return;
    PointerEventData& d = *it->second;
    d.position = e.position;
    d.delta = e.delta;
    // Cast before OnPointerUp, so a handler that moves things does not change what the release
    // hit.
    const RaycastResult hit = RaycastTop(e.position);
    d.pointerCurrentRaycast = hit;
    d.enterEventCamera = hit.canvas ? hit.canvas->eventCamera() : nullptr;

    // The release goes to the pressed object wherever it happens, before the click is decided.
    Execute<IPointerUpHandler>(d.pointerPress.get(), "OnPointerUp", [&d](IPointerUpHandler& h) { h.OnPointerUp(d); });
    if (allowClick) {
        // Looked up after OnPointerUp, so an object that disabled its click handlers there is no
        // longer the target.
        GameObject* clickTarget = GetEventHandler<IPointerClickHandler>(hit.gameObject.get());
        GameObject* pressed = d.pointerPress.get();
        // The pressed object itself must be the click target. A label inside a button resolves to
        // the button on press and on release, so it clicks. An object that is also its own drag
        // target stays eligible after a drag.
        if (pressed && pressed == clickTarget && d.eligibleForClick) {
            Execute<IPointerClickHandler>(pressed, "OnPointerClick", [&d](IPointerClickHandler& h) { h.OnPointerClick(d); });
        } else if (d.pointerDrag && d.dragging) {
            ExecuteHierarchy<IDropHandler>(hit.gameObject.get(), "OnDrop", [&d](IDropHandler& h) { h.OnDrop(d); });
        }
    }
    d.eligibleForClick = false;
    // Left alone when a drag has already taken over the press, as Move stored lastPress then.
    if (d.pointerPress) d.lastPress = d.pointerPress;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    // Runs after click or drop, with pointerDrag and dragging still set for the handler;
    // pointerPress is already empty by now.
    if (d.pointerDrag && d.dragging)
        Execute<IEndDragHandler>(d.pointerDrag.get(), "OnEndDrag", [&d](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.pointerDrag = nullptr;
    d.pressed = false;
}

// ---- drawing ----------------------------------------------------------------------------------

void EventSystem::RegisterSelectable(Selectable& s) { _selectables.Add(&s, s._slot); }
void EventSystem::UnregisterSelectable(Selectable& s) { _selectables.Remove(s._slot); }

void EventSystem::DrawCanvases(DrawList& list) {
    // Objects may have changed since the UI phase, so the layout is refreshed before corners are
    // read.
    UpdateLayout();
    _selectables.ForEach([](Selectable* s, uint64_t) {
        // Transitions are applied before the loop below reads the graphics' colors, so their
        // effect shows in this frame.
        if (s->IsAlive()) s->ApplyTransition();
    });
    const auto& batches = CollectBatches();
    for (const Batch& b : batches) {
        for (const Entry& e : b.entries) {
            Color color = e.graphic->color() * e.graphic->crossFadeColor();
            color.a *= e.state.alpha;
            // Skips drawing only: RaycastAll does not look at alpha, so a fully transparent
            // graphic can still be hit.
            if (color.a <= 0) continue;
            CanvasDraw d;
            d.corners = ScreenCorners(*e.rect, b.camera);
            d.color = color;
            d.clipped = e.clip.active;
            d.clipRect = e.clip.rect;
            d.sourceId = e.graphic->GetInstanceID();
            if (auto* img = dynamic_cast<Image*>(e.graphic)) {
                d.kind = CanvasDrawKind::Image;
                d.sprite = img->sprite();
                if (img->type() == Image::Type::Filled) {
                    // Nothing to show at zero fill. For images that are not Filled, the fill
                    // fields keep the defaults of CanvasDraw.
                    if (img->fillAmount() <= 0) continue;
                    switch (img->fillMethod()) {
                    case Image::FillMethod::Horizontal: d.fillMethod = CanvasFillMethod::Horizontal; break;
                    case Image::FillMethod::Vertical: d.fillMethod = CanvasFillMethod::Vertical; break;
                    case Image::FillMethod::Radial360: d.fillMethod = CanvasFillMethod::Radial360; break;
                    }
                    d.fillAmount = img->fillAmount();
                    d.fillOrigin = img->fillOrigin();
                }
                d.grayscale = img->grayscale();
                d.preserveAspect = img->preserveAspect();
            } else if (auto* txt = dynamic_cast<Text*>(e.graphic)) {
                d.kind = CanvasDrawKind::Text;
                std::vector<Text::InlineSprite> sprites;
                d.text = txt->richText() ? Text::StripRichText(txt->text(), &sprites) : txt->text();
                // Text made of sprite tags alone is empty after stripping but still has something
                // to draw.
                if (d.text.empty() && sprites.empty()) continue;
                const auto& sheet = txt->spriteAsset();
                for (const auto& s : sprites) {
                    // An index outside the sheet, including -1 for a tag without a number, keeps
                    // its entry but gets an empty sprite.
                    const bool known = s.index >= 0 && static_cast<size_t>(s.index) < sheet.size();
                    d.inlineSprites.push_back({s.offset, s.index, known ? sheet[static_cast<size_t>(s.index)] : Ref<Sprite>()});
                }
                // Font size in pixels: the length of one local unit upward, on the screen.
                const Vec3 p0 = e.rect->TransformPoint({0, 0, 0});
                const Vec3 p1 = e.rect->TransformPoint({0, 1, 0});
                const float pixelsPerUnit = Vec2::Distance(RectTransformUtility::WorldToScreenPoint(b.camera, p0),
                                                           RectTransformUtility::WorldToScreenPoint(b.camera, p1));
                // Using a distance makes the size independent of rotation: if one unit covers 2
                // pixels, font size 14 becomes 28.
                d.fontSize = txt->fontSize() * pixelsPerUnit;
                d.alignment = static_cast<int>(txt->alignment());
                d.bold = txt->bold();
                d.wrap = txt->wrap();
            } else {
                continue; // a graphic the renderer does not know
            }
            // Appended in batch and entry order, back to front.
            list.canvas.push_back(std::move(d));
        }
    }
}

} // namespace Eng
