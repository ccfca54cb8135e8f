/*
 * Places root canvases in the world and works out the scale, render mode and group state that
 * apply to a canvas or object. Settings are resolved by climbing the parents: a nested canvas
 * defers to the topmost enabled canvas, whose scaler, if enabled, decides the scale factor.
 * UpdateRootRect turns that factor, the screen size and the camera into a position, rotation,
 * scale and size. Canvases register with the event system while enabled. GroupState folds canvas
 * groups together, either climbing from an object or stepping down from a known parent state.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/log/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Eng {
namespace {

// Exact comparison without tolerance: UpdateRootRect skips a setter only when the stored value
// already equals the new one.
bool SameBits(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool SameBits(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

Canvas* EnabledCanvasOn(const GameObject& go) {
    for (Canvas* c : go.GetComponents<Canvas>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

} // namespace

// ---- Canvas -----------------------------------------------------------------------------------

RectTransform* Canvas::rectTransform() const { return gameObject().transformAs<RectTransform>(); }

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (EnabledCanvasOn(t->gameObject())) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    // Overwritten at each enabled canvas on the way up, so the topmost one is left at the end. The
    // cast is needed because the answer may be this canvas itself.
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = EnabledCanvasOn(t->gameObject())) root = c;
    return root;
}

float Canvas::scaleFactor() const {
    Canvas* root = rootCanvas();
    // Recurses only once, since the root canvas is its own root.
    if (root != this) return root->scaleFactor();
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        const float s = scaler->ComputeScaleFactor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
        // A scaler result that is zero, negative or not finite is dropped for _scaleFactor,
        // because UpdateRootRect divides by the scale.
        if (std::isfinite(s) && s > 0) return s;
    }
    return _scaleFactor;
}

float Canvas::referencePixelsPerUnit() const {
    Canvas* root = rootCanvas();
    if (auto* scaler = root->GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        return scaler->referencePixelsPerUnit();
    return root->_referencePixelsPerUnit;
}

void Canvas::SetScaleFactor(float value) { _scaleFactor = (std::isfinite(value) && value > 0) ? value : 1.0f; }

RenderMode Canvas::effectiveRenderMode() const {
    const Canvas* root = rootCanvas();
    if (root->_renderMode == RenderMode::ScreenSpaceCamera && root->_worldCamera) return RenderMode::ScreenSpaceCamera;
    return RenderMode::ScreenSpaceOverlay;
}

// Null also for a camera canvas whose camera is gone, which sends UpdateRootRect down the
// screen-pixel path.
Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->_renderMode == RenderMode::ScreenSpaceCamera) return root->_worldCamera.get();
    return nullptr;
}

void Canvas::UpdateRootRect() {
    if (!isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) {
        // This runs every frame, so the flag limits the warning to one per canvas.
        if (!_warnedNoRect) {
            _warnedNoRect = true;
            Log::Warning("The canvas on '" + gameObject().name() + "' has no RectTransform; it draws nothing");
        }
        return;
    }
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const float s = scaleFactor();

    Vec3 position{w * 0.5f, h * 0.5f, 0};
    Quat rotation = Quat::identity();
    float worldScale = s;
    if (Camera* cam = eventCamera()) {
        const Transform& ct = cam->transform();
        position = ct.position() + ct.forward() * _planeDistance;
        rotation = ct.rotation();
        // Half the height of the camera's view at the plane distance: fixed for an orthographic
        // camera, growing with distance for a perspective one.
        const float halfHeight =
            cam->orthographic ? cam->orthographicSize : _planeDistance * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
        // World units per canvas unit. With orthographicSize 5, a 1080-pixel-high screen and s = 1
        // this is 10 / 1080, so a rect 1080 units high spans the view's 10 world units.
        worldScale = s * 2.0f * halfHeight / h;
    }

    // Without a parent, local and world values are the same and can be set directly. Below a
    // parent the world pose is set, and the parent's scale is divided out of the local scale; an
    // axis where the parent's scale is 0 is left undivided.
    if (!rt->parent()) {
        if (!SameBits(rt->localPosition(), position)) rt->SetLocalPosition(position);
        if (!SameBits(rt->localRotation(), rotation)) rt->SetLocalRotation(rotation);
        const Vec3 scale{worldScale, worldScale, worldScale};
        if (!SameBits(rt->localScale(), scale)) rt->SetLocalScale(scale);
    } else {
        if (!SameBits(rt->position(), position)) rt->SetPosition(position);
        if (!(rt->rotation() == rotation)) rt->SetRotation(rotation);
        const Vec3 ps = rt->parent()->lossyScale();
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        const Vec3 scale{div(worldScale, ps.x), div(worldScale, ps.y), div(worldScale, ps.z)};
        if (!SameBits(rt->localScale(), scale)) rt->SetLocalScale(scale);
    }
    // With both anchors on one point, sizeDelta is the rect's full size. A 1920x1080 screen with s
    // = 2 gives 960x540 units, which the scale brings back to the full screen.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({w / s, h / s});
    rt->ForceUpdate();
}

void Canvas::ForceUpdateCanvases() { EventSystem::current().UpdateLayout(); }

void Canvas::OnEnable() {
    EventSystem::current().RegisterCanvas(*this);
    UpdateRootRect();
}

void Canvas::OnDisable() {
    // Disabling can happen when no engine is current any more, and then there is no registration
    // to undo.
    if (Engine::HasCurrent()) EventSystem::current().UnregisterCanvas(*this);
}

void Canvas::OnDestroy() {
    if (Engine::HasCurrent()) EventSystem::current().UnregisterCanvas(*this);
}

// ---- CanvasScaler -----------------------------------------------------------------------------

void CanvasScaler::SetReferenceResolution(Vec2 value) {
    // The tiny lower bound keeps the divisions in ComputeScaleFactor away from zero.
    _referenceResolution = {Mathf::Max(value.x, 1e-5f), Mathf::Max(value.y, 1e-5f)};
}

void CanvasScaler::SetMatchWidthOrHeight(float value) { _match = Mathf::Clamp01(value); }

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
    if (_mode == ScaleMode::ConstantPixelSize) return _scaleFactor;
    // The logarithm of a zero or negative ratio is not a finite number.
    if (screenWidth <= 0 || screenHeight <= 0) return 1.0f;
    const float logWidth = std::log2(screenWidth / _referenceResolution.x);
    const float logHeight = std::log2(screenHeight / _referenceResolution.y);
    // Blending logarithms makes doubling and halving cancel out. For a 3840x1080 screen, a
    // 1920x1080 reference and match 0.5, the logs are 1 and 0, the average is 0.5 and the scale is
    // about 1.41.
    const float logAverage = logWidth + (logHeight - logWidth) * _match;
    return std::exp2(logAverage);
}

// ---- CanvasGroup ------------------------------------------------------------------------------

GroupState GroupState::At(const Transform& t) {
    GroupState state;
    for (const Transform* p = &t; p; p = p->parent()) {
        bool stop = false;
        for (CanvasGroup* g : p->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            state.alpha *= g->alpha();
            state.interactable = state.interactable && g->interactable();
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts();
            if (g->ignoreParentGroups()) stop = true;
        }
        // Tested after the inner loop, so the other enabled groups on the stopping object still
        // count, whatever their order.
        if (stop) break;
    }
    return state;
}

// Gives what At would give for the child when `parent` is the state of its parent object, without
// climbing the tree again.
GroupState GroupState::Combine(const GroupState& parent, const GameObject& child) {
    GroupState own;
    bool ignore = false;
    for (CanvasGroup* g : child.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        own.alpha *= g->alpha();
        own.interactable = own.interactable && g->interactable();
        own.blocksRaycasts = own.blocksRaycasts && g->blocksRaycasts();
        if (g->ignoreParentGroups()) ignore = true;
    }
    if (ignore) return own;
    return {parent.alpha * own.alpha, parent.interactable && own.interactable,
            parent.blocksRaycasts && own.blocksRaycasts};
}

} // namespace Eng
