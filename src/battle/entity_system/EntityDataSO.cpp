#include "src/battle/entity_system/EntityDataSO.h"

#include "src/battle/entity_system/EntityBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace MorvaGames::EntitySystem {
namespace {
// How many entries ahead of the one being called the walk asks for the entity's memory.
constexpr size_t kPrefetchAhead = 6;
} // namespace

EntityDataSO::EntityDataSO() : Eng::Object("EntityDataSO") {
    // Entities destroyed during one walk, and nested walks: a few at most, so none allocates.
    _kept.reserve(16);
    _calling.reserve(8);
}

std::shared_ptr<EntityDataSO> EntityDataSO::Create() { return std::make_shared<EntityDataSO>(); }

void EntityDataSO::Register(EntityBehaviour* entity) {
    if (!entity) return;
    const uint64_t serial = _nextSerial++;
    // Only the registry the entity was enabled with hears of its disable and destroy.
    const bool tracked = entity->_enabledWith.get() == this && entity->isActiveAndEnabled();
    _slots.push_back(Slot{entity, static_cast<uint8_t>(entity->_noWork | (tracked ? kTracked : 0))});
    _listings.push_back(Listing{Eng::Ref<EntityBehaviour>(entity), serial});
    const void* identity = entity->controlBlock().get();
    auto it = _index.find(identity);
    if (it == _index.end()) {
        if (_spareNodes.empty()) {
            it = _index.emplace(identity, Occurrences{}).first;
        } else {
            Index::node_type node = std::move(_spareNodes.back());
            _spareNodes.pop_back();
            node.key() = identity;
            node.mapped().clear();
            it = _index.insert(std::move(node)).position;
        }
    }
    it->second.push_back(serial);
}

void EntityDataSO::UnRegister(EntityBehaviour* entity) {
    if (!entity) return;
    // By identity, so a component that is already destroyed (its entry reads empty) still finds it.
    auto it = _index.find(entity->controlBlock().get());
    if (it == _index.end() || it->second.empty()) return;
    const size_t position = PositionOf(it->second.front());
    if (position < _listings.size()) RemoveAt(position);
}

void EntityDataSO::Leave(EntityBehaviour* entity, bool unregister) {
    auto it = _index.find(entity->controlBlock().get());
    if (it == _index.end() || it->second.empty()) return;
    // Its other entries stay listed while the entity is disabled: the walks check them in full.
    Untrack(it->second);
    if (unregister) UnRegister(entity);
}

void EntityDataSO::DestroyRequested(EntityBehaviour* entity) {
    auto it = _index.find(entity->controlBlock().get());
    if (it != _index.end()) Untrack(it->second);
    // A scene teardown inside a call releases the objects at once: an entity being called (even
    // one that left the list first) keeps its memory until the walk ends. The others are safe:
    // an untracked entry reads its entity through its Ref.
    if (std::find(_calling.begin(), _calling.end(), entity) != _calling.end())
        if (auto self = entity->weak_from_this().lock()) _kept.push_back(std::move(self));
}

void EntityDataSO::Untrack(const Occurrences& serials) {
    for (uint64_t serial : serials) {
        const size_t position = PositionOf(serial);
        if (position < _listings.size() && _listings[position].serial == serial) _slots[position].flags &= ~kTracked;
    }
}

int32_t EntityDataSO::CountOf(const EntityBehaviour* entity) const {
    if (!entity) return 0;
    auto it = _index.find(entity->controlBlock().get());
    return it == _index.end() ? 0 : static_cast<int32_t>(it->second.size());
}

std::vector<Eng::Ref<EntityBehaviour>> EntityDataSO::Entities() const {
    std::vector<Eng::Ref<EntityBehaviour>> out;
    out.reserve(_listings.size() - _holes);
    for (const Listing& e : _listings)
        if (e.ref.WasAssigned()) out.push_back(e.ref);
    return out;
}

void EntityDataSO::ResetData() {
    ++_resets;
    _slots.clear();
    _listings.clear();
    _holes = 0;
    while (!_index.empty()) _spareNodes.push_back(_index.extract(_index.begin()));
}

size_t EntityDataSO::PositionOf(uint64_t serial) const {
    auto it = std::lower_bound(_listings.begin(), _listings.end(), serial,
                               [](const Listing& e, uint64_t s) { return e.serial < s; });
    return static_cast<size_t>(it - _listings.begin());
}

