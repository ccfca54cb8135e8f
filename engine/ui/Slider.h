#pragma once
// A value between two bounds, set by code or by dragging along its fill area.
#include "engine/ui/Selectable.h"

namespace Eng {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    float minValue() const { return _minValue; }
    // Changing a bound clamps the value (raising onValueChanged when it changes).
    void SetMinValue(float v);
    float maxValue() const { return _maxValue; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool v);
    float value() const;
    // Clamped to the bounds (rounded with wholeNumbers); raises onValueChanged on a change.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    Event<float> onValueChanged;

    Direction direction() const { return _direction; }
    void SetDirection(Direction d);
    // The fill spans from the start to the value (its anchors are set); the handle sits at the value.
    RectTransform* fillRect() const { return _fillRect.get(); }
    void SetFillRect(RectTransform* rt);
    RectTransform* handleRect() const { return _handleRect.get(); }
    void SetHandleRect(RectTransform* rt);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    bool MayDrag(const PointerEventData& eventData) const;
    int axis() const { return (_direction == Direction::LeftToRight || _direction == Direction::RightToLeft) ? 0 : 1; }
    bool reversed() const { return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom; }

    float _minValue = 0;
    float _maxValue = 1;
    bool _wholeNumbers = false;
    float _value = 0;
    Direction _direction = Direction::LeftToRight;
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
};

} // namespace Eng
