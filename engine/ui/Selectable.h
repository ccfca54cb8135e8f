#pragma once
// Selectable: the base of the controls (Button, Toggle, Slider, Dropdown).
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
#include "engine/ui/Graphic.h"

namespace Eng {

class Graphic;
class Image;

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

} // namespace Eng

// The controls used to live in this header; code that includes it for them keeps working.
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
