#pragma once
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"

#include <cstdint>

namespace Velk21::GameBattleController {

// The offensive's goal line: a soldier of the counted layers entering its trigger raises
// OnCheckPointAction, loses the player's control, raises its flag and stops where it stands.
class CheckPointTrigger : public Eng::Behaviour {
public:
    uint32_t layerMask = 0; // layers of the soldiers that count
    Eng::Event<> OnCheckPointAction;


protected:
    void OnTriggerEnter2D(Eng::Collider2D& other) override;
};

} // namespace Velk21::GameBattleController
