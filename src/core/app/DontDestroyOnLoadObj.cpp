/*
 * Marks its own object on waking to survive scene loads.
 */
#include "src/core/app/DontDestroyOnLoadObj.h"

#include "engine/core/Scene.h"

namespace MorvaGames {

void DontDestroyOnLoadObj::Awake() { Eng::DontDestroyOnLoad(&gameObject()); }

} // namespace MorvaGames
