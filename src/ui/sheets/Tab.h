#pragma once
#include "src/ui/views/EView.h"

#include "engine/ui/Selectable.h"

namespace MorvaGames::Core::UINavigator {

// A tab page: shown while its toggle is on (see TabContainer).
class Tab : public EView {
public:
    // The page's toggle.
    Eng::Ref<Eng::Toggle> toggleThisTab;
};

} // namespace MorvaGames::Core::UINavigator
