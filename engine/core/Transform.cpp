/*
 * Stores local poses and works out world values by walking the parent chain on each read, with no
 * cached matrices. A write that changes a pose ends in MarkChanged, which raises the shared epoch
 * and tells the watchers of the transform and its descendants. Watchers form a linked list that
 * either side's destructor takes apart. SetParent moves ownership between child lists and scene
 * root lists, and depends on its order: read the world pose, relink, restore the pose, then
 * compare activity.
 */
#include "engine/core/Transform.h"

#include "engine/core/detail/EngineState.h"
#include "engine/core/detail/Lifecycle.h"
#include "engine/core/detail/ScratchList.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace Eng {

namespace {
// Exact equality: a write of the very value already held changes nothing (the math types'
// own == is approximate).
bool Same(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// A quaternion and its negation are the same rotation but differ here, so writing one over the
// other counts as a change.
bool Same(const Quat& a, const Quat& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
} // namespace

// The copy starts with no watchers and with hasChanged true, whatever the source holds.
Transform::Transform(const Transform& other)
    : Component(other), _hasEulerHint(other._hasEulerHint), _localPosition(other._localPosition),
      _localRotation(other._localRotation), _localScale(other._localScale), _eulerHint(other._eulerHint) {}

// Clears every watcher's back pointer, so a watcher destroyed later does not call into a dead
// transform.
Transform::~Transform() {
    for (TransformWatcher* w = _watchers; w;) {
        TransformWatcher* next = w->_next;
        w->_watched = nullptr;
        w->_next = nullptr;
        w = next;
    }
}

// Unlinks itself, or the transform would go on calling a destroyed watcher.
TransformWatcher::~TransformWatcher() {
    if (_watched) _watched->RemoveWatcher(*this);
}

void Transform::AddWatcher(TransformWatcher& watcher) {
    // Linking the same watcher twice would make the list point back into itself, and walking it
    // would not end.
    if (watcher._watched == this) return;
    if (watcher._watched) watcher._watched->RemoveWatcher(watcher);
    watcher._watched = this;
    watcher._next = _watchers;
    _watchers = &watcher;
}

void Transform::RemoveWatcher(TransformWatcher& watcher) {
    if (watcher._watched != this) return;
    // Walks the links rather than the nodes, so removing the head needs no separate case.
    for (TransformWatcher** link = &_watchers; *link; link = &(*link)->_next) {
        if (*link != &watcher) continue;
        *link = watcher._next;
        break;
    }
    watcher._watched = nullptr;
    watcher._next = nullptr;
}

// Recurses through the whole subtree, raising the epoch once per transform: a parent with three
// childless children adds 4. A transform's own watchers run before its children are marked, so
// from a callback the descendants' hasChanged may still be unset.
void Transform::MarkChanged() {
    ++s_changeEpoch;
    hasChanged = true;
    for (TransformWatcher* w = _watchers; w; w = w->_next) w->OnTransformChanged();
    for (auto& c : _children) c->_transform->MarkChanged();
}

void Transform::SetLocalPosition(Vec3 p) {
    ThrowIfDestroyed();
    if (Same(p, _localPosition)) return;
    _localPosition = p;
    MarkChanged();
}

void Transform::SetLocalRotation(Quat q) {
    ThrowIfDestroyed();
    const Quat local = q.Normalized();
    // Dropped even when the rotation turns out equal, so the angles are read from the quaternion
    // from here on.
    _hasEulerHint = false;
    if (Same(local, _localRotation)) return;
    _localRotation = local;
    MarkChanged();
}

Vec3 Transform::localEulerAngles() const {
    if (_hasEulerHint) return _eulerHint;
    return _localRotation.eulerAngles();
}

void Transform::SetLocalEulerAngles(Vec3 euler) {
    ThrowIfDestroyed();
    const Quat q = Quat::Euler(euler);
    // Brings angles to the positive range: 725 becomes 5, and -90 stays -90 after fmod and then
    // becomes 270.
    auto wrap = [](float a) {
        float r = std::fmod(a, 360.0f);
        if (r < 0) r += 360.0f;
        return r;
    };
    const Vec3 hint{wrap(euler.x), wrap(euler.y), wrap(euler.z)};
    // Different angles can give the same rotation, so the hint is compared as well; equal rotation
    // alone would lose the newly set angles.
    if (_hasEulerHint && Same(hint, _eulerHint) && Same(q, _localRotation)) return;
    _localRotation = q;
    _eulerHint = hint;
    _hasEulerHint = true;
    MarkChanged();
}

void Transform::SetLocalScale(Vec3 s) {
    ThrowIfDestroyed();
    if (Same(s, _localScale)) return;
    _localScale = s;
    MarkChanged();
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    // The local matrix is on the right, so it applies first and the ancestors follow, nearest one
    // first. The cost grows with depth.
    if (_parent) return _parent->localToWorldMatrix() * local;
    return local;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

Vec3 Transform::position() const {
    if (!_parent) return _localPosition;
    return _parent->localToWorldMatrix().MultiplyPoint(_localPosition);
}

void Transform::SetPosition(Vec3 p) {
    ThrowIfDestroyed();
    // The test below is on the local value. Under an unrotated, unscaled parent at x = 10, a world
    // x of 12 is stored as 2.
    const Vec3 local = _parent ? _parent->worldToLocalMatrix().MultiplyPoint(p) : p;
    if (Same(local, _localPosition)) return;
    _localPosition = local;
    MarkChanged();
}

Quat Transform::rotation() const {
    if (!_parent) return _localRotation;
    // Combines rotations only, so scale plays no part; normalising at each level keeps rounding
    // errors from building up.
    return (_parent->rotation() * _localRotation).Normalized();
}

void Transform::SetRotation(Quat q) {
    ThrowIfDestroyed();
    // Takes the parent's turn off the left: under a parent turned 90 degrees about Y, a world turn
    // of 90 about Y is stored as no turn.
    const Quat local = _parent ? (_parent->rotation().Inverse() * q).Normalized() : q.Normalized();
    _hasEulerHint = false;
    if (Same(local, _localRotation)) return;
    _localRotation = local;
    MarkChanged();
}

Vec3 Transform::eulerAngles() const {
    // The hint holds local angles, which are also the world angles only when there is no parent.
    if (!_parent && _hasEulerHint) return _eulerHint;
    return rotation().eulerAngles();
}

void Transform::SetEulerAngles(Vec3 euler) {
    ThrowIfDestroyed();
    if (!_parent) {
        // Goes through the local setter so that the angles are remembered; the path with a parent
        // drops the hint.
        SetLocalEulerAngles(euler);
        return;
    }
    SetRotation(Quat::Euler(euler));
}

// Multiplies scales axis by axis and ignores rotation: 2 under a parent of 3 gives 6. With turned,
// unevenly scaled ancestors this is not the exact world scale.
Vec3 Transform::lossyScale() const {
    Vec3 s = _localScale;
    for (Transform* p = _parent; p; p = p->_parent) s = Vec3::Scale(s, p->_localScale);
    return s;
}

// Two separate writes: watchers can be told twice, the first time with the new position and the
// old rotation.
void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    ThrowIfDestroyed();
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::right() const { return rotation() * Vec3{1, 0, 0}; }
Vec3 Transform::up() const { return rotation() * Vec3{0, 1, 0}; }
Vec3 Transform::forward() const { return rotation() * Vec3{0, 0, 1}; }

Vec3 Transform::TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
Vec3 Transform::InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
// Directions only turn and keep their length, whereas points also take scale and position.
Vec3 Transform::TransformDirection(Vec3 d) const { return rotation() * d; }
Vec3 Transform::InverseTransformDirection(Vec3 d) const { return rotation().Inverse() * d; }

void Transform::Rotate(Vec3 euler) {
    ThrowIfDestroyed();
    // Read before the rotation changes, because without a hint the angles come from the
    // quaternion.
    Vec3 before = localEulerAngles();
    bool hinted = _hasEulerHint;
    // Multiplying on the right turns about the local axes; the left would turn about the parent's.
    _localRotation = (_localRotation * Quat::Euler(euler)).Normalized();
    // Euler angles apply z first, so a turn about local z only adds to z: keep the set angles.
    if (hinted && euler.x == 0 && euler.y == 0) {
        // Wraps as the setter does: 350 plus 20 gives 10, and 10 minus 30 gives 340.
        float z = std::fmod(before.z + euler.z, 360.0f);
        if (z < 0) z += 360.0f;
        _eulerHint = {before.x, before.y, z};
    } else {
        _hasEulerHint = false;
    }
    // There is no equality test here, so even a zero turn counts as a change.
    MarkChanged();
}

void Transform::Translate(Vec3 delta) {
    ThrowIfDestroyed();
    SetPosition(position() + delta);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->_parent) t = t->_parent;
    return const_cast<Transform*>(t);
}

// A transform counts as its own child, which is how SetParent refuses to put an object under
// itself. A null argument gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) throw std::out_of_range("Transform child out of bounds");
    return &_children[static_cast<size_t>(index)]->transform();
}

// Returns a separate list, so the caller can re-parent children while walking it; the pointers do
// not keep them alive.
std::vector<Transform*> Transform::children() const {
    std::vector<Transform*> out;
    out.reserve(_children.size());
    for (auto& c : _children) out.push_back(&c->transform());
    return out;
}

// Looks at direct children only, in sibling order, and passes over those that are no longer alive.
Transform* Transform::Find(std::string_view childName) const {
    for (auto& c : _children)
        if (c->IsAlive() && c->name() == childName) return &c->transform();
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (_parent) {
        for (size_t i = 0; i < _parent->_children.size(); ++i)
            if (&_parent->_children[i]->transform() == this) return static_cast<int>(i);
    } else if (HasGameObject() && gameObject()._scene) {
        auto& roots = gameObject()._scene->_roots;
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == &gameObject()) return static_cast<int>(i);
    }
    // Also the answer for an object with neither parent nor scene, so 0 does not prove that it is
    // listed first.
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    ThrowIfDestroyed();
    std::vector<std::shared_ptr<GameObject>>* list = nullptr;
    if (_parent) list = &_parent->_children;
    else if (HasGameObject() && gameObject()._scene) list = &gameObject()._scene->_roots;
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [this](auto& g) { return &g->transform() == this; });
    if (it == list->end()) return;
    // Holds the object between the erase and the insert, when the list no longer owns it.
    auto self = *it;
    list->erase(it);
    // Clamped after the erase, so the index is the final place: moving A of A, B, C to 2 leaves B,
    // C and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, self);
}

