#pragma once
// A child scope for scene objects and view templates: registers nothing and fills the injected
// fields of the components it lists from its parent's container (the root GameDataScopes unless
// `parent` names another scope).
#include "engine/di/LifetimeScope.h"

#include <vector>

class CommonScope : public Eng::DI::LifetimeScope {
public:
    CommonScope();

    // Editor data: the components to fill, in order; destroyed ones are skipped.
    std::vector<Eng::Ref<Eng::Component>> _injectableComponents;

protected:
    void InjectTargets(Eng::DI::IObjectResolver& resolver) override;
};
