#pragma once
#include "engine/core/Component.h"

// Marks the loading scene: the start-up hook creates the loading controller once an active one
// exists. No behaviour.
class LoadingDataFlag : public Eng::Behaviour {};
