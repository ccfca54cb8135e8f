#pragma once
// Dependency injection: containers of existing instances, registered under their concrete types,
// and a resolver that walks from a scope's container up through its parents.
//
// C++ has no reflection, so a class with injected fields says how to fill them: it implements
// IInjectable::Inject and resolves each field there.
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Eng {

class Component;
class GameObject;
class Transform;

namespace DI {

// Readable name of a type ("Game::MapBattleDataHolder").
std::string TypeName(const std::type_info& type);
template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

// Resolving a type that no container on the chain holds (or whose engine object was destroyed).
class DIResolutionError : public std::runtime_error {
public:
    DIResolutionError(std::string typeName, const std::string& message)
        : std::runtime_error(message), _typeName(std::move(typeName)) {}
    const std::string& TypeName() const { return _typeName; }

private:
    std::string _typeName;
};

// A registration that cannot be made (the same type twice in one container, an empty instance).
class DIRegistrationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class IObjectResolver;

// Implemented by classes with injected fields: fill them from `resolver` (Resolve<T>() each).
class IInjectable {
public:
    virtual ~IInjectable() = default;
    virtual void Inject(IObjectResolver& resolver) = 0;
};

namespace detail {
struct Registration {
    std::shared_ptr<void> owned;  // keeps a shared instance alive
    void* instance = nullptr;     // the instance as its registered type
    Ref<Object> object;           // for engine objects: empty once destroyed
    bool isEngineObject = false;
    std::string typeName;
};
} // namespace detail

// Looks up registered instances. Resolve<T>() asks this container, then its parent, and so on.
class IObjectResolver {
public:
    virtual ~IObjectResolver() = default;

    // The instance registered as T on this container or the nearest parent that has one.
    // Throws DIResolutionError naming T when none has it or when it is a destroyed engine object.
    template <class T>
    T* Resolve() const {
        const detail::Registration* r = Find(typeid(T));
        if (!r) ThrowUnregistered(typeid(T));
        return static_cast<T*>(Checked(*r));
    }
    // The same, but nullptr instead of an error.
    template <class T>
    T* TryResolve() const {
        const detail::Registration* r = Find(typeid(T));
        if (!r || (r->isEngineObject && !r->object)) return nullptr;
        return static_cast<T*>(r->instance);
    }
    // The shared owner of an instance registered by shared_ptr (empty for one registered by
    // reference). Throws like Resolve.
    template <class T>
    std::shared_ptr<T> ResolveShared() const {
        const detail::Registration* r = Find(typeid(T));
        if (!r) ThrowUnregistered(typeid(T));
        T* p = static_cast<T*>(Checked(*r));
        if (!r->owned) return {};
        return std::shared_ptr<T>(r->owned, p);
    }
    template <class T>
    bool IsRegistered() const {
        return Find(typeid(T)) != nullptr;
    }

    // Fills the injected fields of `target`.
    void Inject(IInjectable& target) { target.Inject(*this); }
    // A component with injected fields gets them filled; any other component is left alone.
    // Returns whether it was injected.
    bool Inject(Component& component);
    // Every component of `root` and of all its descendants, active or not, in hierarchy pre-order.
    void InjectGameObject(GameObject& root);

    // Copies `original` under `parent` like Eng::Instantiate, and fills the injected fields of
    // every component of the copy before any of them wakes.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    // The same; `beforeWake` runs on the copy first (before the injection).
    GameObject* Instantiate(const GameObject& original, Transform* parent,
                            const std::function<void(GameObject& copy)>& beforeWake);

    virtual const IObjectResolver* Parent() const = 0;

protected:
    // This resolver's own registration of `type`, or nullptr.
    virtual const detail::Registration* FindLocal(std::type_index type) const = 0;

private:
    const detail::Registration* Find(std::type_index type) const;
    [[noreturn]] void ThrowUnregistered(const std::type_info& type) const;
    static void* Checked(const detail::Registration& r);
};

class ContainerBuilder;

// A built container: fixed registrations plus the parent it was built on.
class Container final : public IObjectResolver {
public:
    const IObjectResolver* Parent() const override { return _parent.get(); }
    size_t RegistrationCount() const { return _registrations.size(); }

private:
    friend class ContainerBuilder;
    const detail::Registration* FindLocal(std::type_index type) const override;

    std::shared_ptr<const IObjectResolver> _parent;
    std::unordered_map<std::type_index, detail::Registration> _registrations;
};

// Collects registrations, then builds a Container on an optional parent.
class ContainerBuilder {
public:
    // Registers an existing instance under exactly T (components ask for the concrete class).
    // A shared instance is kept alive by the container; one passed by reference must outlive it,
    // unless it is an engine object, which then resolves as an error once destroyed.
    template <class T>
    void RegisterInstance(std::shared_ptr<T> instance) {
        if (!instance) throw DIRegistrationError("Cannot register an empty instance of " + TypeName<T>());
        T* raw = instance.get();
        Add(typeid(T), MakeRegistration<T>(raw, std::shared_ptr<void>(instance, raw)));
    }
    template <class T>
    void RegisterInstance(T& instance) {
        Add(typeid(T), MakeRegistration<T>(&instance, {}));
    }
    template <class T>
    void RegisterInstance(T* instance) {
        if (!instance) throw DIRegistrationError("Cannot register an empty instance of " + TypeName<T>());
        RegisterInstance<T>(*instance);
    }

    template <class T>
    bool IsRegistered() const {
        return _registrations.count(typeid(T)) != 0;
    }
    size_t Count() const { return _registrations.size(); }

    // The container; the builder is left empty.
    std::shared_ptr<Container> Build(std::shared_ptr<const IObjectResolver> parent = nullptr);

private:
    template <class T>
    static detail::Registration MakeRegistration(T* raw, std::shared_ptr<void> owned) {
        detail::Registration r;
        r.owned = std::move(owned);
        r.instance = const_cast<void*>(static_cast<const void*>(raw));
        r.typeName = TypeName<T>();
        if constexpr (std::is_base_of_v<Object, T>) {
            r.isEngineObject = true;
            r.object = Ref<Object>(static_cast<Object*>(const_cast<std::remove_const_t<T>*>(raw)));
        }
        return r;
    }
    void Add(std::type_index type, detail::Registration r);

    std::unordered_map<std::type_index, detail::Registration> _registrations;
};

} // namespace DI
} // namespace Eng
