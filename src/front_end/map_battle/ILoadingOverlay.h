#pragma once
// The loading overlay as the ready screen sees it: shown before a battle scene loads, hidden
// once it has. The game's overlay registers itself in `Current` while it lives.
#include "engine/tasks/Task.h"

class ILoadingOverlay {
public:
    virtual ~ILoadingOverlay() = default;
    // Completes once the overlay covers the screen.
    virtual Eng::Task<void> Show() = 0;
    // Completes once the overlay is gone.
    virtual Eng::Task<void> Hide() = 0;
    // The live overlay, or nullptr (the load then runs uncovered).
    static inline ILoadingOverlay* Current = nullptr;
};
