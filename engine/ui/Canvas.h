#pragma once
// Canvas, CanvasScaler, CanvasGroup.
//
// A root canvas (a Canvas with no enabled Canvas above it) drives its own RectTransform every
// frame (before UI events and before drawing, and when it is enabled):
//   - ScreenSpaceOverlay: world units are screen pixels. The rect is centred on the screen, its
//     size is the screen size / scaleFactor() and its scale is scaleFactor(), so a child's world
//     position is its screen position in pixels (origin bottom-left).
//   - ScreenSpaceCamera: the same rect, placed planeDistance in front of worldCamera, facing it and
//     scaled so that it fills the camera's view. Without a live worldCamera it behaves as an
//     overlay.
// A nested canvas with overrideSorting draws and takes hits as a canvas of its own with its own
// sortingOrder (in its root canvas's render mode); without overrideSorting it is part of its
// parent canvas.
//
// Canvases draw (and take hits in reverse) in this order across all loaded scenes: camera
// canvases before overlay canvases; then by camera depth (camera canvases); then sortingOrder;
// then the order they were enabled. Within a canvas the hierarchy order: a later sibling is
// drawn over an earlier one and is hit first.
#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/render/Camera.h"
#include "engine/render/Registry.h"

#include <cstdint>

namespace Eng {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

class Canvas : public Behaviour {
public:
    RenderMode renderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode) { _renderMode = mode; }
    // The camera of a ScreenSpaceCamera canvas (none: drawn as an overlay).
    Camera* worldCamera() const { return _worldCamera.get(); }
    void SetWorldCamera(Camera* camera) { _worldCamera = camera; }
    // Distance of a ScreenSpaceCamera canvas in front of its camera, world units.
    float planeDistance() const { return _planeDistance; }
    void SetPlaneDistance(float d) { _planeDistance = d; }

    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // Nested canvases only: sort with the own sortingOrder instead of the parent canvas's.
    bool overrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { _overrideSorting = value; }

    // Pixels per canvas unit: the CanvasScaler's value on a root canvas that has an enabled one,
    // else the value set here (default 1); a nested canvas answers its root canvas's.
    float scaleFactor() const;
    void SetScaleFactor(float value);
    // Pixels per unit of sprites drawn at their native size (Image::SetNativeSize): the root
    // canvas's scaler's when it has an enabled one, else the root canvas's own (default 100).
    float referencePixelsPerUnit() const;
    void SetReferencePixelsPerUnit(float value) { _referencePixelsPerUnit = value > 0 ? value : 100.0f; }

    // True when no enabled canvas is above this one.
    bool isRootCanvas() const;
    // The topmost enabled canvas of this canvas's tree (itself for a root canvas).
    Canvas* rootCanvas() const;
    // The camera events and conversions use: worldCamera for a live ScreenSpaceCamera root, else
    // none (screen pixels are world units).
    Camera* eventCamera() const;
    // The effective render mode (the root canvas's; overlay when a camera canvas has no camera).
    RenderMode effectiveRenderMode() const;

    RectTransform* rectTransform() const;

    // Drives a root canvas's RectTransform now from the screen and scaler, and brings the
    // RectTransforms below it up to date (the UI does this every frame).
    void UpdateRootRect();
    // The same for every enabled root canvas.
    static void ForceUpdateCanvases();

    int ExecutionOrder() const override { return INT32_MIN / 2 + 2; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class EventSystem;

    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> _worldCamera;
    float _planeDistance = 100.0f;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    float _scaleFactor = 1.0f;
    float _referencePixelsPerUnit = 100.0f;
    bool _warnedNoRect = false;
    detail::RegistrySlot _slot;
};

// Scales a root canvas with the screen.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode uiScaleMode() const { return _mode; }
    void SetUiScaleMode(ScaleMode mode) { _mode = mode; }
    // ConstantPixelSize: the scale factor used.
    float scaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float value) { _scaleFactor = value > 0 ? value : 1.0f; }
    // ScaleWithScreenSize: the layout's design size (landscape).
    Vec2 referenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 value);
    // 0 matches the width, 1 the height; in between blends them logarithmically.
    float matchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float value);
    float referencePixelsPerUnit() const { return _referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value) { _referencePixelsPerUnit = value > 0 ? value : 100.0f; }

    // The scale factor for a screen of this size: 2^lerp(log2(w / refW), log2(h / refH), match)
    // with ScaleWithScreenSize, the set scale factor with ConstantPixelSize.
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;

private:
    ScaleMode _mode = ScaleMode::ScaleWithScreenSize;
    float _scaleFactor = 1.0f;
    Vec2 _referenceResolution{1920, 1080};
    float _match = 0.0f;
    float _referencePixelsPerUnit = 100.0f;
};

// Fades and locks a subtree. alpha multiplies drawing only (an alpha-0 subtree still takes hits);
// interactable false makes every Selectable below non-interactable; blocksRaycasts false removes
// the subtree from hits. Groups combine down the hierarchy (alphas multiply, the flags AND) up to
// and including a group with ignoreParentGroups. Only enabled groups count.
class CanvasGroup : public Behaviour {
public:
    float alpha() const { return _alpha; }
    void SetAlpha(float value) { _alpha = Mathf::Clamp01(value); }
    bool interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

// What the canvas groups at and above an object add up to.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The state at `t`, from the enabled groups on `t` and its ancestors.
    static GroupState At(const Transform& t);
    // The state of a child object with these groups on it, below a parent with this state.
    static GroupState Combine(const GroupState& parent, const GameObject& child);
};

} // namespace Eng
