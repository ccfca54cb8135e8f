/*
 * Keeps two descriptions of a position in step: the anchored position, and the Transform's local
 * position, which is the anchored position plus a reference point in the parent's rectangle. Sync
 * takes over moves made through the Transform and Apply writes the result back, recording what it
 * wrote so that the next Sync can spot a change. Setters call Sync before changing a value, so a
 * pending move is not lost. Changes to anchors, pivot or size then pass down to the children,
 * whose references depend on this rectangle.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace Eng {
namespace {

// Compares values without tolerance, so even a tiny move counts as a change.
bool SameBits(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

// 0 stands for no parent.
int32_t IdOf(const Transform* t) { return t ? t->GetInstanceID() : 0; }

} // namespace

GameObject* CreateUIObject(std::string name, Transform* parent) {
    GameObject* go = GameObject::CreateWith<RectTransform>(std::move(name), parent);
    go->transformAs<RectTransform>()->ForceUpdate(); // placed in the parent rect at once
    return go;
}

// ---- layout -----------------------------------------------------------------------------------

Rect RectTransform::parentRect() const {
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return Rect{};
}

Rect RectTransform::rect() const {
    // Worked out afresh up the chain of parents. With a parent width of 400, anchors 0.25 and 0.75
    // and a size delta of 20, the width is 220; a pivot of 0.5 puts x at -110.
    const Rect pr = parentRect();
    const Vec2 size{pr.width * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
                    pr.height * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
    return Rect{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

// The pivot picks a point between the two anchors: with a parent from -200 to 200, anchors 0 and 1
// and pivot 0.25, x is -100.
Vec2 RectTransform::AnchorReference(const Rect& pr) const {
    const Vec2 minPoint{pr.x + _anchorMin.x * pr.width, pr.y + _anchorMin.y * pr.height};
    const Vec2 maxPoint{pr.x + _anchorMax.x * pr.width, pr.y + _anchorMax.y * pr.height};
    return {minPoint.x + (maxPoint.x - minPoint.x) * _pivot.x, minPoint.y + (maxPoint.y - minPoint.y) * _pivot.y};
}

void RectTransform::Sync() const {
    const Vec2 reference = AnchorReference(parentRect());
    const Vec2 local = localPosition().xy();
    // _syncedLocal is what Apply last wrote, so a difference means the local position was set from
    // elsewhere.
    const bool moved = !SameBits(local, _syncedLocal);
    // Under a new parent the old reference means nothing, so a move is measured from the new one.
    // Under the same parent it is measured from the old one, so that a parent resize is not
    // mistaken for part of the move: if the reference went from 0 to 50 and local x was set to 10,
    // the anchored x becomes 10 and Apply places it at 60.
    if (IdOf(parent()) != _syncedParentId) {
        // Re-parented (or placed under a parent when created or copied). A changed local
        // position means the world pose was kept.
        if (moved) _anchoredPosition = local - reference;
    } else if (moved) {
        // Moved through the Transform API, relative to the reference it was placed with.
        _anchoredPosition = local - _lastReference;
    }
    Apply(reference);
}

// Const so that getters can bring the position up to date; they may therefore move the Transform.
void RectTransform::Apply(Vec2 reference) const {
    auto* self = const_cast<RectTransform*>(this);
    const Vec2 want = _anchoredPosition + reference;
    const Vec3 local = localPosition();
    // Keeps z, which anchoring does not control, and skips the write when nothing changed.
    if (!SameBits(local.xy(), want)) self->SetLocalPosition({want.x, want.y, local.z});
    _lastReference = reference;
    _syncedLocal = want;
    _syncedParentId = IdOf(parent());
}

// Goes down parent first. A child without a RectTransform ends the descent on its branch.
void RectTransform::RefreshChildren() const {
    for (int i = 0; i < childCount(); ++i) { // in place: placing children runs no other code
        if (auto* rt = dynamic_cast<RectTransform*>(GetChild(i))) {
            rt->Sync();
            rt->RefreshChildren();
        }
    }
}

void RectTransform::LayoutChanged() const {
    Sync();
    RefreshChildren();
}

void RectTransform::ForceUpdate() const { LayoutChanged(); }

void RectTransform::OnEnable() { LayoutChanged(); }

void RectTransform::OnParentChanged() { LayoutChanged(); }

// ---- accessors --------------------------------------------------------------------------------

void RectTransform::SetAnchorMin(Vec2 v) { SetAnchors(v, _anchorMax); }
void RectTransform::SetAnchorMax(Vec2 v) { SetAnchors(_anchorMin, v); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Sync(); // take over any Transform move before the reference changes
    // Unchanged anchors skip the walk over all descendants.
    if (SameBits(min, _anchorMin) && SameBits(max, _anchorMax)) return;
    _anchorMin = min;
    _anchorMax = max;
    LayoutChanged();
}

// The anchored position is kept, so a new pivot shifts the rectangle around that point.
void RectTransform::SetPivot(Vec2 v) {
    Sync();
    if (SameBits(v, _pivot)) return;
    _pivot = v;
    LayoutChanged();
}

Vec2 RectTransform::anchoredPosition() const {
    Sync();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    Sync();
    _anchoredPosition = v;
    // The Sync above has just refreshed _lastReference. Children need no refresh, because rect()
    // does not depend on the position.
    Apply(_lastReference);
}

Vec3 RectTransform::anchoredPosition3D() const {
    const Vec2 a = anchoredPosition();
    return {a.x, a.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vec3 v) {
    SetAnchoredPosition(v.xy());
    // Reads x and y back from the Transform, since local and anchored values differ by the
    // reference.
    const Vec3 local = localPosition();
    if (local.z != v.z) SetLocalPosition({local.x, local.y, v.z});
}

void RectTransform::SetSizeDelta(Vec2 v) {
    Sync();
    if (SameBits(v, _sizeDelta)) return;
    _sizeDelta = v;
    // The own reference does not depend on the size; the children's parent rect does.
    RefreshChildren();
}

Vec2 RectTransform::offsetMin() const {
    const Vec2 a = anchoredPosition();
    return {a.x - _sizeDelta.x * _pivot.x, a.y - _sizeDelta.y * _pivot.y};
}

void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 offset = v - offsetMin();
    const Vec2 a = anchoredPosition();
    SetSizeDelta(_sizeDelta - offset);
    SetAnchoredPosition({a.x + offset.x * (1 - _pivot.x), a.y + offset.y * (1 - _pivot.y)});
}

Vec2 RectTransform::offsetMax() const {
    const Vec2 a = anchoredPosition();
    return {a.x + _sizeDelta.x * (1 - _pivot.x), a.y + _sizeDelta.y * (1 - _pivot.y)};
}

// The mirror case: size grows by the offset and the position moves by the pivot's share, which
// holds the lower-left corner still.
void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 offset = v - offsetMax();
    const Vec2 a = anchoredPosition();
    SetSizeDelta(_sizeDelta + offset);
    SetAnchoredPosition({a.x + offset.x * _pivot.x, a.y + offset.y * _pivot.y});
}

// Order: lower left, upper left, upper right, lower right.
std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vec3{r.xMin(), r.yMin(), 0}, Vec3{r.xMin(), r.yMax(), 0}, Vec3{r.xMax(), r.yMax(), 0},
            Vec3{r.xMax(), r.yMin(), 0}};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    // The matrix uses the local position, so that must be current before it is read.
    Sync();
    auto corners = GetLocalCorners();
    const Matrix4x4 m = localToWorldMatrix();
    for (auto& c : corners) c = m.MultiplyPoint3x4(c);
    return corners;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const Rect pr = parentRect();
    const float parentSize = i == 0 ? pr.width : pr.height;
    Vec2 sd = _sizeDelta;
    // Solves the size formula of rect() for the delta: size 300 in a parent of 400 with anchors 0
    // and 1 gives -100.
    sd[i] = size - parentSize * (_anchorMax[i] - _anchorMin[i]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    Vec2 amin = _anchorMin, amax = _anchorMax;
    // Both anchors go to the same edge, so the size delta set below equals the size itself. The
    // other axis keeps its values.
    amin[i] = anchor;
    amax[i] = anchor;
    SetAnchors(amin, amax);
    Vec2 sd = _sizeDelta;
    sd[i] = size;
    SetSizeDelta(sd);
    Vec2 a = anchoredPosition();
    // Distance from the edge to the pivot, negative from the right or top: inset 10, size 100 and
    // pivot 0.5 give -60 at the right and 60 at the left.
    a[i] = end ? -inset - size * (1 - _pivot[i]) : inset + size * _pivot[i];
    SetAnchoredPosition(a);
}

} // namespace Eng
