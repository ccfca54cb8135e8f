#pragma once
#include "engine/core/Component.h"

#include <memory>

namespace MorvaGames::EntitySystem {

class EntityDataSO;

// One per battle scene: hands the engine's per-frame, fixed-step and late-frame calls to the
// registry, and empties the registry when it is destroyed with its scene.
class UpdateSystemManager : public Eng::Behaviour {
public:
    std::shared_ptr<EntityDataSO> entityDataSO;

protected:
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;
};

} // namespace MorvaGames::EntitySystem
