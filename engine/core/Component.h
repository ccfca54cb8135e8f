#pragma once
// Component and GameObject together (they refer to each other).
#include "engine/core/ComponentBase.h"
#include "engine/core/GameObject.h"
