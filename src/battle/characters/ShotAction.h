#pragma once
#include "engine/bgraph/Node.h"

// Graph action: runs for one tick, then succeeds.
class ShotAction : public Eng::BGraph::Action {
protected:
    Eng::BGraph::NodeStatus OnStart() override { return Eng::BGraph::NodeStatus::Running; }
    Eng::BGraph::NodeStatus OnUpdate() override { return Eng::BGraph::NodeStatus::Success; }
};
