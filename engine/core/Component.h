#pragma once
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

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
template <class T>
void SetType(Component& c);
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
    // The per-frame hooks a component's type overrides decide what it takes part in: the
    // FixedUpdate, Update and LateUpdate walks each, and the Start phase (which it also needs
    // before its first walk). Worked out from the type when the component is added. Physics
    // sends no stay event to a pair none of whose receivers' types overrides the stay hook.
    enum Hook : uint8_t {
        HookStart = 1,
        HookFixedUpdate = 2,
        HookUpdate = 4,
        HookLateUpdate = 8,
        HookTriggerStay = 16,
        HookCollisionStay = 32,
    };
    static constexpr uint8_t WalkHooks = HookFixedUpdate | HookUpdate | HookLateUpdate;
    // The hooks of this component's type (see Hook).
    uint8_t hooks() const { return _hooks; }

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
    template <class T>
    friend void detail::SetType(Component&);

    using Cloner = std::shared_ptr<Component> (*)(const Component&);

    // Whether `T` (or a class between Component and T) declares the hook. A declaration that is
    // out of reach from here (protected or private below Component) is one too.
    template <class T>
    static constexpr uint8_t HookMaskOf() {
        using Plain = void (Component::*)();
        uint8_t mask = 0;
        if constexpr (!requires { &T::Start; }) mask |= HookStart;
        else if constexpr (!std::is_same_v<decltype(&T::Start), Plain>) mask |= HookStart;
        if constexpr (!requires { &T::FixedUpdate; }) mask |= HookFixedUpdate;
        else if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Plain>) mask |= HookFixedUpdate;
        if constexpr (!requires { &T::Update; }) mask |= HookUpdate;
        else if constexpr (!std::is_same_v<decltype(&T::Update), Plain>) mask |= HookUpdate;
        if constexpr (!requires { &T::LateUpdate; }) mask |= HookLateUpdate;
        else if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Plain>) mask |= HookLateUpdate;
        using TriggerHook = void (Component::*)(Collider2D&);
        using CollisionHook = void (Component::*)(const Collision2D&);
        if constexpr (!requires { &T::OnTriggerStay2D; }) mask |= HookTriggerStay;
        else if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay2D), TriggerHook>) mask |= HookTriggerStay;
        if constexpr (!requires { &T::OnCollisionStay2D; }) mask |= HookCollisionStay;
        else if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay2D), CollisionHook>) mask |= HookCollisionStay;
        return mask;
    }

    std::shared_ptr<GameObject> _gameObject; // released when the component's memory goes
    Cloner _cloner = nullptr;
    uint8_t _hooks = HookStart | WalkHooks | HookTriggerStay | HookCollisionStay; // set from the type when added
    // One bit each, so that they and the walk slots take 16 bytes.
    bool _enabled : 1 = true;
    bool _awoken : 1 = false;
    bool _enabledCalled : 1 = false; // OnEnable ran and OnDisable did not yet
    bool _started : 1 = false;
    bool _startQueued : 1 = false;
    bool _inActiveList : 1 = false;  // has entries in the walks of the hooks it overrides
    // Per walk (FixedUpdate, Update, LateUpdate) the index of its entry while it is listed, with
    // kWalkPending set while the entry waits in the walk's pending list.
    uint32_t _walkSlots[3] = {};

    static constexpr uint32_t kWalkPending = 0x80000000u;
    std::shared_ptr<struct CancellationState> _destroyToken;
};

// Identifies the concrete type of a component at run time, for diagnostics.
std::string ComponentTypeName(const Component& c);

} // namespace Eng

// The rest of the component API: Behaviour, and Transform with GameObject (which refer to
// Component and to each other).
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
