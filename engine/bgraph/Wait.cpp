/*
 * Adds up frame times from the tick after entry until the configured duration is reached.
 */
#include "engine/bgraph/Wait.h"

#include "engine/core/Engine.h"

#include <stdexcept>

namespace Eng::BGraph {

void Wait::Configure(const Json& params) {
    // The checks run left to right, so the value is read only once it is known to be a number.
    if (!params.contains("seconds") || !params["seconds"].is_number() || params["seconds"].get<double>() < 0.0 ||
        params["seconds"].get<double>() > 1e6)
        throw std::runtime_error("'seconds' must be a number from 0");
    seconds = params["seconds"].get<float>();
}

NodeStatus Wait::OnStart() {
    _elapsed = 0.0f;
    return seconds <= 0.0f ? NodeStatus::Success : NodeStatus::Running;
}

NodeStatus Wait::OnUpdate() {
    _elapsed += Time::deltaTime();
    // For 1 second at 0.25 per frame, the entering tick adds nothing and the fourth update
    // succeeds.
    return _elapsed >= seconds ? NodeStatus::Success : NodeStatus::Running;
}

} // namespace Eng::BGraph
