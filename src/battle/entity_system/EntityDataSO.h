#pragma once
#include "engine/core/Object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace MorvaGames::EntitySystem {

class EntityBehaviour;

// The shared registry of the battle's entities: a data asset (one per run, shared by every battle
// scene and held by std::shared_ptr from content and from each entity's `entityDataSO`). It
// outlives scenes; the scene's UpdateSystemManager empties it when the scene goes.
//
// Each walk (OnUpdate, OnFixedUpdate, OnLateUpdate) runs from the last entry down to the first.
// An entry that is destroyed, or whose own object is inactive (its own flag, not the hierarchy),
// is removed where it stands without being called; the others are called. Entries registered
// during a walk are not visited by it. When a call removes entries, the walk goes on with the
// next lower index and skips an index that now lies past the end.
//
// Every entry carries the serial of the last walk of each kind that called it, so an entry that
// moved down because a call removed entries below it is not called a second time in that walk.
class EntityDataSO : public Eng::Object {
public:
    // Where the asset is made in the editor.
    static constexpr const char* kCreateAssetMenu = "MorvaGames/EntitySystem/EntityDataSO";

    EntityDataSO();
    // A new registry asset with an empty list.
    static std::shared_ptr<EntityDataSO> Create();

    // Appends the entity (no test for duplicates).
    void Register(EntityBehaviour* entity);
    // Removes the first occurrence of the entity; nothing when it is absent.
    void UnRegister(EntityBehaviour* entity);
    // While paused, none of the three walks runs.
    void SetPause(bool isPause) { _isPause = isPause; }
    bool IsPause() const { return _isPause; }

    void OnUpdate();
    void OnFixedUpdate();
    void OnLateUpdate();

    // Empties the list.
    void ResetData();

    // The registered entities in order (an entry reads empty once its component is destroyed).
    const std::vector<Eng::Ref<EntityBehaviour>>& Entities() const { return entities; }
    int32_t Count() const { return static_cast<int32_t>(entities.size()); }
    // How many times the entity is listed.
    int32_t CountOf(const EntityBehaviour* entity) const;

private:
    enum WalkKind { kUpdate = 0, kFixed = 1, kLate = 2, kWalkKinds = 3 };
    using Stamps = std::array<uint64_t, kWalkKinds>;

    void Walk(WalkKind kind);
    void RemoveAt(size_t index);

    std::vector<Eng::Ref<EntityBehaviour>> entities;
    std::vector<Stamps> _walkStamps; // parallel to `entities`
    Stamps _walkSerial{};            // serial of the latest walk of each kind
    bool _isPause = false;
};

} // namespace MorvaGames::EntitySystem
