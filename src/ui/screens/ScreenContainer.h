#pragma once
#include "src/ui/screens/Screen.h"
#include "src/ui/spawning/UIContainer.h"

#include <string>
#include <vector>

namespace MorvaGames::Core::UINavigator {

// Holds the process-wide screen stack (one container per scene that navigates screens; the one
// that woke last receives every screen). Push and Pop are not serialised: overlapping calls
// interleave at their awaits.
class ScreenContainer : public UIContainer {
public:
    // The stack, bottom first; its last entry is the current screen. Replaced by an empty one
    // whenever a screen container wakes. A destroyed entry reads as empty.
    static inline std::vector<Eng::Ref<Screen>> stackScreen;
    // The screen container that woke last.
    static inline Eng::Ref<UIContainer> Container;

    // Copies the key's template under the container; when it carries a Screen, lets the current
    // top exit (a destroyed top is dropped instead), plays the new screen's enter, stacks it,
    // waits one frame and completes with it. Completes with nothing, stacking nothing, when the
    // template has no Screen; fails when the key cannot be loaded or no container is registered.
    static Eng::Task<Screen*> Push(std::string keyAddressable);
    // Removes the top screen, uncovers the one below (activated and re-entered when inactive, a
    // destroyed one dropped, an active one left alone), plays the removed screen's exit, destroys
    // it and waits one frame. On an empty stack it only waits one frame.
    static Eng::Task<void> Pop();
    // The number of screens on the stack.
    static int Count() { return static_cast<int>(stackScreen.size()); }

protected:
    // Registers the container and starts an empty stack.
    void Awake() override;
    // Stacks the screens placed under the container in child order, leaves only the top one
    // active and plays its enter.
    void Start() override;
    // Destroys every screen still on the stack and empties it.
    void OnDestroy() override;

private:
    static Eng::Task<void> EnterPlacedScreens();
};

} // namespace MorvaGames::Core::UINavigator
