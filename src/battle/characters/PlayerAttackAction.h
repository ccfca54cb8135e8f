#pragma once
#include "src/battle/ammunition/WeaponController.h"

#include "engine/bgraph/Node.h"

// Graph action: fires the agent's `Weapon` and succeeds (fails when the variable is empty).
class PlayerAttackAction : public Eng::BGraph::Action {
protected:
    Eng::BGraph::NodeStatus OnStart() override;
};
