#pragma once
#include "engine/core/Component.h"

namespace MorvaGames {

// Keeps its scene object (a root) alive across single-mode scene loads.
class DontDestroyOnLoadObj : public Eng::Behaviour {
protected:
    void Awake() override;
};

} // namespace MorvaGames
