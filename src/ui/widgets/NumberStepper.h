#pragma once
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

#include <cstdint>

namespace MorvaGames::Core::UINavigator {

// A plus/minus counter: the count stays within [minValue, maxValue], a press steps it by `step`
// and tells every listener the count (also when the bound kept it where it was).
class NumberStepper : public Eng::Behaviour {
public:
    // Steps the count up by `step`.
    Eng::Ref<Eng::Button> addButton;
    // Steps the count down by `step`.
    Eng::Ref<Eng::Button> minusButton;
    // Shows the count in decimal.
    Eng::Ref<Eng::Text> numberText;
    // Change per press.
    int32_t step = 1;
    // Lower bound (the buy dialog's content sets 1).
    int32_t minValue = 0;
    // Upper bound.
    int32_t maxValue = 100;

    // The current count.
    int32_t Value() const { return _count; }
    // Clamps `value` into the bounds (at or above maxValue gives maxValue) and shows it; tells no
    // listener.
    void SetValue(int32_t value);
    // The same as SetValue.
    void Setup(int32_t value) { SetValue(value); }
    // maxValue becomes max(value, minValue); the count is not touched.
    void SetMaxValue(int32_t value);
    // Adds a listener of count changes.
    void AddListener(Eng::Delegate<void(int32_t)> action) { _onChangeValue.AddListener(std::move(action)); }
    // Steps by direction * step, then tells every listener the count.
    void OnChangeValue(int32_t direction);


protected:
    void Awake() override;
    void OnDisable() override;

private:
    void OnAdd() { OnChangeValue(1); }
    void OnMinus() { OnChangeValue(-1); }

    Eng::Event<int32_t> _onChangeValue;
    int32_t _count = 0;
};

} // namespace MorvaGames::Core::UINavigator
