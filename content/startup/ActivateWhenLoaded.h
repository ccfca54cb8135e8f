#pragma once
#include "engine/core/Component.h"

namespace Content {

// Keeps `target` inactive until the run's persistent objects exist, then activates it once: the
// loading controller needs the root scope and its holders from its first wake on.
class ActivateWhenLoaded : public Eng::Behaviour {
public:
    // The object to activate.
    Eng::Ref<Eng::GameObject> target;

protected:
    void Update() override;
};

} // namespace Content