void EntityDataSO::Forget(const void* identity, uint64_t serial) {
    auto it = _index.find(identity);
    if (it == _index.end()) return;
    Occurrences& serials = it->second;
    if (auto s = std::find(serials.begin(), serials.end(), serial); s != serials.end()) serials.erase(s);
    if (serials.empty()) _spareNodes.push_back(_index.extract(it));
}

void EntityDataSO::RemoveAt(size_t position) {
    Listing& e = _listings[position];
    Forget(e.ref.ControlIdentity(), e.serial);
    e.ref.Reset();
    _slots[position] = Slot{};
    ++_holes;
}

void EntityDataSO::Compact() {
    size_t out = 0;
    while (out < _slots.size() && _slots[out].entity) ++out;
    for (size_t in = out; in < _slots.size(); ++in) {
        if (!_slots[in].entity) continue;
        _slots[out] = _slots[in];
        _listings[out] = std::move(_listings[in]);
        ++out;
    }
    _slots.resize(out);
    _listings.resize(out);
    _holes = 0;
}

void EntityDataSO::OnUpdate() { Walk(kUpdate); }
void EntityDataSO::OnFixedUpdate() { Walk(kFixed); }
void EntityDataSO::OnLateUpdate() { Walk(kLate); }

void EntityDataSO::Walk(WalkKind kind) {
    if (_isPause) return;
    if (_walkDepth == 0 && _holes > 0) Compact();
    ++_walkDepth;
    const uint64_t resets = _resets;
    const uint8_t noWorkBit = kind == kFixed  ? EntityBehaviour::kNoFixedWork
                              : kind == kLate ? EntityBehaviour::kNoLateWork
                                              : uint8_t{0};
    // Entries registered during the walk are appended above the start: not visited. Removals
    // leave holes, so no entry moves while the walk runs.
    for (size_t index = _slots.size(); index-- > 0;) {
        if (_resets != resets) break; // emptied by a call: whatever is listed now came later
        // The entities are scattered in memory: ask for one a few entries ahead while this one runs.
        if (index >= kPrefetchAhead) {
            const Slot& ahead = _slots[index - kPrefetchAhead];
            if (ahead.entity && (ahead.flags & noWorkBit) == 0) {
                // Its vtable pointer, and the first lines of its own type's fields, which follow the
                // base's.
                const char* at = reinterpret_cast<const char*>(ahead.entity);
                __builtin_prefetch(at);
                __builtin_prefetch(at + sizeof(EntityBehaviour));
                __builtin_prefetch(at + sizeof(EntityBehaviour) + 64);
            }
        }
        const Slot slot = _slots[index];
        if (!slot.entity || (slot.flags & noWorkBit) != 0) continue; // a hole, or nothing to do
        EntityBehaviour* entity = slot.entity;
        // A tracked entry is alive and active (else its notifications had untracked it) and its
        // memory is kept, should the call destroy it, by DestroyRequested. Any other is read in full.
        std::shared_ptr<Eng::Object> keep;
        if ((slot.flags & kTracked) == 0) {
            entity = _listings[index].ref.get();
            if (!entity || !entity->gameObject().activeSelf()) {
                RemoveAt(index);
                continue;
            }
            keep = entity->weak_from_this().lock();
        }
        EntityBehaviour::s_noWorkCalls = 0;
        _calling.push_back(entity);
        try {
            switch (kind) {
            case kUpdate: entity->OnUpdate(); break;
            case kFixed: entity->OnFixedUpdate(); break;
            case kLate: entity->OnLateUpdate(); break;
            }
        } catch (...) {
            // One failing entity does not stop the rest of the loop.
            Eng::Log::Exception(std::current_exception(),
                                "Entity '" +
                                    (!entity->IsDestroyed() && entity->HasGameObject() ? entity->gameObject().name()
                                                                                       : std::string()) +
                                    "'");
        }
        _calling.pop_back();
        // The default hook ran: pass the entry by from now on. The call may have appended
        // entries (moving the list) or emptied it.
        const uint8_t noWork = std::exchange(EntityBehaviour::s_noWorkCalls, uint8_t{0});
        if (noWork != 0 && _resets == resets) _slots[index].flags |= noWork;
    }
    --_walkDepth;
    if (_walkDepth > 0) return;
    if (_holes > 0) Compact();
    if (!_kept.empty()) {
        // Releasing the last entity may release the last holder of this registry too.
        auto self = weak_from_this().lock();
        _kept.clear();
    }
}

} // namespace MorvaGames::EntitySystem
