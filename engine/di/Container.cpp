/*
 * Looks up registered instances along a chain of containers and fills components with them before
 * they wake. A lookup starts at one container and climbs through its parents; Resolve then checks
 * that an engine object still exists before handing out its pointer. Instantiate keeps a copy from
 * waking until its components are injected, by a route that depends on whether the original is
 * inactive, a template or a live object. A builder gathers registrations and moves them into a
 * container, which then stays fixed.
 */
#include "engine/di/Container.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Eng::DI {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // On failure the type's raw name is used instead. The buffer comes from malloc, so it is
    // released with free, which accepts null.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    return out;
}

// ---- IObjectResolver ------------------------------------------------------------------------

const detail::Registration* IObjectResolver::Find(std::type_index type) const {
    // The nearest container wins: a type registered both here and in a parent resolves to the one
    // here.
    for (const IObjectResolver* r = this; r; r = r->Parent())
        if (const detail::Registration* reg = r->FindLocal(type)) return reg;
    return nullptr;
}

void IObjectResolver::ThrowUnregistered(const std::type_info& type) const {
    const std::string name = TypeName(type);
    throw DIResolutionError(name, "No instance of '" + name + "' is registered in this scope or any parent scope");
}

void* IObjectResolver::Checked(const detail::Registration& r) {
    // The instance pointer says nothing about destruction, so the Ref kept beside it is asked
    // first.
    if (r.isEngineObject && !r.object)
        throw DIResolutionError(r.typeName, "The registered instance of '" + r.typeName + "' has been destroyed");
    return r.instance;
}

bool IObjectResolver::Inject(Component& component) {
    auto* target = dynamic_cast<IInjectable*>(&component);
    if (!target) return false;
    target->Inject(*this);
    return true;
}

void IObjectResolver::InjectGameObject(GameObject& root) {
    // An Inject earlier in the list may have destroyed this component.
    for (Component* c : root.GetComponentsInChildren<Component>(true))
        if (c->IsAlive()) Inject(*c);
}

GameObject* IObjectResolver::Instantiate(const GameObject& original, Transform* parent) {
    return Instantiate(original, parent, {});
}

GameObject* IObjectResolver::Instantiate(const GameObject& original, Transform* parent,
                                         const std::function<void(GameObject&)>& beforeWake) {
    auto prepare = [&](GameObject& copy) {
        if (beforeWake) beforeWake(copy);
        InjectGameObject(copy);
    };
    const bool parentActive = parent ? parent->gameObject().activeInHierarchy() : true;

    if (!original.activeSelf() || !parentActive) {
        // The copy does not wake here, so it can be injected afterwards.
        GameObject* copy = Eng::Instantiate(original, parent);
        prepare(*copy);
        return copy;
    }

    if (original.isTemplate()) {
        // Templates never wake, so switching one off for the copy runs nothing; the copy then
        // starts inactive, is injected, and wakes as one batch when switched on.
        auto& source = const_cast<GameObject&>(original);
        source.SetActive(false);
        GameObject* copy = nullptr;
        try {
            copy = Eng::Instantiate(original, parent);
        } catch (...) {
            // Restored on failure as well as success: a template left off would take the inactive
            // branch next time, and its copies would not be woken.
            source.SetActive(true);
            throw;
        }
        source.SetActive(true);
        try {
            prepare(*copy);
        } catch (...) {
            Object::Destroy(copy);
            throw;
        }
        copy->SetActive(true);
        return copy;
    }

    // A live, active object: copy it under an inactive holder, inject, then move the copy to
    // where a plain copy would be; the move wakes it.
    GameObject* holder = GameObject::Create("[injection holder]");
    // Switched off before the copy goes under it, so the copy cannot wake on arrival.
    holder->SetActive(false);
    GameObject* copy = nullptr;
    try {
        copy = Eng::Instantiate(original, &holder->transform(), false);
        prepare(*copy);
    } catch (...) {
        Object::Destroy(holder);
        throw;
    }
    Transform& t = copy->transform();
    if (parent) {
        t.SetParent(parent, false);
    } else {
        // A copy without a parent takes the original's world pose.
        const Transform& src = original.transform();
        t.SetParent(nullptr, false);
        t.SetLocalPosition(src.position());
        t.SetLocalRotation(src.rotation());
        t.SetLocalScale(src.lossyScale());
    }
    // The copy has moved out by now, so it does not go with the holder.
    Object::Destroy(holder);
    return copy;
}

// ---- Container ------------------------------------------------------------------------------

const detail::Registration* Container::FindLocal(std::type_index type) const {
    auto it = _registrations.find(type);
    return it == _registrations.end() ? nullptr : &it->second;
}

// ---- ContainerBuilder -----------------------------------------------------------------------

void ContainerBuilder::Add(std::type_index type, detail::Registration r) {
    // Only this builder is checked; a parent may hold the same type, which this container then
    // hides.
    if (_registrations.count(type))
        throw DIRegistrationError("An instance of '" + r.typeName + "' is already registered in this container");
    _registrations.emplace(type, std::move(r));
}

std::shared_ptr<Container> ContainerBuilder::Build(std::shared_ptr<const IObjectResolver> parent) {
    auto c = std::shared_ptr<Container>(new Container());
    c->_parent = std::move(parent);
    c->_registrations = std::move(_registrations);
    // A moved-from map has unspecified contents, so clearing it is what leaves the builder empty.
    _registrations.clear();
    return c;
}

} // namespace Eng::DI
