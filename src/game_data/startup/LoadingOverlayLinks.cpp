/*
 * Fills the static hooks of the loading flow and the ready screen with functions that look up the
 * overlay at the moment of each call, so the overlay can come or go after Bind. Bind records its
 * owner and Unbind acts only for that owner, which keeps a late Unbind by a replaced binder from
 * emptying the newer links.
 */
#include "src/game_data/startup/LoadingOverlayLinks.h"

#include "src/front_end/loading/LoadingOverlayLink.h"
#include "src/front_end/map_battle/ILoadingOverlay.h"
#include "src/ui/overlays/LoadingUIController.h"

namespace {

using Velk21::Loading::LoadingOverlayLink;
using Velk21::Loading::LoadingUIController;

Eng::Task<void> ShowOverlay() {
    if (LoadingUIController* overlay = LoadingUIController::Instance()) co_await overlay->Show();
}

Eng::Task<void> HideOverlay() {
    if (LoadingUIController* overlay = LoadingUIController::Instance()) co_await overlay->Hide();
}

// The ready screen's view of the same overlay.
class RunOverlay : public ILoadingOverlay {
public:
    Eng::Task<void> Show() override { return ShowOverlay(); }
    Eng::Task<void> Hide() override { return HideOverlay(); }
};

// Static, so the address that Bind puts in ILoadingOverlay::Current outlives every binder.
RunOverlay s_runOverlay;
const void* s_owner = nullptr;

} // namespace

void LoadingOverlayLinks::Bind(std::shared_ptr<InAppReview> review, const void* owner) {
    LoadingOverlayLink::show = &ShowOverlay;
    LoadingOverlayLink::hide = &HideOverlay;
    if (review) {
        // Weak: the review prompt belongs to the root scope, not to this link.
        std::weak_ptr<InAppReview> weak = review;
        LoadingOverlayLink::initReview = [weak](bool force) {
            if (auto prompt = weak.lock()) prompt->InitReview(force).Forget();
        };
    } else {
        LoadingOverlayLink::initReview = nullptr;
    }
    ILoadingOverlay::Current = &s_runOverlay;
    s_owner = owner;
}

void LoadingOverlayLinks::Unbind(const void* owner) {
    // After Bind(r, A) and then Bind(r, B), Unbind(A) stops here and B's links stay.
    if (owner != s_owner) return;
    LoadingOverlayLink::show = nullptr;
    LoadingOverlayLink::hide = nullptr;
    LoadingOverlayLink::initReview = nullptr;
    // Current may have been pointed at another overlay since Bind; that one is left in place.
    if (ILoadingOverlay::Current == &s_runOverlay) ILoadingOverlay::Current = nullptr;
    s_owner = nullptr;
}

bool LoadingOverlayLinks::IsBound() { return s_owner != nullptr; }
