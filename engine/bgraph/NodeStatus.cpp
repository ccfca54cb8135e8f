/*
 * Turns a status into its identifier as a string literal, which the caller must not free.
 */
#include "engine/bgraph/NodeStatus.h"

namespace Eng::BGraph {

const char* NodeStatusName(NodeStatus status) {
    switch (status) {
    case NodeStatus::Uninitialized: return "Uninitialized";
    case NodeStatus::Running: return "Running";
    case NodeStatus::Success: return "Success";
    case NodeStatus::Failure: return "Failure";
    case NodeStatus::Waiting: return "Waiting";
    case NodeStatus::Interrupted: return "Interrupted";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Uninitialized";
}

} // namespace Eng::BGraph
