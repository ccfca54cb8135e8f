#pragma once
// A scene component that owns a DI container for its part of the game.
//
// When it wakes it builds its container on its parent scope's container (Configure adds the
// registrations), then fills the injected fields of the components it lists. Scopes wake before
// every other component of the same activation batch (a scene load, one Instantiate), so the
// listed components are injected before their own Awake and OnEnable.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/di/Container.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace Eng::DI {

class LifetimeScope;

// The parent scope chosen by type: the first built, live scope that is-a T.
class ParentReference {
public:
    ParentReference() = default;
    template <class T>
    static ParentReference Of() {
        static_assert(std::is_base_of_v<LifetimeScope, T>, "a parent scope type must derive from LifetimeScope");
        ParentReference r;
        r._matches = [](const LifetimeScope& s) { return dynamic_cast<const T*>(&s) != nullptr; };
        r._typeName = DI::TypeName<T>();
        return r;
    }
    bool IsSet() const { return _matches != nullptr; }
    bool Matches(const LifetimeScope& scope) const { return _matches && _matches(scope); }
    const std::string& TypeName() const { return _typeName; }

private:
    bool (*_matches)(const LifetimeScope&) = nullptr;
    std::string _typeName;
};

class LifetimeScope : public Behaviour {
public:
    LifetimeScope() = default;
    // A copy takes the editor data, never the container.
    LifetimeScope(const LifetimeScope& other);
    ~LifetimeScope() override;

    // Scopes wake first of all.
    static constexpr int kExecutionOrder = INT_MIN / 2;
    int ExecutionOrder() const override { return kExecutionOrder; }

    // Editor data. The parent is `parent` when assigned, else the scope `parentReference` names;
    // with neither, this scope is a root. A scope whose parent is not built yet when it wakes
    // waits and builds (and injects) right after its parent has built.
    Ref<LifetimeScope> parent;
    ParentReference parentReference;
    // Objects whose components (with their descendants') are injected once the container is built.
    std::vector<Ref<GameObject>> autoInjectGameObjects;
    // Single components injected once the container is built (after the objects above).
    std::vector<Ref<Component>> autoInjectComponents;

    // The container, or nullptr until built.
    IObjectResolver* Container() const { return _container.get(); }
    std::shared_ptr<const IObjectResolver> SharedContainer() const { return _container; }
    bool IsBuilt() const { return _container != nullptr; }
    bool IsWaitingForParent() const { return _waiting; }

    // Builds now when not built yet (also used by tests and by scopes created in code). False
    // when the parent is missing or not built (the scope then waits) or Configure failed.
    bool Build();

    // Copies `original` under `parent` and injects every component of the copy from this scope
    // before the copy wakes. Scopes inside the copy that have no parent set get this one.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    template <class T>
        requires std::is_base_of_v<Component, T>
    T* Instantiate(const T& component, Transform* parent = nullptr) {
        const int index = component.gameObject().GetComponentIndex(&component);
        GameObject* copy = Instantiate(component.gameObject(), parent);
        return dynamic_cast<T*>(copy->components()[static_cast<size_t>(index)].get());
    }

    // The first built, live scope that is-a T (the root scope: Find<GameDataScopes>()).
    template <class T>
    static T* Find() {
        for (LifetimeScope* s : BuiltScopes())
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }
    static std::vector<LifetimeScope*> BuiltScopes();

protected:
    // Builds (unless waiting for the parent) and injects the listed components.
    void Awake() override;
    void OnDestroy() override;

    // Adds this scope's registrations.
    virtual void Configure(ContainerBuilder& /*builder*/) {}
    // Injects the listed components; runs right after the container is built, inside Awake or,
    // for a scope that waited, right after its parent built. Subclasses with their own lists
    // extend it (call the base to keep the auto-inject lists).
    virtual void InjectTargets(IObjectResolver& resolver);

    // Injects one component, logging (not throwing) a failure with this scope's name.
    void InjectLogged(IObjectResolver& resolver, Component& component);

private:
    enum class ParentState { None, Ready, Waiting, Missing };
    ParentState FindParent(LifetimeScope*& out) const;
    bool BuildNow(LifetimeScope* parentScope);
    static void BuildWaitingChildren();

    std::shared_ptr<DI::Container> _container;
    bool _waiting = false;
    bool _building = false;
};

} // namespace Eng::DI
