#pragma once
// An on/off control, optionally one of a ToggleGroup.
#include "engine/ui/Selectable.h"

namespace Eng {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return _isOn; }
    // Raises onValueChanged only when the value changes. In an active group with allowSwitchOff
    // off, turning off the only toggle that is on is refused; turning one on turns the group's
    // others off (their events first, then this one's).
    void SetIsOn(bool value) { Set(value, true); }
    // The same rules, without any event (the others are turned off silently too).
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    Event<bool> onValueChanged;

    ToggleGroup* group() const { return _group.get(); }
    void SetGroup(ToggleGroup* group);
    // The checkmark: shown while on.
    Graphic* graphic() const { return _graphic.get(); }
    void SetGraphic(Graphic* g);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool value, bool notify);
    void UpdateGraphic();

    bool _isOn = false;
    Ref<ToggleGroup> _group;
    Ref<Graphic> _graphic;
};

} // namespace Eng
