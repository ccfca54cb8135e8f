/*
 * Keeps a number between two bounds and mirrors it in the anchors of a fill and a handle. Code and
 * pointer input both end in Set, which clamps, stores, redraws and then raises the event. A drag
 * first becomes a 0..1 fraction of the track, which SetNormalizedValue maps onto the bounds.
 * Setters that change the mapping call UpdateVisuals themselves, because Set returns early when
 * the value stays the same.
 */
#include "engine/ui/Slider.h"

#include "engine/math/Mathf.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>

namespace Eng {

float Slider::ClampValue(float v) const {
    float c = Mathf::Clamp(v, _minValue, _maxValue);
    if (_wholeNumbers) c = Mathf::Round(c);
    return c;
}

float Slider::value() const { return _value; }

void Slider::Set(float v, bool notify) {
    const float clamped = ClampValue(v);
    // Compared after clamping: setting 12 on a slider already at its maximum of 10 raises nothing.
    if (clamped == _value) return;
    _value = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(_value);
}

void Slider::SetMinValue(float v) {
    if (v == _minValue) return;
    _minValue = v;
    Set(_value, true);
    // The fraction moves even when the value does not: 5 in 0..10 sits at 0.5, but in 4..10 at
    // about 0.17.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (v == _maxValue) return;
    _maxValue = v;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    if (v == _wholeNumbers) return;
    _wholeNumbers = v;
    Set(_value, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(_minValue, _maxValue)) return 0;
    return Mathf::InverseLerp(_minValue, _maxValue, _value);
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(_minValue, _maxValue, v)); }

void Slider::SetDirection(Direction d) {
    _direction = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rt) {
    _fillRect = rt;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rt) {
    _handleRect = rt;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float nv = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = fillRect()) {
        auto* img = fill->gameObject().GetComponent<Image>();
        // A Filled image cuts itself by amount, so its anchors stay untouched. Other fills are
        // stretched: at 0.25 they span 0 to 0.25, or 0.75 to 1 when reversed.
        if (img && img->type() == Image::Type::Filled) {
            img->SetFillAmount(nv);
        } else {
            Vec2 amin = fill->anchorMin(), amax = fill->anchorMax();
            amin[a] = reversed() ? 1 - nv : 0;
            amax[a] = reversed() ? 1 : nv;
            fill->SetAnchors(amin, amax);
        }
    }
    if (RectTransform* handle = handleRect()) {
        Vec2 amin = handle->anchorMin(), amax = handle->anchorMax();
        amin[a] = amax[a] = reversed() ? 1 - nv : nv;
        handle->SetAnchors(amin, amax);
    }
}

bool Slider::MayDrag(const PointerEventData& e) const { return IsActive() && IsInteractable() && IsLeft(e); }

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = nullptr;
    // The track is the parent of the handle, or else of the fill; without either, dragging does
    // nothing.
    if (RectTransform* h = handleRect()) area = dynamic_cast<RectTransform*>(h->parent());
    if (!area)
        if (RectTransform* f = fillRect()) area = dynamic_cast<RectTransform*>(f->parent());
    if (!area) return;
    const Rect r = area->rect();
    const int a = axis();
    const float size = a == 0 ? r.width : r.height;
    // Written as a negation so that a NaN size is turned away along with zero.
    if (!(size > 0)) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, e.pressEventCamera.get(), local))
        return;
    // Measured from the rect's low edge: with r.x -100, width 200 and local.x 50 the fraction is
    // 0.75, or 0.25 when reversed.
    float v = Mathf::Clamp01((a == 0 ? local.x - r.x : local.y - r.y) / size);
    if (reversed()) v = 1 - v;
    SetNormalizedValue(v);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    Selectable::OnPointerDown(eventData);
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the stored value within the bounds without an event.
    Set(_value, false);
    UpdateVisuals();
}

} // namespace Eng
