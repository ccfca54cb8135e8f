#pragma once
#include "engine/bgraph/Node.h"

namespace Eng::BGraph {

// Succeeds once `seconds` of game time have passed since it was entered (at once for 0).
class Wait : public Action {
public:
    void Configure(const Json& params) override;
    float seconds = 1.0f;

protected:
    NodeStatus OnStart() override;
    NodeStatus OnUpdate() override;

private:
    float _elapsed = 0.0f;
};

} // namespace Eng::BGraph
