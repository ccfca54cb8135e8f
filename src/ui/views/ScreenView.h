#pragma once
#include "src/ui/views/AnimationContainerCView.h"
#include "src/ui/views/UIView.h"

namespace MorvaGames::Core::UINavigator {

class Screen;

// A full-screen view with the push and pop operations the screen stack drives. The forms
// without a position measure against the registered screen container's rectangle, read when
// the transition begins (the view's own rectangle when no container is registered). Each waits
// until the view is initialised (OnPushExit: until the entering screen is). A subclass that
// overrides one overload brings the others in with `using ScreenView::OnPushEnter;` and so on.
class ScreenView : public UIView {
public:
    // The view's four screen transitions.
    AnimationContainerCView animationTransition;

    // Plays PushEnterAnimation, awaited; without one, shows at once. The active flag is untouched.
    virtual Eng::Task<void> OnPushEnter();
    // Activates the view, then plays PushEnterAnimation placed at `position`, awaited.
    virtual Eng::Task<void> OnPushEnter(Eng::Vec2 position, bool isLocalPosition);
    // Once `screen` is initialised: starts PushExitAnimation without waiting and deactivates
    // the view at once; the transition plays on unseen.
    virtual Eng::Task<void> OnPushExit(Screen* screen);
    // Activates the view and starts PopEnterAnimation without waiting; without one, shows at once.
    virtual Eng::Task<void> OnPopEnter();
    // Activates the view, then plays PopEnterAnimation placed at `position`, awaited.
    virtual Eng::Task<void> OnPopEnter(Eng::Vec2 position, bool isLocalPosition);
    // Plays PopExitAnimation, awaited (nothing changes without one), then deactivates the view.
    virtual Eng::Task<void> OnPopExit();
    // Plays PopExitAnimation placed at `position` (the hidden state without one), then deactivates.
    virtual Eng::Task<void> OnPopExit(Eng::Vec2 position, bool isLocalPosition);
};

} // namespace MorvaGames::Core::UINavigator
