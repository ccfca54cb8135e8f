#pragma once
#include "engine/ui/Selectable.h"

#include <vector>

namespace MorvaGames::Core::UINavigator {

// A toggle group that lists the toggles registered with it.
class ToggleGroupPublish : public Eng::ToggleGroup {
public:
    // The registered toggles, in registration order.
    std::vector<Eng::Toggle*> ListToggle() const { return toggles(); }
};

} // namespace MorvaGames::Core::UINavigator
