/*
 * Holds the component side of the lifecycle: attachment, enabling and the destroy request. State
 * is recorded here, while Lifecycle runs the hooks and the engine state keeps the per-frame walks.
 */
#include "engine/core/Component.h"

#include "engine/core/detail/EngineState.h"
#include "engine/core/detail/Lifecycle.h"

#include <cstdlib>
#include <cxxabi.h>

namespace Eng {

Component::Component() = default;

// Only the type data and the enabled flag are carried over; the copy starts unattached, not
// awoken, in no walk and without a destroy token.
Component::Component(const Component& other)
    : Object(other), _cloner(other._cloner), _hooks(other._hooks), _enabled(other._enabled) {}

Component::~Component() {
    // Normally gone from the walks with its OnDisable; never leave an entry pointing at freed memory.
    if (_inActiveList && HasEngine()) CurrentState().RemoveActive(this);
}

GameObject& Component::gameObject() const {
    ThrowIfDestroyed();
    if (!_gameObject) throw MissingObjectError("Component is not attached to a GameObject");
    return *_gameObject;
}

Transform& Component::transform() const { return gameObject().transform(); }

bool Component::isActiveAndEnabled() const {
    // Tests that OnEnable has run, not just the enabled flag, and returns false rather than
    // throwing when unattached.
    return IsAlive() && _enabledCalled && _gameObject && _gameObject->activeInHierarchy();
}

const std::string& Component::tag() const { return gameObject().tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject().CompareTag(t); }

void Component::SetEnabledInternal(bool value) {
    ThrowIfDestroyed();
    if (_enabled == value) return;
    // Stored before the activity check, so on an inactive object the change is only remembered and
    // no hook runs.
    _enabled = value;
    if (!_gameObject || !_gameObject->activeInHierarchy() || !IsAlive()) return;
    if (value) {
        Lifecycle::AwakeAndEnable(this);
    } else {
        Lifecycle::DisableComponent(this);
    }
}

CancellationToken Component::GetDestroyCancellationToken() {
    if (!_destroyToken) {
        _destroyToken = std::make_shared<CancellationState>();
        // The token is created on demand, so one first requested after destruction must start out
        // cancelled.
        if (!IsAlive()) _destroyToken->Cancel();
    }
    return CancellationToken(_destroyToken);
}

void Component::OnDestroyRequested() {
    // Skipped by the per-frame walks from the request on. It stays listed until the destroy
    // disables it; OnDisable still runs with the destroy.
    if (HasEngine()) CurrentState().MarkLeaving(this);
    if (_destroyToken) _destroyToken->Cancel();
}

namespace detail {
void AfterAddComponent(GameObject& go, Component& c) {
    // On an inactive object nothing runs yet.
    if (go.activeInHierarchy()) Lifecycle::AwakeAndEnable(&c);
}
} // namespace detail

std::string ComponentTypeName(const Component& c) {
    const char* mangled = typeid(c).name();
    int status = 0;
    // The returned buffer comes from malloc, hence the free below, which also accepts the null of
    // a failed call; the mangled name is then used instead.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    return out;
}

} // namespace Eng
