#pragma once
#include "engine/core/Component.h"
#include "engine/core/TransformWatcher.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

#include <memory>
#include <vector>

namespace Eng {

// Position, rotation and scale of a GameObject, with a parent and ordered children
// (sibling order is draw and hit order). The pose is full 3D: guns and soldiers face left
// with a 180 degree turn about Y.
class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& other); // copies the local pose; parent and children are not copied
    ~Transform() override;

    Vec3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p);
    Quat localRotation() const { return _localRotation; }
    void SetLocalRotation(Quat q);
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(Vec3 euler);
    Vec3 localScale() const { return _localScale; }
    void SetLocalScale(Vec3 s);

    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    Vec3 eulerAngles() const;
    void SetEulerAngles(Vec3 euler);
    Vec3 lossyScale() const;
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 right() const;
    Vec3 up() const;
    Vec3 forward() const;

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const;
    Vec3 InverseTransformDirection(Vec3 d) const;

    // Rotates by Euler angles in degrees about the local axes.
    void Rotate(Vec3 euler);
    void Rotate(float x, float y, float z) { Rotate(Vec3{x, y, z}); }
    void Translate(Vec3 delta); // in world space

    Transform* parent() const { return _parent; }
    Transform* root() const;
    // Re-parents; `worldPositionStays` keeps the world pose. Runs activation changes.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* other) const;

    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    std::vector<Transform*> children() const;
    Transform* Find(std::string_view childName) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Set on every change of this transform or an ancestor; whoever reads poses may clear it. A
    // write of the value already held is no change.
    bool hasChanged = true;
    // Counts changes of any transform in the process, so readers can tell cheaply that nothing moved.
    static uint64_t ChangeEpoch() { return s_changeEpoch; }
    // Tells `watcher` of every later change of this pose (it stops watching any other transform).
    void AddWatcher(TransformWatcher& watcher);
    // Stops telling `watcher` (nothing when it does not watch this transform).
    void RemoveWatcher(TransformWatcher& watcher);
    // While one lives, writes to the transform do not tell its own watchers (its descendants'
    // are told): for a watcher writing back a pose all the transform's watchers already hold.
    // No watcher may be added to or removed from the transform meanwhile.
    class QuietWrite {
    public:
        explicit QuietWrite(Transform& t) : _t(t), _saved(t._watchers) { t._watchers = nullptr; }
        ~QuietWrite() { _t._watchers = _saved; }
        QuietWrite(const QuietWrite&) = delete;
        QuietWrite& operator=(const QuietWrite&) = delete;

    private:
        Transform& _t;
        TransformWatcher* _saved;
    };

protected:
    void MarkChanged();
    virtual void OnParentChanged() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class Lifecycle;
    friend class SceneManager;
    friend class Scene;

    void RemoveChild(GameObject* child);

    // What a write reads and marks sits in the two cache lines after hasChanged.
    bool _hasEulerHint = false;
    TransformWatcher* _watchers = nullptr; // singly linked through TransformWatcher::_next
    Transform* _parent = nullptr;
    std::vector<std::shared_ptr<GameObject>> _children;
    Vec3 _localPosition{};
    Quat _localRotation{};
    Vec3 _localScale{1, 1, 1};
    // The Euler angles last set, returned while the rotation is unchanged (so a set 45 reads 45).
    Vec3 _eulerHint{};
    static inline uint64_t s_changeEpoch = 0;
};

} // namespace Eng

#include "engine/core/GameObject.h"
