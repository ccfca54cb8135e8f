#include "src/battle/entity_system/EntityBehaviour.h"

#include "src/battle/entity_system/EntityDataSO.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace MorvaGames::EntitySystem {

void EntityBehaviour::OnEnable() {
    if (!entityDataSO) {
        // An entity without a registry is a content mistake; it simply gets no per-frame calls.
        Eng::Log::Warning("[EntityBehaviour] No EntityDataSO set on '" + gameObject().name() + "'");
        return;
    }
    entityDataSO->Register(this);
}

void EntityBehaviour::OnDisable() {
    if (entityDataSO) entityDataSO->UnRegister(this);
}

} // namespace MorvaGames::EntitySystem
