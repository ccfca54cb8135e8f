#pragma once
#include "engine/core/Component.h"

// A marker placed on objects by content; it has no fields and does nothing.
class AimEffect : public Eng::Behaviour {};
