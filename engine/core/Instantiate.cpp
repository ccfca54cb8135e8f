/*
 * Copies a GameObject with its subtree and puts the copy into a scene or under a parent. Both
 * Instantiate overloads go through InstantiateImpl, which clones the tree, settles its pose,
 * places it and only then activates it. Hooks such as Awake therefore see finished references,
 * parent and pose.
 */
#include "engine/core/Instantiate.h"

#include "engine/core/detail/EngineState.h"
#include "engine/core/detail/Lifecycle.h"

namespace Eng {

std::shared_ptr<GameObject> Lifecycle::CloneTree(const GameObject& src) {
    auto go = std::make_shared<GameObject>(src);
    for (auto& comp : src._components) {
        // A component whose destroy is pending is left out of the copy, as is one with no recorded
        // cloner.
        if (!comp->IsAlive() || !comp->_cloner) continue;
        std::shared_ptr<Component> copy = comp->_cloner(*comp);
        // The GameObject copy constructor does not copy the transform pointer, so it is set here,
        // before the child loop links through it.
        if (comp.get() == src._transform) go->_transform = static_cast<Transform*>(copy.get());
        go->AttachComponent(std::move(copy));
    }
    for (auto& childGo : src._transform->_children) {
        if (!childGo->IsAlive()) continue;
        auto childCopy = CloneTree(*childGo);
        childCopy->_transform->_parent = go->_transform;
        go->_transform->_children.push_back(std::move(childCopy));
    }
    return go;
}

GameObject* Lifecycle::InstantiateImpl(const GameObject& original, Transform* parent, bool worldPositionStays,
                                       const Vec3* position, const Quat* rotation) {
    original.ThrowIfDestroyed();
    // ThrowIfDestroyed passes while a destroy is still pending; this check rejects that state too.
    if (!original.IsAlive()) throw MissingObjectError("The object to copy has been destroyed");
    std::shared_ptr<GameObject> copy;
    {
        // The context covers cloning only, so Refs copied later, for example in Awake, are not
        // remapped.
        detail::CloneContext ctx;
        copy = CloneTree(original);
        ctx.Finish();
    }
    copy->SetName(original.name() + "(Clone)");

    const Transform& src = *original._transform;
    Transform& t = *copy->_transform;
    if (!parent) {
        // No parent: the copy takes the original's world pose (its scale also with an explicit
        // position and rotation).
        t._localPosition = src.position();
        t._localRotation = src.rotation();
        t._localScale = src.lossyScale();
        // The hint is kept only for a parentless source, whose local rotation already is its world
        // rotation.
        t._hasEulerHint = src._hasEulerHint && !src._parent;
    }
    GameObject* raw = GameObject::Place(copy, parent);
    // World setters must follow Place, because the local values they produce depend on the new
    // parent.
    if (parent && worldPositionStays && !position) {
        raw->transform().SetPosition(src.position());
        raw->transform().SetRotation(src.rotation());
    }
    if (position) raw->transform().SetPosition(*position);
    if (rotation) raw->transform().SetRotation(*rotation);
    if (raw->activeInHierarchy()) Activate(raw);
    return raw;
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    return Lifecycle::InstantiateImpl(original, parent, worldPositionStays, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    return Lifecycle::InstantiateImpl(original, parent, false, &position, &rotation);
}

} // namespace Eng
