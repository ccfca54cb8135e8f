#pragma once
#include "engine/core/Component.h"

namespace Velk21::GameBattleController {

// A marker component of the battle's input objects; it has no fields and no behaviour.
class GameInputController : public Eng::Behaviour {
public:
};

} // namespace Velk21::GameBattleController
