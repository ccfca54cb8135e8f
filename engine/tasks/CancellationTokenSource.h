#pragma once
#include "engine/tasks/Cancellation.h"

#include <memory>

namespace Eng {

// Makes tokens and cancels them all at once.
class CancellationTokenSource {
public:
    CancellationTokenSource() : _state(std::make_shared<CancellationState>()) {}
    void Cancel() { _state->Cancel(); }
    bool IsCancellationRequested() const { return _state->cancelled.load(); }
    CancellationToken Token() const { return CancellationToken(_state); }

private:
    std::shared_ptr<CancellationState> _state;
};

} // namespace Eng
