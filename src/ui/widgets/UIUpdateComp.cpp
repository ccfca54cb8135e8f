/*
 * Pairs one registration at waking with one removal at destruction, so overrides must call both.
 */
#include "src/ui/widgets/UIUpdateComp.h"

#include "src/ui/widgets/UIUpdateSystem.h"

namespace MorvaGames::Core::UINavigator {

void UIUpdateComp::Awake() { UIUpdateSystem::Register(this); }
void UIUpdateComp::OnDestroy() { UIUpdateSystem::UnRegister(this); }

} // namespace MorvaGames::Core::UINavigator
