#include "engine/core/detail/EngineState.h"

#include <algorithm>
#include <iterator>

namespace Eng {
namespace {
using ActiveEntry = Engine::State::ActiveEntry;
constexpr uint8_t kWalkHooks[Engine::State::kWalkCount] = {Component::HookFixedUpdate, Component::HookUpdate,
                                                           Component::HookLateUpdate};
} // namespace

bool Engine::State::EntryLess(const ActiveEntry& a, const ActiveEntry& b) {
    if (a.executionOrder != b.executionOrder) return a.executionOrder < b.executionOrder;
    return a.component->GetInstanceID() < b.component->GetInstanceID();
}

void Engine::State::AddActive(Component* c) {
    if (c->_inActiveList || (c->_hooks & Component::WalkHooks) == 0) return;
    c->_inActiveList = true;
    const uint32_t state = ActiveEntry::kListed | (c->_started ? ActiveEntry::kStarted : 0);
    const int32_t executionOrder = c->ExecutionOrder();
    for (int k = 0; k < kWalkCount; ++k) {
        if ((c->_hooks & kWalkHooks[k]) == 0) continue;
        auto& pending = walks[k].pending;
        c->_walkSlots[k] = static_cast<uint32_t>(pending.size()) | Component::kWalkPending;
        pending.push_back({c, state, executionOrder});
    }
}

void Engine::State::RemoveActive(Component* c) {
    if (!c->_inActiveList) return;
    SetEntryState(c, ActiveEntry::kListed, 0);
    c->_inActiveList = false;
    // Empty when called from the component's destructor.
    std::shared_ptr<Component> self = std::static_pointer_cast<Component>(c->weak_from_this().lock());
    for (int k = 0; k < kWalkCount; ++k) {
        if ((c->_hooks & kWalkHooks[k]) == 0) continue;
        walks[k].stale = true;
        if (self) walks[k].left.push_back(self);
    }
}

void Engine::State::SetEntryState(Component* c, uint32_t clear, uint32_t set) {
    if (!c->_inActiveList) return;
    for (int k = 0; k < kWalkCount; ++k) {
        if ((c->_hooks & kWalkHooks[k]) == 0) continue;
        const uint32_t slot = c->_walkSlots[k];
        auto& list = (slot & Component::kWalkPending) ? walks[k].pending : walks[k].entries;
        const size_t i = slot & ~Component::kWalkPending;
        // The slot is kept current while the component is listed; the check costs nothing and
        // keeps a stray call from touching another component's entry.
        if (i < list.size() && list[i].component == c) list[i].state = (list[i].state & ~clear) | set;
    }
}

void Engine::State::Renumber(std::vector<ActiveEntry>& entries, size_t from, int which) {
    for (size_t i = from; i < entries.size(); ++i) entries[i].component->_walkSlots[which] = static_cast<uint32_t>(i);
}

void Engine::State::PrepareWalk(int which) {
    WalkList& list = walks[which];
    auto& entries = list.entries;
    if (list.stale) {
        // Left entries are dropped without reading their components (they may be gone).
        auto first = std::find_if(entries.begin(), entries.end(), [](const ActiveEntry& e) { return !e.Valid(); });
        const size_t from = static_cast<size_t>(first - entries.begin());
        entries.erase(std::remove_if(first, entries.end(), [](const ActiveEntry& e) { return !e.Valid(); }),
                      entries.end());
        Renumber(entries, from, which);
        list.stale = false;
        // Released last and from a swapped list: a destructor may make another component leave.
        list.releasing.swap(list.left);
        list.releasing.clear();
    }
    if (list.pending.empty()) return;
    // Swapped out first: a component enabled while these are merged waits for the next walk.
    list.merging.swap(list.pending);
    std::erase_if(list.merging, [](const ActiveEntry& e) { return !e.Valid(); });
    if (list.merging.empty()) return;
    std::stable_sort(list.merging.begin(), list.merging.end(), EntryLess);
    const size_t mid = entries.size();
    // Entries before the first joining one keep their places.
    const size_t from =
        static_cast<size_t>(std::upper_bound(entries.begin(), entries.end(), list.merging.front(), EntryLess) -
                            entries.begin());
    entries.insert(entries.end(), list.merging.begin(), list.merging.end());
    list.merging.clear();
    std::inplace_merge(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(mid), entries.end(), EntryLess);
    Renumber(entries, from, which);
}

} // namespace Eng