// Relies on the clamp to turn the huge index into the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Drops the parent's reference, so the caller must hold its own if the child is to live on.
void Transform::RemoveChild(GameObject* child) {
    std::erase_if(_children, [child](const std::shared_ptr<GameObject>& c) { return c.get() == child; });
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& go = gameObject();
    go.ThrowIfDestroyed();
    if (newParent == _parent) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("Cannot make an object a child of its own descendant");
        return;
    }
    // Activity and world pose are read while the old parent is still linked; later they would
    // describe the new place.
    bool wasActive = go.activeInHierarchy();
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();

    // Take ownership out of the old place.
    std::shared_ptr<GameObject> self = std::static_pointer_cast<GameObject>(go.shared_from_this());
    if (_parent) _parent->RemoveChild(&go);
    else if (go._scene) go._scene->RemoveRoot(&go);

    if (newParent) {
        GameObject& p = newParent->gameObject();
        _parent = newParent;
        newParent->_children.push_back(self);
        detail::ScratchList<GameObject*> objects;
        Lifecycle::CollectPreOrder(&go, false, objects.list);
        // The moved objects take over the new parent's scene and template mark, so they agree with
        // the tree they now belong to.
        for (auto* o : objects.list) {
            o->_scene = p._scene;
            o->_isTemplate = p._isTemplate;
        }
    } else {
        _parent = nullptr;
        Scene* scene = go._scene;
        // A former template goes to the active scene rather than the one it was marked with.
        if (!scene || go._isTemplate) scene = CurrentState().activeScene;
        if (go._isTemplate) {
            // A template child taken out of its template becomes a scene object.
            detail::ScratchList<GameObject*> objects;
            Lifecycle::CollectPreOrder(&go, false, objects.list);
            for (auto* o : objects.list) o->_isTemplate = false;
        }
        scene->AddRoot(self);
    }

    if (worldPositionStays) {
        // Needs the new parent already in place, because both setters convert from world space
        // through it.
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
        // A world scale of 6 under a parent scale of 2 is stored as 3. Where the parent's scale is
        // 0 the world scale is kept, avoiding a division by zero.
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        _localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
    }
    // Called whatever the setters did: the scale was written directly, and the same local pose
    // under another parent is a different world pose.
    MarkChanged();
    OnParentChanged();

    // Must come before the next read of activeInHierarchy, which could otherwise give the answer
    // for the old parent.
    GameObject::InvalidateHierarchyCache();
    bool nowActive = go.activeInHierarchy();
    // Only a real difference runs activation, so moving between two active parents does not switch
    // the object off and on.
    if (wasActive != nowActive) {
        if (nowActive) Lifecycle::Activate(&go);
        else Lifecycle::Deactivate(&go);
    }
    // Taken out from under an object whose destroy is pending: it was marked with that object,
    // so it is torn down at the end of the frame on its own.
    if (!go.IsAlive() && !go.IsDestroyed() && HasEngine())
        CurrentState().deferredDestroy.push_back(std::move(self));
}

} // namespace Eng
