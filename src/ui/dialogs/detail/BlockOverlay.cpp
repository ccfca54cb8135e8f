/*
 * Fades the dimming overlay in and out. A copy starts transparent and inactive, is activated
 * before it fades in, and is deactivated only once an awaited fade out has ended.
 */
#include "src/ui/dialogs/detail/BlockOverlay.h"

#include "src/ui/views/detail/ViewTweens.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace MorvaGames::Core::UINavigator::detail {

void FadeInOverlay(const Eng::Ref<Eng::CanvasGroup>& overlay, float duration) {
    Eng::CanvasGroup* group = overlay.get();
    if (!group) return;
    group->gameObject().SetActive(true);
    FadeGroup(*group, 1.0f, duration);
}

Eng::Task<void> FadeOutOverlay(Eng::Ref<Eng::CanvasGroup> overlay, float duration, std::function<bool()> idle) {
    // An empty `idle` skips the test here and the one after the fade, so the overlay then fades
    // out unconditionally.
    if (!overlay || (idle && !idle())) co_return;
    Eng::Tweener fade = FadeGroup(*overlay, 0.0f, duration);
    co_await fade;
    // Checked again because other code runs during the await: the overlay may have been destroyed
    // meanwhile.
    if (overlay && (!idle || idle())) overlay->gameObject().SetActive(false);
}

Eng::CanvasGroup* MakeOverlay(Eng::GameObject& overlayTemplate, Eng::Transform* parent, const char* owner) {
    Eng::GameObject* copy = Eng::Instantiate(overlayTemplate, parent, false);
    Eng::CanvasGroup* group = copy->GetComponent<Eng::CanvasGroup>();
    if (!group) {
        Eng::Log::Warning(std::string("[") + owner + "] The overlay template '" + overlayTemplate.name() +
                          "' has no CanvasGroup; dialogs open without an overlay");
        // The copy had to exist before its components could be looked up, so it is destroyed here
        // instead of staying under `parent`.
        Eng::Destroy(copy);
        return nullptr;
    }
    group->SetAlpha(0.0f);
    copy->SetActive(false);
    return group;
}

} // namespace MorvaGames::Core::UINavigator::detail
