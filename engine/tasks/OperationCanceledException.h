#pragma once
#include <stdexcept>

namespace Eng {

// Ends an awaiter or a task that was cancelled. A cancelled task is not a failure.
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
};

} // namespace Eng
