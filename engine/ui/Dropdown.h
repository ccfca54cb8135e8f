#pragma once
#include "engine/ui/Selectable.h"

#include <string>
#include <vector>

namespace Eng {

class Image;
class Text;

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
