/*
 * Keeps a count within bounds, shows it as text and reports button steps to listeners. Each change
 * goes through SetValue, which clamps and displays but stays silent; OnChangeValue alone notifies.
 */
#include "src/ui/widgets/NumberStepper.h"

#include <algorithm>
#include <string>

namespace MorvaGames::Core::UINavigator {

void NumberStepper::SetValue(int32_t value) {
    if (value < minValue) _count = minValue;
    else if (value >= maxValue) _count = maxValue;
    else _count = value;
    if (numberText) numberText->SetText(std::to_string(_count));
}

void NumberStepper::SetMaxValue(int32_t value) { maxValue = std::max(value, minValue); }

void NumberStepper::OnChangeValue(int32_t direction) {
    // In 64 bits, so that a long press run at a bound cannot overflow.
    const int64_t next = static_cast<int64_t>(_count) + static_cast<int64_t>(direction) * step;
    // Narrowed to the 32-bit range first, then clamped to the bounds: 98 with a step of 5 gives
    // 103, which becomes 100 when maxValue is 100.
    SetValue(static_cast<int32_t>(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX)));
    _onChangeValue.Invoke(_count);
}

void NumberStepper::Awake() {
    SetValue(minValue);
    if (addButton) addButton->onClick.AddListener(Eng::Event<>::Handler::Bind(this, &NumberStepper::OnAdd));
    if (minusButton) minusButton->onClick.AddListener(Eng::Event<>::Handler::Bind(this, &NumberStepper::OnMinus));
}

// Listeners are not told of this reset.
void NumberStepper::OnDisable() { SetValue(minValue); }

} // namespace MorvaGames::Core::UINavigator
