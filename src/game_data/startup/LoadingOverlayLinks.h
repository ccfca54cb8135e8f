#pragma once
// Ties the loading flow and the ready screen to the run's loading overlay and its review prompt.
// The overlay is reached through its single instance at each call, so the links hold no object:
// while no overlay lives, a show or hide does nothing and the scene loads uncovered.
#include "src/game_data/review/InAppReview.h"

#include <memory>

class LoadingOverlayLinks {
public:
    // Points the loading flow's show, hide and review hooks and the ready screen's overlay at the
    // run's overlay and at `review` (the review hook is left empty without one); `owner` is the
    // binder, the last one wins.
    static void Bind(std::shared_ptr<InAppReview> review, const void* owner);
    // Empties every link when `owner` made the last Bind; else does nothing.
    static void Unbind(const void* owner);
    // Whether Bind ran since the last Unbind.
    static bool IsBound();
};
