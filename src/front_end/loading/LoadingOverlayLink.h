#pragma once
#include "engine/tasks/Task.h"

#include <functional>

namespace Velk21::Loading {

// How the loading flow reaches the loading overlay without owning it: the overlay, when it
// exists, sets these for the run. An empty entry is skipped, so the flow also runs with no
// overlay at all.
struct LoadingOverlayLink {
    // Shows the overlay; awaited before the data load starts.
    static inline std::function<Eng::Task<void>()> show;
    // Hides the overlay; started once the next scene has loaded (or has failed to).
    static inline std::function<Eng::Task<void>()> hide;
    // Starts the store review set-up (not awaited), once every holder has loaded.
    static inline std::function<void(bool force)> initReview;
};

} // namespace Velk21::Loading
