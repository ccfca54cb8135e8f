#include "src/battle/entity_system/EntityDataSO.h"

#include "src/battle/entity_system/EntityBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

#include <exception>

namespace MorvaGames::EntitySystem {

EntityDataSO::EntityDataSO() : Eng::Object("EntityDataSO") {}

std::shared_ptr<EntityDataSO> EntityDataSO::Create() { return std::make_shared<EntityDataSO>(); }

void EntityDataSO::Register(EntityBehaviour* entity) {
    if (!entity) return;
    entities.emplace_back(entity);
    // Stamped with the serials of the walks so far: a walk in progress takes it as already
    // visited, the next walk of each kind calls it.
    _walkStamps.push_back(_walkSerial);
}

void EntityDataSO::UnRegister(EntityBehaviour* entity) {
    if (!entity) return;
    // Identity, so a component that is already destroyed (its entry reads empty) still finds it.
    const Eng::Ref<EntityBehaviour> key(entity);
    for (size_t i = 0; i < entities.size(); ++i) {
        if (entities[i].SameObject(key)) {
            RemoveAt(i);
            return;
        }
    }
}

int32_t EntityDataSO::CountOf(const EntityBehaviour* entity) const {
    if (!entity) return 0;
    int32_t n = 0;
    for (auto& e : entities)
        if (e.ControlIdentity() == entity->controlBlock().get()) ++n;
    return n;
}

void EntityDataSO::ResetData() {
    entities.clear();
    _walkStamps.clear();
}

void EntityDataSO::RemoveAt(size_t index) {
    entities.erase(entities.begin() + static_cast<std::ptrdiff_t>(index));
    _walkStamps.erase(_walkStamps.begin() + static_cast<std::ptrdiff_t>(index));
}

void EntityDataSO::OnUpdate() { Walk(kUpdate); }
void EntityDataSO::OnFixedUpdate() { Walk(kFixed); }
void EntityDataSO::OnLateUpdate() { Walk(kLate); }

void EntityDataSO::Walk(WalkKind kind) {
    if (_isPause) return;
    const uint64_t serial = ++_walkSerial[kind];
    for (size_t index = entities.size(); index-- > 0;) {
        // Calls below may have shortened the list.
        if (index >= entities.size()) continue;
        EntityBehaviour* entity = entities[index].get();
        if (!entity || !entity->gameObject().activeSelf()) {
            RemoveAt(index);
            continue;
        }
        // Moved down into this index after being called already (a call removed entries below
        // it), or registered during this walk.
        if (_walkStamps[index][kind] >= serial) continue;
        _walkStamps[index][kind] = serial;
        // The entity may destroy itself (or its scene) inside the call.
        auto keep = entity->weak_from_this().lock();
        try {
            switch (kind) {
            case kUpdate: entity->OnUpdate(); break;
            case kFixed: entity->OnFixedUpdate(); break;
            case kLate: entity->OnLateUpdate(); break;
            case kWalkKinds: break;
            }
        } catch (...) {
            // One failing entity does not stop the rest of the loop.
            Eng::Log::Exception(std::current_exception(),
                                "Entity '" + (entity->HasGameObject() ? entity->gameObject().name() : std::string()) +
                                    "'");
        }
    }
}

} // namespace MorvaGames::EntitySystem
