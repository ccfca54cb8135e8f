#include "src/battle/entity_system/EntityDataSO.h"

#include "src/battle/entity_system/EntityBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <exception>

namespace MorvaGames::EntitySystem {

EntityDataSO::EntityDataSO() : Eng::Object("EntityDataSO") {}

std::shared_ptr<EntityDataSO> EntityDataSO::Create() { return std::make_shared<EntityDataSO>(); }

void EntityDataSO::Register(EntityBehaviour* entity) {
    if (!entity) return;
    const uint64_t serial = _nextSerial++;
    _entries.push_back(Entry{Eng::Ref<EntityBehaviour>(entity), serial, entity->_noWork});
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
    if (position < _entries.size()) RemoveAt(position);
}

int32_t EntityDataSO::CountOf(const EntityBehaviour* entity) const {
    if (!entity) return 0;
    auto it = _index.find(entity->controlBlock().get());
    return it == _index.end() ? 0 : static_cast<int32_t>(it->second.size());
}

std::vector<Eng::Ref<EntityBehaviour>> EntityDataSO::Entities() const {
    std::vector<Eng::Ref<EntityBehaviour>> out;
    out.reserve(_entries.size() - _holes);
    for (const Entry& e : _entries)
        if (e.ref.WasAssigned()) out.push_back(e.ref);
    return out;
}

void EntityDataSO::ResetData() {
    ++_resets;
    _entries.clear();
    _holes = 0;
    while (!_index.empty()) _spareNodes.push_back(_index.extract(_index.begin()));
}

size_t EntityDataSO::PositionOf(uint64_t serial) const {
    auto it = std::lower_bound(_entries.begin(), _entries.end(), serial,
                               [](const Entry& e, uint64_t s) { return e.serial < s; });
    return static_cast<size_t>(it - _entries.begin());
}

void EntityDataSO::Forget(const void* identity, uint64_t serial) {
    auto it = _index.find(identity);
    if (it == _index.end()) return;
    Occurrences& serials = it->second;
    if (auto s = std::find(serials.begin(), serials.end(), serial); s != serials.end()) serials.erase(s);
    if (serials.empty()) _spareNodes.push_back(_index.extract(it));
}

void EntityDataSO::RemoveAt(size_t position) {
    Entry& e = _entries[position];
    Forget(e.ref.ControlIdentity(), e.serial);
    e.ref.Reset();
    ++_holes;
}

void EntityDataSO::Compact() {
    auto firstHole = std::find_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.ref.WasAssigned(); });
    auto out = firstHole;
    for (auto it = firstHole; it != _entries.end(); ++it)
        if (it->ref.WasAssigned()) *out++ = std::move(*it);
    _entries.erase(out, _entries.end());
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
    for (size_t index = _entries.size(); index-- > 0;) {
        if (_resets != resets) break; // emptied by a call: whatever is listed now came later
        const Entry& entry = _entries[index];
        if (!entry.ref.WasAssigned() || (entry.noWork & noWorkBit) != 0) continue; // a hole, or nothing to do
        EntityBehaviour* entity = entry.ref.get();
        if (!entity || !entity->gameObject().activeSelf()) {
            RemoveAt(index);
            continue;
        }
        // The entity may destroy itself (or its scene) inside the call.
        auto keep = entity->weak_from_this().lock();
        try {
            switch (kind) {
            case kUpdate: entity->OnUpdate(); break;
            case kFixed: entity->OnFixedUpdate(); break;
            case kLate: entity->OnLateUpdate(); break;
            }
        } catch (...) {
            // One failing entity does not stop the rest of the loop.
            Eng::Log::Exception(std::current_exception(),
                                "Entity '" + (entity->HasGameObject() ? entity->gameObject().name() : std::string()) +
                                    "'");
        }
        // The call may have appended entries (moving the list) or emptied it.
        if (_resets == resets) _entries[index].noWork |= entity->_noWork;
    }
    --_walkDepth;
    if (_walkDepth == 0 && _holes > 0) Compact();
}

} // namespace MorvaGames::EntitySystem
