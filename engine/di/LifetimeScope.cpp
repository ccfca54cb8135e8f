/*
 * Gives a scope its own container, built on that of its parent scope if it has one. Waking leads
 * to Build, which looks for the parent and either builds at once or puts the scope on a shared
 * waiting list. A finished build injects the scope's targets and then retries the waiting scopes,
 * so parent and child may wake in either order. The static lists and the draining flag have no
 * lock, so this code assumes a single thread.
 */
#include "engine/di/LifetimeScope.h"

#include "engine/log/Log.h"

#include <algorithm>

namespace Eng::DI {
namespace {

// Scopes in build order, and scopes waiting for their parent in wake order. Refs, so destroyed
// scopes drop out by themselves.
std::vector<Ref<LifetimeScope>>& Built() {
    static std::vector<Ref<LifetimeScope>> v;
    return v;
}
std::vector<Ref<LifetimeScope>>& Waiting() {
    static std::vector<Ref<LifetimeScope>> v;
    return v;
}

void Prune(std::vector<Ref<LifetimeScope>>& v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](const Ref<LifetimeScope>& r) { return !r; }), v.end());
}

void Remove(std::vector<Ref<LifetimeScope>>& v, const LifetimeScope* s) {
    v.erase(std::remove_if(v.begin(), v.end(), [s](const Ref<LifetimeScope>& r) { return !r || r.get() == s; }),
            v.end());
}

std::string Describe(const LifetimeScope& s) {
    std::string out = ComponentTypeName(s);
    if (s.HasGameObject()) out += " on '" + s.gameObject().name() + "'";
    return out;
}

// Set while the waiting list is being worked through; builds started from there return from
// BuildWaitingChildren at once and leave the repeating to the outer loop.
bool s_drainingWaiting = false;

} // namespace

// The container and the waiting state are not copied: a copy has to build its own container when
// it wakes.
LifetimeScope::LifetimeScope(const LifetimeScope& other)
    : Behaviour(other),
      parent(other.parent),
      parentReference(other.parentReference),
      autoInjectGameObjects(other.autoInjectGameObjects),
      autoInjectComponents(other.autoInjectComponents) {}

LifetimeScope::~LifetimeScope() {
    // Refs to this scope read empty by now; the lists are pruned on their next use.
}

std::vector<LifetimeScope*> LifetimeScope::BuiltScopes() {
    auto& built = Built();
    Prune(built);
    std::vector<LifetimeScope*> out;
    for (auto& r : built)
        if (r->_container) out.push_back(r.get());
    return out;
}

void LifetimeScope::Awake() { Build(); }

// Gives up only this scope's share of the container. Containers built on it hold it as their
// parent, so child scopes can go on resolving through it.
void LifetimeScope::OnDestroy() {
    Remove(Waiting(), this);
    Remove(Built(), this);
    _waiting = false;
    _container.reset();
}

LifetimeScope::ParentState LifetimeScope::FindParent(LifetimeScope*& out) const {
    out = nullptr;
    // An assigned parent that has since been destroyed counts as missing; it does not fall through
    // to parentReference or to building without a parent.
    if (parent.WasAssigned()) {
        LifetimeScope* p = parent.get();
        if (!p || p == this) return ParentState::Missing;
        out = p;
        return p->_container ? ParentState::Ready : ParentState::Waiting;
    }
    if (parentReference.IsSet()) {
        for (LifetimeScope* s : BuiltScopes()) {
            if (s != this && parentReference.Matches(*s)) {
                out = s;
                return ParentState::Ready;
            }
        }
        return ParentState::Waiting;
    }
    return ParentState::None;
}

bool LifetimeScope::Build() {
    if (_container) return true;
    if (!IsAlive()) return false;
    LifetimeScope* p = nullptr;
    switch (FindParent(p)) {
    case ParentState::Missing:
        Log::Error("[LifetimeScope] " + Describe(*this) +
                   (parent.get() == this ? ": its parent scope is itself" : ": its parent scope has been destroyed") +
                   "; no container is built");
        return false;
    case ParentState::Waiting:
        if (!_waiting) {
            _waiting = true;
            Waiting().push_back(Ref<LifetimeScope>(this));
            Log::Info("[LifetimeScope] " + Describe(*this) + " waits for its parent scope " +
                      (parent.WasAssigned() ? Describe(*parent.get()) : parentReference.TypeName()));
        }
        return false;
    case ParentState::None:
    case ParentState::Ready:
        break;
    }
    return BuildNow(p);
}

