#include "engine/core/detail/EngineState.h"

#include <algorithm>
#include <iterator>

namespace Eng {
namespace {
using ActiveEntry = Engine::State::ActiveEntry;
bool EntryLess(const ActiveEntry& a, const ActiveEntry& b) {
    if (a.executionOrder != b.executionOrder) return a.executionOrder < b.executionOrder;
    return a.order < b.order;
}
} // namespace

namespace {
constexpr uint8_t kWalkHooks[Engine::State::kWalkCount] = {Component::HookFixedUpdate, Component::HookUpdate,
                                                           Component::HookLateUpdate};
}

void Engine::State::AddActive(Component* c) {
    if (c->_inActiveList || (c->_hooks & Component::WalkHooks) == 0) return;
    c->_inActiveList = true;
    // A new generation, so an entry left over from an earlier stay in the walks stays invalid.
    c->_walkWord = ((c->_walkWord & ~(Component::kWalkGenStep - 1)) + Component::kWalkGenStep) |
                   Component::kWalkListed | (c->_started ? Component::kWalkStarted : 0);
    const uint32_t word = c->_walkWord | Component::kWalkStarted;
    std::shared_ptr<Component> self = std::static_pointer_cast<Component>(c->shared_from_this());
    for (int k = 0; k < kWalkCount; ++k)
        if (c->_hooks & kWalkHooks[k]) walks[k].pending.push_back({self, c->ExecutionOrder(), c->_order, word});
}

void Engine::State::RemoveActive(Component* c) {
    if (!c->_inActiveList) return;
    c->_inActiveList = false;
    c->_walkWord &= ~Component::kWalkListed;
    for (int k = 0; k < kWalkCount; ++k)
        if (c->_hooks & kWalkHooks[k]) walks[k].stale = true;
}

void Engine::State::PrepareWalk(int which) {
    WalkList& list = walks[which];
    if (list.stale) {
        std::erase_if(list.entries, [](const ActiveEntry& e) { return !e.Valid(); });
        list.stale = false;
    }
    if (list.pending.empty()) return;
    // Swapped out first: a component enabled while these are merged waits for the next walk.
    list.merging.swap(list.pending);
    std::erase_if(list.merging, [](const ActiveEntry& e) { return !e.Valid(); });
    std::stable_sort(list.merging.begin(), list.merging.end(), EntryLess);
    size_t mid = list.entries.size();
    list.entries.insert(list.entries.end(), std::make_move_iterator(list.merging.begin()),
                        std::make_move_iterator(list.merging.end()));
    list.merging.clear();
    std::inplace_merge(list.entries.begin(), list.entries.begin() + static_cast<std::ptrdiff_t>(mid),
                       list.entries.end(), EntryLess);
}

} // namespace Eng
