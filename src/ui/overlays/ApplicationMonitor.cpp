/*
 * Lets static calls drive the busy overlay without an instance: waking publishes the object's
 * references in file-level variables, and each request works on those. A request made before any
 * overlay has been published throws.
 */
#include "src/ui/overlays/ApplicationMonitor.h"

#include "engine/tween/UITweens.h"

#include <stdexcept>

namespace MorvaGames::Core::UINavigator {

namespace {
Eng::Ref<Eng::CanvasGroup> s_loadingOverlay;
Eng::Ref<Eng::Text> s_txtContentLoading;
} // namespace

void ApplicationMonitor::Awake() {
    s_loadingOverlay = loadingOverlay;
    s_txtContentLoading = txtContentLoading;
    if (loadingOverlay) {
        loadingOverlay->gameObject().SetActive(false);
        loadingOverlay->SetAlpha(0);
    }
}

Eng::Task<void> ApplicationMonitor::Processing(bool process, std::string contentProcess) {
    // The local copy ties the request to one overlay, even if another monitor wakes during the
    // fade and replaces the shared reference.
    Eng::Ref<Eng::CanvasGroup> overlay = s_loadingOverlay;
    if (!overlay) throw std::logic_error("[ApplicationMonitor] no busy overlay has woken");
    if (s_txtContentLoading) s_txtContentLoading->SetText(std::move(contentProcess));
    if (process) {
        overlay->gameObject().SetActive(true);
        // Not awaited, so a request to show completes while the overlay is still fading in.
        Eng::Tween::DOFade(*overlay, 1.0f, duration);
        co_return;
    }
    co_await Eng::Tween::DOFade(*overlay, 0.0f, duration);
    // Deactivating before the fade ended would cut it off, and the overlay may be gone after the
    // await.
    if (overlay) overlay->gameObject().SetActive(false);
}

} // namespace MorvaGames::Core::UINavigator
