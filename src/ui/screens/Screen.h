#pragma once
#include "src/ui/views/ScreenView.h"

#include "engine/ui/Selectable.h"

#include <vector>

namespace MorvaGames::Core::UINavigator {

// Base of every screen of the stack. Its back buttons pop the stack once it has initialised
// (which the wake step starts, so they are live from the wake on for a plain screen).
class Screen : public ScreenView {
public:
    // Buttons bound to OnBack when the screen initialises.
    std::vector<Eng::Ref<Eng::Button>> btnsBack;

    // Awaits the base, then binds every back button to OnBack (the most derived version).
    Eng::Task<void> Initialize() override;

    // Starts ScreenContainer::Pop without waiting: it pops the top of the stack, whichever
    // screen carries the button.
    virtual void OnBack();
};

} // namespace MorvaGames::Core::UINavigator
