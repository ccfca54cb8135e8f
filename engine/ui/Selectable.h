#pragma once
#include "engine/ui/Graphic.h"
// Controls: Selectable, Button, Toggle, ToggleGroup, Slider, Dropdown.
//
// A control is interactable when its own flag is set and every enabled CanvasGroup at and above
// it (up to one with ignoreParentGroups) is interactable. Controls act on a left-button click
// (any touch) only when they are active, enabled and interactable at that moment. With the
// ColorTint transition the control tints its target graphic (normal, pressed, disabled colours)
// through the graphic's crossFadeColor, applied before each frame is drawn.
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/math/Color.h"
#include "engine/render/Registry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"

#include <string>
#include <vector>

namespace Eng {

class Graphic;
class Image;
class Text;
class RectTransform;
class ToggleGroup;

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5f};
    float colorMultiplier = 1;
};

struct Navigation {
    enum class Mode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
    Mode mode = Mode::Automatic;
};

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };

    bool interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    // The own flag and every enabled CanvasGroup above (up to ignoreParentGroups).
    bool IsInteractable() const;
    // Active in the hierarchy and enabled.
    bool IsActive() const { return isActiveAndEnabled(); }

    // The graphic the transition tints (the Graphic on the same object when none was set at wake).
    Graphic* targetGraphic() const { return _targetGraphic.get(); }
    void SetTargetGraphic(Graphic* g) { _targetGraphic = g; }
    // targetGraphic as an Image, if it is one.
    Image* image() const;

    Transition transition() const { return _transition; }
    void SetTransition(Transition t) { _transition = t; }
    const ColorBlock& colors() const { return _colors; }
    void SetColors(const ColorBlock& c) { _colors = c; }
    Navigation navigation() const { return _navigation; }
    void SetNavigation(Navigation n) { _navigation = n; }

    // A left-button (or touch) press is held on this control.
    bool isPointerDown() const { return _pointerDown; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    // Writes the transition's colour to the target graphic (the UI calls this before drawing).
    void ApplyTransition();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static bool IsLeft(const PointerEventData& e) { return e.button == PointerEventData::InputButton::Left; }

private:
    friend class EventSystem;

    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    Navigation _navigation;
    bool _pointerDown = false;
    detail::RegistrySlot _slot;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    // Raises onClick when active, enabled and interactable.
    void Press();
    void OnPointerClick(PointerEventData& eventData) override;
};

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

// A pick list. A click opens a generated list below the control (drawn above everything else);
// picking an entry sets the value; a click outside closes it.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        Ref<Sprite> image;
        Color color = Color::white();
    };

    const std::vector<OptionData>& options() const { return _options; }
    // Replaces the options; the value is clamped to them.
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<OptionData>& options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    int value() const { return _value; }
    // Clamped to the options; raises onValueChanged on a change.
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    Event<int> onValueChanged;

    // The caption shows the chosen option.
    Text* captionText() const { return _captionText.get(); }
    void SetCaptionText(Text* t) { _captionText = t; RefreshShownValue(); }
    Image* captionImage() const { return _captionImage.get(); }
    void SetCaptionImage(Image* i) { _captionImage = i; RefreshShownValue(); }
    void RefreshShownValue();

    // Look of the generated list (canvas units and colours).
    float itemHeight = 40;
    float itemFontSize = 24;
    Color listColor = Color::white();
    Color itemColor = Color::white();
    Color selectedItemColor{0.85f, 0.85f, 0.85f, 1};
    Color itemTextColor{0.2f, 0.2f, 0.2f, 1};

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(_list); }
    // The generated list (for tests and styling), while it is open.
    GameObject* list() const { return _list.get(); }

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnDisable() override;

private:
    friend class DropdownItem;
    void Set(int v, bool notify);
    void OnItemPicked(int index);

    std::vector<OptionData> _options;
    int _value = 0;
    Ref<Text> _captionText;
    Ref<Image> _captionImage;
    Ref<GameObject> _list;
    Ref<GameObject> _blocker;
};

// One row of an open Dropdown list (made by Dropdown::Show). It takes the press itself, so that
// the click is its own and not the Dropdown's.
class DropdownItem : public Behaviour, public IPointerDownHandler, public IPointerClickHandler {
public:
    Ref<Dropdown> dropdown;
    int index = 0;
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerClick(PointerEventData& eventData) override;
};

// The full-screen catcher behind an open Dropdown list: a press anywhere else closes it.
class DropdownBlocker : public Behaviour, public IPointerDownHandler, public IPointerClickHandler {
public:
    Ref<Dropdown> dropdown;
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerClick(PointerEventData& eventData) override;
};

} // namespace Eng
