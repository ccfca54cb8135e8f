#pragma once
#include "src/ui/views/AnimationContainerEView.h"
#include "src/ui/views/UIView.h"

namespace MorvaGames::Core::UINavigator {

// An element view (modal, alert, buy dialog, toast, tooltip, tab page) with show and hide
// operations. Each waits until the view is initialised, then plays its transition.
// The shown state is scale (1, 1, 1) at alpha 1, the hidden state scale (0, 0, 0) at alpha 1.
// A subclass that overrides one overload brings the others in with `using EView::OnShow;`.
class EView : public UIView {
public:
    // The view's show and hide transitions.
    AnimationContainerEView animationTransition;

    // Plays ShowAnimation against the view's own rectangle; without one, shows at once.
    virtual Eng::Task<void> OnShow();
    // Plays ShowAnimation placed at `position`; without one, shows at once.
    virtual Eng::Task<void> OnShow(Eng::Vec2 position, bool isLocalPosition);
    // Plays HideAnimation against the view's own rectangle; without one, changes nothing.
    virtual Eng::Task<void> OnHide();
    // Plays HideAnimation placed at `position`; without one, goes to the hidden state.
    virtual Eng::Task<void> OnHide(Eng::Vec2 position, bool isLocalPosition);
};

// Puts a view's group in the shown or hidden state.
void SetShownState(Eng::CanvasGroup& group);
void SetHiddenState(Eng::CanvasGroup& group);

} // namespace MorvaGames::Core::UINavigator