bool LifetimeScope::BuildNow(LifetimeScope* parentScope) {
    // Configure may call back into Build; the flag stops a second build inside the first.
    if (_building) return false;
    _building = true;
    ContainerBuilder builder;
    try {
        Configure(builder);
    } catch (...) {
        // The waiting state is left as it was, so a scope on the waiting list stays there and is
        // tried again on a later pass.
        _building = false;
        Log::Exception(std::current_exception(), "[LifetimeScope] Configure of " + Describe(*this));
        return false;
    }
    _container = builder.Build(parentScope ? parentScope->_container : nullptr);
    _building = false;
    const bool waited = _waiting;
    _waiting = false;
    Remove(Waiting(), this);
    // Listed before the injections, so a scope that wakes during them can already find this one as
    // its parent.
    Built().push_back(Ref<LifetimeScope>(this));
    if (waited) Log::Info("[LifetimeScope] " + Describe(*this) + " built after its parent");

    // Keep the container alive while the injections run, whatever they destroy.
    std::shared_ptr<DI::Container> keep = _container;
    InjectTargets(*keep);
    BuildWaitingChildren();
    return true;
}

void LifetimeScope::BuildWaitingChildren() {
    if (s_drainingWaiting) return;
    s_drainingWaiting = true;
    bool progress = true;
    while (progress) {
        progress = false;
        auto& waiting = Waiting();
        Prune(waiting);
        // A copy, since BuildNow removes entries from the list and the code it calls may add some.
        const auto snapshot = waiting;
        for (const auto& r : snapshot) {
            LifetimeScope* s = r.get();
            if (!s || !s->_waiting || s->_container) continue;
            LifetimeScope* p = nullptr;
            // Passes repeat until one builds nothing. Say A waits for B and B for C, listed as A,
            // B, and C has just been built: the first pass skips A and builds B, the second builds
            // A, the third ends the loop.
            if (s->FindParent(p) == ParentState::Ready && s->BuildNow(p)) progress = true;
        }
    }
    s_drainingWaiting = false;
}

void LifetimeScope::InjectTargets(IObjectResolver& resolver) {
    for (const auto& go : autoInjectGameObjects) {
        if (!go) continue;
        for (Component* c : go->GetComponentsInChildren<Component>(true)) InjectLogged(resolver, *c);
    }
    for (const auto& c : autoInjectComponents)
        if (c) InjectLogged(resolver, *c);
}

void LifetimeScope::InjectLogged(IObjectResolver& resolver, Component& component) {
    if (!component.IsAlive()) return;
    try {
        resolver.Inject(component);
    } catch (...) {
        std::string where = "[LifetimeScope] " + Describe(*this) + " injecting " + ComponentTypeName(component);
        if (component.HasGameObject()) where += " on '" + component.gameObject().name() + "'";
        Log::Exception(std::current_exception(), where);
    }
}

GameObject* LifetimeScope::Instantiate(const GameObject& original, Transform* parentTransform) {
    if (!_container)
        throw MissingObjectError("[LifetimeScope] " + Describe(*this) + " has no container to inject a copy from");
    std::shared_ptr<DI::Container> keep = _container;
    Ref<LifetimeScope> self(this);
    // Runs before the copy is injected or wakes, so a copied scope with no parent of its own
    // builds on this one in its Awake.
    return keep->Instantiate(original, parentTransform, [self](GameObject& copy) {
        for (LifetimeScope* s : copy.GetComponentsInChildren<LifetimeScope>(true))
            if (!s->parent.WasAssigned() && !s->parentReference.IsSet()) s->parent = self;
    });
}

} // namespace Eng::DI
