/*
 * Assembles the settings dialog as one tree under the given root and wires its controls into four
 * components on that root: the modal, the sound settings, the language setting and the battle
 * settings. Each control is built first and then stored in the component's field. No volume,
 * language entry or click handler is set here, only references, sizes and looks. Positions are
 * offsets from the root's centre, so the rows depend on the modal's fixed size.
 */
#include "content/battle/IngameSettingModal.h"

#include "content/battle/HudShapes.h"
#include "content/ui/UiLook.h"
#include "content/ui/UiTransitions.h"
#include "content/ui/WidgetLook.h"
#include "src/battle/hud/IngameSetting.h"
#include "src/core/language/LangSetting.h"
#include "src/core/sound/SoundSetting.h"
#include "src/ui/dialogs/Modal.h"

#include "engine/ui/UI.h"

namespace Content {

namespace {

namespace UI = MorvaGames::Core::UINavigator;
namespace Hud = MorvaGames::Velk21::IngameUICommon;
using namespace UiLook;
using namespace HudShapes;

constexpr Eng::Vec2 kModalSize{800, 640};

// A horizontal slider: a rounded track, the brass fill up to the value and a round handle.
Eng::Slider* VolumeSlider(Eng::Transform& parent, const std::string& name, Eng::Vec2 at) {
    Eng::GameObject* go = Element(name, parent, {420, 40}, at);
    // Fully transparent but still a ray-cast target: it is 40 units high, so a drag need not hit
    // the 12-unit track. The pieces drawn over it ignore rays.
    Fill(*go, Panel(), Eng::Color(0, 0, 0, 0), true); // the drag area
    Shape("Track", go->transform(), {420, 12}, {0, 0}, Panel(), kMuted);
    // Starts with zero width because the slider stretches the fill to its value once it is given
    // the rect below.
    Eng::GameObject* fill = Element("Fill", go->transform(), {0, 12});
    Fill(*fill, Panel(), kAccent, false);
    Eng::GameObject* handle = Element("Handle", go->transform(), {36, 36});
    Fill(*handle, Disc(), kText, false);
    auto* slider = go->AddComponent<Eng::Slider>();
    slider->SetFillRect(fill->transformAs<Eng::RectTransform>());
    slider->SetHandleRect(handle->transformAs<Eng::RectTransform>());
    return slider;
}

// A row label of the modal, left-aligned, in the selected language.
void RowLabel(Eng::Transform& parent, const std::string& key, Eng::Vec2 at) {
    Eng::GameObject* go = Element("Label_" + key, parent, {240, 48}, at);
    Eng::Text* text = WidgetLook::LocalisedLabel(*go, key, kBodySize, kText);
    text->SetAlignment(Eng::TextAnchor::MiddleLeft);
}

} // namespace

void BuildIngameSettingModal(Eng::GameObject& root) {
    // The root must already carry a RectTransform, since the result is used without a null check.
    root.transformAs<Eng::RectTransform>()->SetSizeDelta(kModalSize);
    root.AddComponent<Eng::CanvasGroup>();
    Fill(root, Panel(kModalSize, 24), kPanelEdge, true);
    // The face is 16 units smaller in both directions, which leaves an 8-unit border of the edge
    // colour all round.
    Shape("Face", root.transform(), kModalSize - Eng::Vec2{16, 16}, {0, 0}, Panel(kModalSize - Eng::Vec2{16, 16}, 20), kPanel);

    auto* modal = root.AddComponent<UI::Modal>();
    Eng::GameObject* title = Element("Title", root.transform(), {600, 64}, {0, 256});
    modal->titleTxt = WidgetLook::LocalisedLabel(*title, "settings_str", kTitleSize, kAccent);
    modal->titleTxt->SetBold(true);
    // The centre lies at (344, 264), so the 64-unit button ends 24 units inside the panel's right
    // and top edges. Its text is empty because the cross is drawn from the two bars below.
    Eng::Button* close = TextButton("BtnClose", root.transform(), {64, 64}, {kModalSize.x / 2 - 56, kModalSize.y / 2 - 56},
                                    "", kMuted, kText, nullptr);
    Shape("CrossA", close->transform(), {36, 6}, {0, 0}, Panel(), kText, 45);
    Shape("CrossB", close->transform(), {36, 6}, {0, 0}, Panel(), kText, -45);
    modal->closeBtn = close;
    modal->animationTransition.ShowAnimation = UiTransitions::PopIn();
    modal->animationTransition.HideAnimation = UiTransitions::PopOut();

    // Volumes.
    const float labelX = -250, controlX = 130;
    auto* sound = root.AddComponent<SoundSetting>();
    const char* keys[] = {"sfx_str", "music_str", "voice_str"};
    // Paired with the keys by index, so both arrays must keep the same order or a label would
    // stand beside another volume's slider.
    SoundSetting::SliderGroupSoundSetting* groups[] = {&sound->sliderSFX, &sound->sliderMusic, &sound->sliderVoice};
    for (int i = 0; i < 3; ++i) {
        // Rows step down by 88 units: 150, 62 and -26. The language row at -114 continues the same
        // step, so a further volume row would land on it.
        const float y = 150 - 88.0f * static_cast<float>(i);
        // Labels span x -370 to -130 and controls -80 to 340, which leaves 50 units between the
        // columns.
        RowLabel(root.transform(), keys[i], {labelX, y});
        groups[i]->slider = VolumeSlider(root.transform(), std::string("Slider_") + keys[i], {controlX, y});
    }

    // Language.
    const float langY = -114;
    RowLabel(root.transform(), "language_str", {labelX, langY});
    Eng::GameObject* dropGo = Element("DropdownLang", root.transform(), {420, 64}, {controlX, langY});
    Fill(*dropGo, Panel({420, 64}, 12), kButton, true);
    // Shifted left to make room for the arrow: the caption ends at x 150 and the arrow's box
    // starts at 160. The text stays empty until the dropdown writes the selected entry into it.
    Eng::Text* caption = Label("Caption", dropGo->transform(), {340, 56}, {-20, 0}, "", kBodySize, kText);
    caption->SetAlignment(Eng::TextAnchor::MiddleLeft);
    Label("Arrow", dropGo->transform(), {40, 56}, {180, 0}, "\u25BC", 24, kAccent);
    auto* dropdown = dropGo->AddComponent<Eng::Dropdown>();
    dropdown->SetCaptionText(caption);
    dropdown->itemHeight = 56;
    dropdown->itemFontSize = kBodySize;
    dropdown->listColor = kPanelEdge;
    dropdown->itemColor = kPanel;
    dropdown->selectedItemColor = kButton;
    dropdown->itemTextColor = kText;
    root.AddComponent<MorvaGames::LangSetting>()->dropdownLang = dropdown;

    // Back to the home scene, in the danger colour: the items brought are lost.
    Eng::GameObject* backGo = Element("BtnBackToMenu", root.transform(), {420, 80}, {0, -236});
    Fill(*backGo, Panel({420, 80}, 12), kDanger, true);
    WidgetLook::LocalisedLabel(*Element("Label", backGo->transform(), {400, 72}), "back_to_menu_str", kButtonSize, kText)
        ->SetBold(true);
    root.AddComponent<Hud::IngameSetting>()->btnBackToMenu = backGo->AddComponent<Eng::Button>();
}
} // namespace Content
