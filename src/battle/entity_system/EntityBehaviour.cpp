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
    _enabledWith = entityDataSO;
    entityDataSO->Register(this);
}

void EntityBehaviour::OnDisable() {
    // The current registry loses its first entry of this entity; the one enabled with (the same
    // one unless content swapped it meanwhile) walks the rest in full from now on. It stays the
    // one told of the destroy, which may come while it is still calling this entity.
    if (_enabledWith) _enabledWith->Leave(this, _enabledWith == entityDataSO);
    if (entityDataSO && entityDataSO != _enabledWith) entityDataSO->UnRegister(this);
}

void EntityBehaviour::OnDestroyRequested() {
    Behaviour::OnDestroyRequested();
    if (_enabledWith) _enabledWith->DestroyRequested(this);
}

} // namespace MorvaGames::EntitySystem
