/*
 * Shows and hides an element view by playing its transition on the canvas group, or by setting the
 * end state directly. Each operation first waits for initialisation, because the group is
 * transparent until then.
 */
#include "src/ui/views/EView.h"

#include "engine/core/GameObject.h"

namespace MorvaGames::Core::UINavigator {

// Both values are needed: waking leaves alpha at 0 and hiding leaves the scale at 0.
void SetShownState(Eng::CanvasGroup& group) {
    group.transform().SetLocalScale({1, 1, 1});
    group.SetAlpha(1.0f);
}

void SetHiddenState(Eng::CanvasGroup& group) {
    group.transform().SetLocalScale({0, 0, 0});
    group.SetAlpha(1.0f);
}

Eng::Task<void> EView::OnShow() {
    co_await WaitInitialized(*this);
    // The local shared_ptr keeps the asset alive across the await, even if the slot is reassigned
    // meanwhile.
    if (auto show = animationTransition.ShowAnimation) co_await show->Excute(&*viewCG, nullptr);
    else SetShownState(*viewCG);
}

Eng::Task<void> EView::OnShow(Eng::Vec2 position, bool isLocalPosition) {
    co_await WaitInitialized(*this);
    if (auto show = animationTransition.ShowAnimation)
        co_await show->Excute(&*viewCG, position, isLocalPosition);
    else SetShownState(*viewCG);
}

Eng::Task<void> EView::OnHide() {
    co_await WaitInitialized(*this);
    if (auto hide = animationTransition.HideAnimation) co_await hide->Excute(&*viewCG, nullptr);
}

Eng::Task<void> EView::OnHide(Eng::Vec2 position, bool isLocalPosition) {
    co_await WaitInitialized(*this);
    if (auto hide = animationTransition.HideAnimation)
        co_await hide->Excute(&*viewCG, position, isLocalPosition);
    else SetHiddenState(*viewCG);
}

} // namespace MorvaGames::Core::UINavigator
