#pragma once
#include "src/battle/characters/ArmyController.h"

#include "engine/bgraph/Node.h"

// Graph condition: succeeds when the agent's `Army` is not steered by the player, fails when it
// is (and when the variable is empty).
class IsNotPlayerControllerArmyAction : public Eng::BGraph::Action {
protected:
    Eng::BGraph::NodeStatus OnStart() override;
};
