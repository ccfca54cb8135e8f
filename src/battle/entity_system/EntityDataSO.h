#pragma once
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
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
// during a walk are not visited by it. An entry removed during a walk is not called by it, and
// no entry is called twice in one walk.
//
// Removals leave a hole where the entry stood; the holes are closed (keeping the order of the
// others) at the end of the walk, or at the start of the next one for removals made between
// walks, so a removal never shifts the entries a walk is about to visit. Each entity's listed
// positions are kept in an index by identity, so UnRegister finds its entry without a search.
//
// An entity whose type leaves OnFixedUpdate or OnLateUpdate at the default is passed by in the
// walks of that kind once its first call showed it (calling it would do nothing); a destroyed or
// inactive one is then dropped by the next walk that looks at it (at the latest the frame's
// OnUpdate walk, which looks at every entry).
//
// What a walk needs to know of an entry sits in the registry's own dense list. An entry made
// while its entity is enabled and active, by the registry the entity was enabled with, is kept
// current by the entity's notifications (its disable and its destroy request), so the walk calls
// it without reading the entity's state; every other entry (registered by hand while disabled or
// inactive, or left listed past a disable) is looked at in full each time. An entity destroyed
// during a walk keeps its memory until the outermost walk ends.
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
    std::vector<Eng::Ref<EntityBehaviour>> Entities() const;
    int32_t Count() const { return static_cast<int32_t>(_slots.size() - _holes); }
    // How many times the entity is listed.
    int32_t CountOf(const EntityBehaviour* entity) const;

private:
    friend class EntityBehaviour;
    enum WalkKind { kUpdate, kFixed, kLate };
    // Bits of Slot::flags beside EntityBehaviour's no-work bits.
    static constexpr uint8_t kTracked = 4; // kept current by the entity's notifications
    // What the walk reads, one per entry.
    struct Slot {
        EntityBehaviour* entity = nullptr; // nullptr: a hole left by a removal
        uint8_t flags = 0;                 // no-work bits of the walks that pass it by, kTracked
    };
    // The rest of an entry, at the same position.
    struct Listing {
        Eng::Ref<EntityBehaviour> ref; // reset in a hole
        uint64_t serial = 0;           // registration serial, rising along the list (kept in a hole)
    };
    // Serials of one entity's listed occurrences, oldest first.
    using Occurrences = std::vector<uint64_t>;
    using Index = std::unordered_map<const void*, Occurrences>;

    // The entity's disable: its first entry goes when `unregister`, and the others are looked at
    // in full from now on.
    void Leave(EntityBehaviour* entity, bool unregister);
    // The entity's destroy request: its entries are looked at in full from now on, and when a
    // walk is calling it, its memory is kept until the outermost walk ends.
    void DestroyRequested(EntityBehaviour* entity);
    // Marks every listed entry of the occurrences as looked at in full.
    void Untrack(const Occurrences& serials);

    void Walk(WalkKind kind);
    // Leaves a hole at `position` and forgets the occurrence in the index.
    void RemoveAt(size_t position);
    // Closes the holes, keeping the order of the entries.
    void Compact();
    // The position of the entry with registration serial `serial` (it must be listed).
    size_t PositionOf(uint64_t serial) const;
    void Forget(const void* identity, uint64_t serial);

    std::vector<Slot> _slots;
    std::vector<Listing> _listings;
    size_t _holes = 0;
    uint64_t _nextSerial = 1;
    Index _index;
    std::vector<Index::node_type> _spareNodes; // index nodes kept for reuse
    std::vector<std::shared_ptr<Eng::Object>> _kept; // entities destroyed during the running walk
    std::vector<const EntityBehaviour*> _calling;     // the entity each running walk is calling
    int _walkDepth = 0;
    uint64_t _resets = 0; // ResetData calls so far
    bool _isPause = false;
};

} // namespace MorvaGames::EntitySystem
