/*
 * Carries out the push and pop steps of a full-screen view by combining its transitions with the
 * object's active flag. Operations that await their transition finish with it, while the push exit
 * and the plain pop enter start theirs and go on. A view deactivated by a push exit is activated
 * again by a pop enter, so the two must stay paired.
 */
#include "src/ui/views/ScreenView.h"

#include "src/ui/screens/Screen.h"
#include "src/ui/screens/ScreenContainer.h"
#include "src/ui/views/EView.h"

#include "engine/core/GameObject.h"

#include <stdexcept>

namespace MorvaGames::Core::UINavigator {

namespace {
// The registered screen container's rectangle, or none.
Eng::RectTransform* ScreenRectangle() {
    // Looked up on each call, so a container that registers later is picked up by the next
    // transition.
    UIContainer* container = ScreenContainer::Container.get();
    return container ? container->RectContainer() : nullptr;
}
} // namespace

Eng::Task<void> ScreenView::OnPushEnter() {
    co_await WaitInitialized(*this);
    if (auto enter = animationTransition.PushEnterAnimation) co_await enter->Excute(&*viewCG, ScreenRectangle());
    else SetShownState(*viewCG);
}

Eng::Task<void> ScreenView::OnPushEnter(Eng::Vec2 position, bool isLocalPosition) {
    co_await WaitInitialized(*this);
    gameObject().SetActive(true);
    if (auto enter = animationTransition.PushEnterAnimation)
        co_await enter->Excute(&*viewCG, position, isLocalPosition);
    else SetShownState(*viewCG);
}

Eng::Task<void> ScreenView::OnPushExit(Screen* screen) {
    if (!screen) throw std::invalid_argument("ScreenView.OnPushExit: screen");
    // Waits on the entering screen, not on this view, so this one stays up until its replacement
    // is initialised.
    co_await WaitInitialized(*screen);
    if (auto exit = animationTransition.PushExitAnimation) exit->Excute(&*viewCG, ScreenRectangle()).Forget();
    gameObject().SetActive(false);
}

Eng::Task<void> ScreenView::OnPopEnter() {
    co_await WaitInitialized(*this);
    // Undoes the deactivation made by the push exit, before the transition sets its before state.
    gameObject().SetActive(true);
    if (auto enter = animationTransition.PopEnterAnimation) enter->Excute(&*viewCG, ScreenRectangle()).Forget();
    else SetShownState(*viewCG);
}

Eng::Task<void> ScreenView::OnPopEnter(Eng::Vec2 position, bool isLocalPosition) {
    co_await WaitInitialized(*this);
    gameObject().SetActive(true);
    if (auto enter = animationTransition.PopEnterAnimation)
        co_await enter->Excute(&*viewCG, position, isLocalPosition);
    else SetShownState(*viewCG);
}

Eng::Task<void> ScreenView::OnPopExit() {
    co_await WaitInitialized(*this);
    if (auto exit = animationTransition.PopExitAnimation) co_await exit->Excute(&*viewCG, ScreenRectangle());
    // Must follow the awaited transition, or the view would vanish before its exit could be seen.
    gameObject().SetActive(false);
}

Eng::Task<void> ScreenView::OnPopExit(Eng::Vec2 position, bool isLocalPosition) {
    co_await WaitInitialized(*this);
    if (auto exit = animationTransition.PopExitAnimation) co_await exit->Excute(&*viewCG, position, isLocalPosition);
    else SetHiddenState(*viewCG);
    gameObject().SetActive(false);
}

} // namespace MorvaGames::Core::UINavigator
