/*
 * Makes a view transparent as it wakes and raises a flag once Initialize has run, which the show
 * and hide operations wait for.
 */
#include "src/ui/views/UIView.h"

#include "engine/core/GameObject.h"
#include "engine/tasks/Scheduler.h"

#include <stdexcept>

namespace MorvaGames::Core::UINavigator {

void UIView::Awake() {
    Eng::CanvasGroup* group = GetComponent<Eng::CanvasGroup>();
    if (!group) throw std::runtime_error("[UIView] The view '" + gameObject().name() + "' has no CanvasGroup");
    viewCG = group;
    group->SetAlpha(0.0f);
    // Cleared before Initialize starts, since an Initialize that completes at once would otherwise
    // have its flag wiped.
    isInitialized = false;
    Initialize().Forget();
}

Eng::Task<void> UIView::Initialize() {
    isInitialized = true;
    return Eng::Task<void>::FromResult();
}

Eng::Task<void> UIView::WaitInitialized(UIView& view) {
    Eng::Ref<UIView> ref(view);
    return Eng::Tasks::WaitUntil(
        [ref] {
            UIView* v = ref.get();
            return v && v->isInitialized;
        },
        view.GetDestroyCancellationToken());
}

} // namespace MorvaGames::Core::UINavigator
