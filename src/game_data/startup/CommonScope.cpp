/*
 * Makes GameDataScopes the default parent and, after the base class's own injection, fills the
 * listed components that still exist.
 */
#include "src/game_data/startup/CommonScope.h"

#include "src/game_data/startup/GameDataScopes.h"

CommonScope::CommonScope() { parentReference = Eng::DI::ParentReference::Of<GameDataScopes>(); }

void CommonScope::InjectTargets(Eng::DI::IObjectResolver& resolver) {
    LifetimeScope::InjectTargets(resolver);
    for (const auto& component : _injectableComponents)
        if (Eng::Component* c = component.get()) InjectLogged(resolver, *c);
}
