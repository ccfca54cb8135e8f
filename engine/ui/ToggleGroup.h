#pragma once
#include "engine/core/Component.h"
#include "engine/render/Registry.h"

#include <vector>

namespace Eng {

class Toggle;

// Keeps at most one of its toggles on (exactly one when allowSwitchOff is off and one is on).
// The group never changes a toggle by itself (not when it or a toggle is enabled); it enforces
// its rules only when a toggle is set. Toggles join while they are enabled.
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { _allowSwitchOff = value; }

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // Turns every other toggle of the group off (with their events when sendCallback).
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    // Turns every toggle off, allowSwitchOff or not.
    void SetAllTogglesOff(bool sendCallback = true);
    // The toggles that joined, in joining order.
    std::vector<Toggle*> toggles() const;


private:
    bool _allowSwitchOff = false;
    detail::Transient<std::vector<Ref<Toggle>>> _toggles;
};

} // namespace Eng
