#pragma once
#include <cstdint>

namespace Eng::BGraph {

// What a node reports for a tick. Waiting is treated as Running (asked again next tick);
// Interrupted is the status of a node stopped from outside.
enum class NodeStatus : int32_t { Uninitialized = 0, Running = 1, Success = 2, Failure = 3, Waiting = 4, Interrupted = 5 };

// The status's identifier ("Running", ...).
const char* NodeStatusName(NodeStatus status);

} // namespace Eng::BGraph
