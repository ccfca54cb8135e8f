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

void Engine::State::AddActive(Component* c) {
    if (c->_inActiveList || (c->_hooks & Component::WalkHooks) == 0) return;
    c->_inActiveList = true;
    ++c->_activeGen;
    pendingActive.push_back({std::static_pointer_cast<Component>(c->shared_from_this()), c->ExecutionOrder(),
                             c->_order, c->_activeGen});
}

void Engine::State::RemoveActive(Component* c) {
    if (!c->_inActiveList) return;
    c->_inActiveList = false;
    ++c->_activeGen;
}

void Engine::State::PrepareWalk() {
    std::erase_if(active, [](const ActiveEntry& e) { return !e.Valid(); });
    if (pendingActive.empty()) return;
    auto pending = std::move(pendingActive);
    pendingActive.clear();
    std::erase_if(pending, [](const ActiveEntry& e) { return !e.Valid(); });
    std::stable_sort(pending.begin(), pending.end(), EntryLess);
    size_t mid = active.size();
    active.insert(active.end(), std::make_move_iterator(pending.begin()), std::make_move_iterator(pending.end()));
    std::inplace_merge(active.begin(), active.begin() + static_cast<std::ptrdiff_t>(mid), active.end(), EntryLess);
}

} // namespace Eng
