/*
 * Builds game objects, places them in a scene or under a parent, and answers whether they are
 * active. Create makes an object through MakeShared and hands it to Place, which moves ownership
 * into the parent's child list or a scene's roots and returns a raw pointer. Activity is derived
 * from the object's own flag, its parent chain and its scene, then cached against a shared epoch,
 * so placement and SetActive must invalidate that cache.
 */
#include "engine/core/GameObject.h"

#include "engine/core/detail/EngineState.h"
#include "engine/core/detail/Lifecycle.h"
#include "engine/log/Log.h"

namespace Eng {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

// Components, transform and scene are not taken over from the source.
GameObject::GameObject(const GameObject& other)
    : Object(other), _tag(other._tag), _layer(other._layer), _activeSelf(other._activeSelf) {}

GameObject::~GameObject() = default;

std::shared_ptr<GameObject> GameObject::MakeShared(std::string name) { return MakeWith<Transform>(std::move(name)); }

// _transform must be set before the transform itself is attached, or the transform would take the
// second branch. That branch needs the object to be held by a shared_ptr already, so it cannot run
// from the constructor.
void GameObject::AttachComponent(std::shared_ptr<Component> c) {
    if (c.get() == _transform) {
        // The transform refers to its object without owning it (the object owns the transform).
        c->_gameObject = std::shared_ptr<GameObject>(std::shared_ptr<GameObject>(), this);
    } else {
        c->_gameObject = std::static_pointer_cast<GameObject>(shared_from_this());
    }
    _components.push_back(std::move(c));
}

GameObject* GameObject::Place(std::shared_ptr<GameObject> go, Transform* parent) {
    InvalidateHierarchyCache();
    GameObject* raw = go.get();
    if (parent) {
        GameObject& p = parent->gameObject();
        p.ThrowIfDestroyed();
        std::vector<GameObject*> objects;
        Lifecycle::CollectPreOrder(raw, false, objects);
        // The whole subtree takes the parent's scene and template flag, because activity checks
        // read them on each object.
        for (auto* o : objects) {
            o->_isTemplate = p._isTemplate;
            o->_scene = p._scene;
        }
        raw->_transform->_parent = parent;
        parent->_children.push_back(std::move(go));
    } else {
        auto& s = CurrentState();
        Scene* scene = s.buildingScene ? s.buildingScene : s.activeScene;
        // Every scene was unloaded (or a load failed): objects go to a fresh empty one.
        if (!scene) scene = SceneManager::CreateScene("Untitled");
        scene->AddRoot(std::move(go));
    }
    return raw;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Place(MakeShared(std::move(name)), parent);
}

GameObject* GameObject::Find(std::string_view name) {
    auto& s = CurrentState();
    for (auto& scene : s.scenes) {
        if (!scene->isLoaded()) continue;
        std::vector<GameObject*> objects;
        for (auto& r : scene->_roots) Lifecycle::CollectPreOrder(r.get(), true, objects);
        for (auto* go : objects)
            if (go->IsAlive() && go->name() == name && go->activeInHierarchy()) return go;
    }
    return nullptr;
}

Transform& GameObject::transform() const {
    ThrowIfDestroyed();
    if (!_transform) throw MissingObjectError("GameObject has no transform");
    return *_transform;
}

bool GameObject::activeInHierarchy() const {
    // These checks come before the cache, so destruction shows at once without a new epoch.
    if (!_activeSelf || _isTemplate || IsDestroyed()) return false;
    if (_activeCacheEpoch == s_hierarchyEpoch) return _activeCache;
    bool value;
    if (_transform && _transform->_parent) value = _transform->_parent->gameObject().activeInHierarchy();
    else value = _scene && !_scene->_building && _scene->_loaded;
    _activeCache = value;
    _activeCacheEpoch = s_hierarchyEpoch;
    return value;
}

bool GameObject::ActiveForLookup() const {
    if (!_isTemplate) return activeInHierarchy();
    // A template is never active in the hierarchy, so only the active flags up its parent chain
    // count here.
    for (const Transform* t = _transform; t; t = t->_parent)
        if (!t->_gameObject->_activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    ThrowIfDestroyed();
    if (_activeSelf == value) return;
    bool was = activeInHierarchy();
    _activeSelf = value;
    // Without this the second reading could return the cached value. A child under an inactive
    // parent reads false both times, so its flag changes but neither Activate nor Deactivate runs.
    InvalidateHierarchyCache();
    bool now = activeInHierarchy();
    if (was == now) return;
    if (now) Lifecycle::Activate(this);
    else Lifecycle::Deactivate(this);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("A layer must be in the range 0 to 31");
        return;
    }
    if (_layer == layer) return;
    _layer = layer;
    ++s_layerEpoch;
}

int GameObject::GetComponentIndex(const Component* c) const {
    for (size_t i = 0; i < _components.size(); ++i)
        if (_components[i].get() == c) return static_cast<int>(i);
    return -1;
}

void GameObject::OnDestroyRequested() {}

} // namespace Eng
