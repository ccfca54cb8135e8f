#pragma once
#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace Eng {

class GameObject;
class Transform;
class Collider2D;
class Collision2D;
class CancellationToken;
class Component;
class Transform;
struct Vec3;
struct Quat;
namespace detail {
void SetCloner(Component& c, std::shared_ptr<Component> (*fn)(const Component&));
}

// A part of a GameObject. Lifecycle hooks are called by the engine; see the frame order in Engine.h.
class Component : public Object {
public:
    Component();
    Component(const Component& other);
    ~Component() override;

    GameObject& gameObject() const;
    Transform& transform() const;
    bool HasGameObject() const { return _gameObject != nullptr; }

    // Behaviours can be switched off; other components are always enabled.
    bool enabled() const { return _enabled; }
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;

    // Per-type order of Awake/OnEnable within one activation batch and of the Start phase
    // (lower first). Override in a subclass to fix its order.
    virtual int ExecutionOrder() const { return 0; }
    // False for data-only components (transforms, colliders, renderers): they get Awake/OnEnable
    // but are left out of the per-frame walks.
    virtual bool ReceivesUpdates() const { return true; }
    // False for components whose Start does nothing (transforms); everything else gets Start
    // once, whether or not it takes part in the per-frame walks.
    virtual bool WantsStart() const { return true; }

    // A token cancelled when this component is destroyed.
    CancellationToken GetDestroyCancellationToken();

    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

public:
    // Physics callbacks (dispatched after each physics step).
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

protected:
    void SetEnabledInternal(bool value);
    void OnDestroyRequested() override;

private:
    friend class GameObject;
    friend class Engine;
    friend class Lifecycle;
    friend class Transform;
    friend class SceneManager;
    friend void detail::SetCloner(Component&, std::shared_ptr<Component> (*)(const Component&));

    using Cloner = std::shared_ptr<Component> (*)(const Component&);

    std::shared_ptr<GameObject> _gameObject; // released when the component's memory goes
    Cloner _cloner = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enabledCalled = false; // OnEnable ran and OnDisable did not yet
    bool _started = false;
    bool _startQueued = false;
    bool _inActiveList = false;
    uint32_t _activeGen = 0;
    uint64_t _order = 0;         // creation order
    std::shared_ptr<struct CancellationState> _destroyToken;
};

// Identifies the concrete type of a component at run time, for diagnostics.
std::string ComponentTypeName(const Component& c);

} // namespace Eng

// The rest of the component API: Behaviour, and Transform with GameObject (which refer to
// Component and to each other).
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
