/*
 * Tracks the toggles that joined and turns them off through their own setters, so the rules in
 * Toggle::Set still apply. Loops run over the fresh list from toggles(), which leaves out dead
 * references, so callbacks may join or leave meanwhile.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace Eng {

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    auto& list = _toggles.value;
    const Ref<Toggle> ref(toggle);
    // Joining twice keeps one entry and its place in the order.
    if (std::none_of(list.begin(), list.end(), [&](const Ref<Toggle>& t) { return t.SameObject(ref); })) list.push_back(ref);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    const Ref<Toggle> ref(toggle);
    std::erase_if(_toggles.value, [&](const Ref<Toggle>& t) { return t.SameObject(ref) || !t; });
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : _toggles.value)
        if (Toggle* p = t.get()) out.push_back(p);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    for (Toggle* t : toggles()) {
        // An earlier toggle's callback may have destroyed this one since the list was made.
        if (t == &toggle || !Eng::IsAlive(t)) continue;
        if (sendCallback) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool old = _allowSwitchOff;
    // Without this, Set would refuse to turn off the last toggle that is on.
    _allowSwitchOff = true;
    for (Toggle* t : toggles()) {
        if (!Eng::IsAlive(t)) continue;
        if (sendCallback) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
    _allowSwitchOff = old;
}

} // namespace Eng
