#pragma once
#include "src/ui/sheets/Tab.h"

namespace Velk21::Setting {

// The display page of the settings: the frame-rate toggles.
class TabDisplay : public MorvaGames::Core::UINavigator::Tab {};

} // namespace Velk21::Setting
