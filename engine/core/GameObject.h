#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/ComponentPool.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Eng {

class Component;
class Transform;
class Scene;

// A scene object: a Transform plus components, a tag, a layer and an active flag.
class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    GameObject(const GameObject& other); // copies name, tag, layer and active flag only
    ~GameObject() override;

    // Creates an object in the scene being built or loaded, else the active scene; under
    // `parent` when given (then in the parent's scene, or in the parent's template).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Same, with a Transform subclass (RectTransform) as its transform.
    template <class TTransform>
    static GameObject* CreateWith(std::string name, Transform* parent = nullptr);

    // Finds an active object by name in the loaded scenes.
    static GameObject* Find(std::string_view name);

    Transform& transform() const;
    template <class TTransform>
    TTransform* transformAs() const;

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    // Anything that can change an object's activity in the hierarchy (its flag, its parent, its
    // scene's state) calls this; the cached answers are then worked out again when asked.
    static void InvalidateHierarchyCache() { ++s_hierarchyEpoch; }
    void SetActive(bool value);

    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void SetLayer(int layer);
    // Counts layer changes of any object in the process, so readers can tell cheaply that none changed.
    static uint64_t LayerEpoch() { return s_layerEpoch; }

    Scene* scene() const { return _scene; }
    bool isTemplate() const { return _isTemplate; }

    // The look-ups skip destroyed components; on an object whose destroy callbacks have run
    // they throw MissingObjectError, like every engine call.
    // The first component that is-a T.
    template <class T>
    T* GetComponent() const;
    // Every component that is-a T, in component order.
    template <class T>
    std::vector<T*> GetComponents() const;
    // The first T here or below, in pre-order; without `includeInactive` only objects active in
    // the hierarchy count (inside a template: active with all their ancestors).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // Every T here or below, in pre-order, by the same rule of activity.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The first T here or above.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    const std::vector<std::shared_ptr<Component>>& components() const { return _components; }
    int GetComponentIndex(const Component* c) const;

private:
    friend class Engine;
    friend class Lifecycle;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Assets;
    friend class Component;

    void AttachComponent(std::shared_ptr<Component> c);
    // What the children look-ups without inactive objects take as active: active in the
    // hierarchy, or inside a template (which never wakes) active with all its ancestors.
    bool ActiveForLookup() const;
    template <class T>
    T* FirstInSubtree(bool includeInactive) const;
    template <class T>
    void AllInSubtree(bool includeInactive, std::vector<T*>& out) const;
    void OnDestroyRequested() override;
    static std::shared_ptr<GameObject> MakeShared(std::string name);
    template <class TTransform>
    static std::shared_ptr<GameObject> MakeWith(std::string name);
    static GameObject* Place(std::shared_ptr<GameObject> go, Transform* parent);

    std::vector<std::shared_ptr<Component>> _components;
    Transform* _transform = nullptr;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _isTemplate = false;
    Scene* _scene = nullptr;
    mutable bool _activeCache = false;
    mutable uint64_t _activeCacheEpoch = 0;
    static inline uint64_t s_hierarchyEpoch = 1;
    static inline uint64_t s_layerEpoch = 0;
};

} // namespace Eng

namespace Eng {

template <class T>
T* Component::GetComponent() const {
    return gameObject().GetComponent<T>();
}

namespace detail {
template <class T>
std::shared_ptr<Component> CloneComponent(const Component& c) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return MakeComponent<T>(static_cast<const T&>(c));
    } else {
        throw std::logic_error("Component type cannot be copied");
    }
}
void AfterAddComponent(GameObject& go, Component& c);

// Records what the component's type needs: how to copy it and which hooks it overrides.
template <class T>
void SetType(Component& c) {
    c._cloner = &CloneComponent<T>;
    c._hooks = Component::HookMaskOf<T>();
}
} // namespace detail

template <class T>
T* GameObject::GetComponent() const {
    ThrowIfDestroyed();
    for (auto& c : _components) {
        if (!c->IsAlive()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    ThrowIfDestroyed();
    std::vector<T*> out;
    for (auto& c : _components) {
        if (!c->IsAlive()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    ThrowIfDestroyed();
    if (!includeInactive && !ActiveForLookup()) return nullptr;
    return FirstInSubtree<T>(includeInactive);
}

template <class T>
T* GameObject::FirstInSubtree(bool includeInactive) const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : _transform->_children) {
        if (!includeInactive && !child->_activeSelf) continue;
        if (auto* t = child->FirstInSubtree<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    ThrowIfDestroyed();
    std::vector<T*> out;
    if (!includeInactive && !ActiveForLookup()) return out;
    AllInSubtree<T>(includeInactive, out);
    return out;
}

template <class T>
void GameObject::AllInSubtree(bool includeInactive, std::vector<T*>& out) const {
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& child : _transform->_children) {
        if (!includeInactive && !child->_activeSelf) continue;
        child->AllInSubtree<T>(includeInactive, out);
    }
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    ThrowIfDestroyed();
    const Transform* t = &transform();
    while (t) {
        auto& go = t->gameObject();
        if (includeInactive || go.activeInHierarchy() || go.isTemplate()) {
            if (auto* c = go.GetComponent<T>()) return c;
        }
        t = t->parent();
    }
    return nullptr;
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    ThrowIfDestroyed();
    auto c = detail::MakeComponent<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    detail::SetType<T>(*raw);
    AttachComponent(c);
    detail::AfterAddComponent(*this, *raw);
    return raw;
}

template <class TTransform>
std::shared_ptr<GameObject> GameObject::MakeWith(std::string name) {
    auto go = std::make_shared<GameObject>(std::move(name));
    auto t = std::make_shared<TTransform>();
    detail::SetType<TTransform>(*t);
    go->_transform = t.get();
    go->AttachComponent(t);
    return go;
}

template <class TTransform>
GameObject* GameObject::CreateWith(std::string name, Transform* parent) {
    return Place(MakeWith<TTransform>(std::move(name)), parent);
}

template <class TTransform>
TTransform* GameObject::transformAs() const {
    return dynamic_cast<TTransform*>(_transform);
}

} // namespace Eng
