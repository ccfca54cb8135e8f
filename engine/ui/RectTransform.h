#pragma once
// RectTransform: the transform of every canvas object, a rectangle placed in its parent's rectangle.
//
// Layout model
//   - The parent rect is the parent RectTransform's rect(); a RectTransform whose parent is a plain
//     Transform (or that has no parent) sees an empty parent rect at the parent's origin.
//   - The anchors (anchorMin, anchorMax) are fractions of the parent rect. The size is
//     parentSize * (anchorMax - anchorMin) + sizeDelta.
//   - The pivot (a fraction of the own rect) sits at the anchor reference point plus
//     anchoredPosition. The anchor reference point is the anchor rectangle's point at the pivot
//     fraction: lerp(anchorMinPoint, anchorMaxPoint, pivot).
//   - rect() is in the object's local space, relative to the pivot: (-pivot * size, size).
//
// localPosition and anchoredPosition
//   Transform's localPosition stays the pivot's position in the parent's local space, so every
//   Transform API (world position, matrices, tweens of localPosition, SetParent) keeps working:
//   - setting anchoredPosition, the anchors, the pivot or sizeDelta writes localPosition at once,
//     and re-places the RectTransform children whose parent rect changed as a result (they keep
//     their anchoredPosition, so a child anchored to a corner follows the corner);
//   - a move through the Transform API (SetLocalPosition, SetPosition, Translate, a tween) is taken
//     over as the new anchoredPosition the next time anything reads or sets the layout;
//   - SetParent(p, true) keeps the world pose (the anchoredPosition follows from it);
//     SetParent(p, false) and Instantiate under a parent keep the anchoredPosition (the local
//     position follows from the new parent rect). A re-parent that keeps the world pose and happens
//     to leave the local position bit-for-bit unchanged reads as the second kind.
//   The z of localPosition is never touched by the layout.
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec.h"

#include <array>
#include <cstdint>
#include <string>

namespace Eng {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    RectTransform() = default;
    RectTransform(const RectTransform& other) = default;

    Vec2 anchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vec2 v);
    Vec2 anchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vec2 v);
    // Both anchors at once (one re-placement).
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 pivot() const { return _pivot; }
    void SetPivot(Vec2 v);
    // Reads take over a move made through the Transform API first (see above).
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 v);
    Vec3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vec3 v);
    Vec2 sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 v);
    // The lower-left / upper-right corner of the rect relative to the lower-left / upper-right anchor.
    Vec2 offsetMin() const;
    void SetOffsetMin(Vec2 v);
    Vec2 offsetMax() const;
    void SetOffsetMax(Vec2 v);

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    // The parent's rect (empty when the parent is not a RectTransform).
    Rect parentRect() const;
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> GetLocalCorners() const;
    std::array<Vec3, 4> GetWorldCorners() const;

    // Makes the size along `axis` equal `size` with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, `inset` from it, `size` long along that edge's axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Brings localPosition and anchoredPosition in line now, for this object and the
    // RectTransforms below it (the UI does this every frame before events and drawing).
    void ForceUpdate() const;

    // Layout is brought up to date before the other components of a batch wake.
    int ExecutionOrder() const override { return INT32_MIN / 2 + 1; }

protected:
    void OnEnable() override;
    void OnParentChanged() override;

private:
    Vec2 AnchorReference(const Rect& parent) const;
    // Takes over Transform moves and re-parents, then writes localPosition from the layout.
    void Sync() const;
    void Apply(Vec2 reference) const;
    // Re-places the RectTransform children (their parent rect changed).
    void RefreshChildren() const;
    void LayoutChanged() const;

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _sizeDelta{100, 100};

    // The layout truth, and what it was last written as (see the header comment). A new
    // RectTransform counts as written at the origin with no parent.
    mutable Vec2 _anchoredPosition{};
    mutable Vec2 _lastReference{};
    mutable Vec2 _syncedLocal{};
    mutable int32_t _syncedParentId = 0;
};

// Creates a canvas object (a GameObject whose transform is a RectTransform).
GameObject* CreateUIObject(std::string name, Transform* parent = nullptr);

} // namespace Eng
