/*
 * Builds the settings dialog from code: registration hands over a builder, and the builder fills
 * the root it is given. It makes the title and close button first, then the row of tab toggles,
 * then the pages, because each page is constructed around the toggle that opens it. The page
 * builders lay out plain elements and hand the finished sliders, texts and images to the
 * components that work them, such as SoundSetting, LangSetting and FPSMonitor. No setting is read
 * or written here; this code only fixes the layout and the wiring. Positions are offsets from the
 * parent's centre, with y growing upwards.
 */
#include "content/front_end/setting/SettingContent.h"

#include "content/front_end/FrontLook.h"
#include "content/ui/UiTransitions.h"

#include "src/core/language/LangSetting.h"
#include "src/core/sound/SoundSetting.h"
#include "src/front_end/common/BatterySystem.h"
#include "src/front_end/common/FPSMonitor.h"
#include "src/front_end/setting/GraphicToggle.h"
#include "src/front_end/setting/TabDisplay.h"
#include "src/ui/dialogs/Modal.h"
#include "src/ui/sheets/TabContainer.h"
#include "src/ui/sheets/ToggleGroupPublish.h"

#include "engine/assets/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace Content {

namespace {
using namespace UiLook;
namespace UI = MorvaGames::Core::UINavigator;
using Velk21::Setting::FPSType;

// The vertical budget inside the 880 units (440 either side of the centre): title centre at 368,
// tabs from 292 down to 208, pages from 170 down to -390. Changing one of these sizes means
// checking the fixed offsets in BuildSettingModal as well.
constexpr Eng::Vec2 kDialogSize{1360, 880};
constexpr Eng::Vec2 kPageSize{1240, 560};
// Tabs sit 360 apart, so a width of 320 leaves gaps of 40, and three tabs take 1040 of the row's
// 1100.
constexpr Eng::Vec2 kTabSize{320, 84};
constexpr Eng::Vec2 kSliderSize{620, 40};

// A tab of the row above the pages: an accent bar under it shows while its page is open (as
// under the campaign map's difficulty tabs; a light label on an accent fill would be hard to read).
Eng::Toggle* TabToggle(Eng::Transform& parent, const std::string& name, Eng::Vec2 at, const std::string& key) {
    Eng::GameObject* go = Element(name, parent, kTabSize, at);
    auto* back = go->AddComponent<Eng::Image>();
    back->SetSprite(Panel(kTabSize, 16));
    back->SetColor(kButton);
    // The bar's centre is at -42 - 8 = -50 and it is 8 high, so its top edge is at -46, 4 units
    // clear of the tab's bottom edge.
    Eng::GameObject* on = Element("On", go->transform(), {kTabSize.x, 8}, {0, -kTabSize.y / 2 - 8});
    auto* fill = on->AddComponent<Eng::Image>();
    fill->SetColor(kAccent);
    fill->SetRaycastTarget(false);
    Eng::Text* label = FrontLook::LocalisedText(go->transform(), "Label", {0, 0}, kTabSize, key, 30, kText);
    label->SetBold(true);
    auto* toggle = go->AddComponent<Eng::Toggle>();
    // The bar, not the back, is the toggle's graphic: an unselected tab must lose only its bar and
    // stay visible as a button.
    toggle->SetGraphic(fill);
    FrontLook::AddClickSounds(*go);
    return toggle;
}

// A page under the tab row (inactive until its tab opens it).
template <class TTab>
TTab* Page(Eng::Transform& parent, const std::string& name, Eng::Toggle* toggle) {
    // The page's show transition centres it on the pages' area.
    Eng::GameObject* go = Element(name, parent, kPageSize);
    go->AddComponent<Eng::CanvasGroup>();
    // TTab has to offer toggleThisTab and animationTransition, and its pointer must convert to
    // UI::Tab*, since the page builders return it as that.
    auto* tab = go->AddComponent<TTab>();
    tab->toggleThisTab = toggle;
    tab->animationTransition.ShowAnimation = UiTransitions::PopIn();
    return tab;
}

// A loudspeaker glyph, made once.
Eng::Sprite* Speaker() {
    // The points describe a small box on the left that widens into a cone on the right. The shape
    // carries no colour choice, so one sprite serves both the normal and the muted icon, each
    // tinted by its own image.
    static Eng::Sprite* s = Eng::Sprite::MakePolygon(
        "ui_speaker", {{-0.4f, -0.15f}, {-0.15f, -0.15f}, {0.2f, -0.4f}, {0.2f, 0.4f}, {-0.15f, 0.15f}, {-0.4f, 0.15f}});
    return s;
}

// One volume row: the channel's name, the slider and the loudspeaker mark (struck through while
// muted).
SoundSetting::SliderGroupSoundSetting VolumeRow(Eng::Transform& page, const std::string& name, float y,
                                                const std::string& key) {
    // The group holds pointers to parts that live under the page, so it can be returned by value
    // and copied into SoundSetting.
    SoundSetting::SliderGroupSoundSetting group;
    Eng::Text* label = FrontLook::LocalisedText(page, name + "Label", {-440, y}, {280, 64}, key, 32, kText);
    label->SetAlignment(Eng::TextAnchor::MiddleLeft);

    Eng::GameObject* track = Element(name + "Slider", page, kSliderSize, {60, y});
    auto* trackImage = track->AddComponent<Eng::Image>();
    trackImage->SetSprite(Panel());
    trackImage->SetColor(kPanelDark);
    Eng::GameObject* fill = Element("Fill", track->transform(), {0, 0});
    auto* fillRect = fill->transformAs<Eng::RectTransform>();
    // With a zero size delta the anchors alone give the size: the left half of the track at full
    // height, 310 by 40 units. The zero size passed at creation is therefore harmless.
    fillRect->SetAnchors({0, 0}, {0.5f, 1});
    fillRect->SetSizeDelta({0, 0});
    auto* fillImage = fill->AddComponent<Eng::Image>();
    fillImage->SetSprite(Panel());
    fillImage->SetColor(kAccent);
    fillImage->SetRaycastTarget(false);
    Eng::GameObject* handle = Element("Handle", track->transform(), {44, 64});
    auto* handleRect = handle->transformAs<Eng::RectTransform>();
    // The handle starts at the middle of the track, where the fill ends. At 64 high it stands 12
    // units above and below the 40-unit track.
    handleRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    auto* handleImage = handle->AddComponent<Eng::Image>();
    handleImage->SetSprite(Panel({44, 64}, 14));
    handleImage->SetColor(kText);
    handleImage->SetRaycastTarget(false);
    auto* slider = track->AddComponent<Eng::Slider>();
    slider->SetFillRect(fillRect);
    slider->SetHandleRect(handleRect);
    group.slider = slider;

    Eng::GameObject* icon = Element(name + "Icon", page, {64, 64}, {480, y});
    auto* speaker = icon->AddComponent<Eng::Image>();
    speaker->SetSprite(Speaker());
    speaker->SetColor(kText);
    speaker->SetRaycastTarget(false);
    group.iconUnMute = speaker;
    // This icon lies exactly over the unmuted one, so just one of the two should be active at a
    // time; the row starts out unmuted.
    Eng::GameObject* muted = Element(name + "Muted", page, {64, 64}, {480, y});
    auto* mutedImage = muted->AddComponent<Eng::Image>();
    mutedImage->SetSprite(Speaker());
    mutedImage->SetColor(kDanger);
    mutedImage->SetRaycastTarget(false);
    Eng::GameObject* strike = Element("Strike", muted->transform(), {80, 8});
    // The strike runs from top left to bottom right. Being a child of the muted icon, it appears
    // and disappears with it and needs no switching of its own.
    strike->transform().SetLocalRotation(Eng::Quat::Euler(0, 0, -45));
    auto* strikeImage = strike->AddComponent<Eng::Image>();
    strikeImage->SetColor(kDanger);
    strikeImage->SetRaycastTarget(false);
    muted->SetActive(false);
    group.iconMute = mutedImage;
    return group;
}

// The rows are 150 apart around the page's centre. Each channel must go to its matching
// SoundSetting field, as the rows themselves do not record which channel they stand for.
UI::Tab* BuildSoundPage(Eng::Transform& pages, Eng::Toggle* toggle) {
    UI::Tab* page = Page<UI::Tab>(pages, "SoundPage", toggle);
    auto* sound = page->gameObject().AddComponent<SoundSetting>();
    sound->sliderSFX = VolumeRow(page->transform(), "Sfx", 150, "sfx_str");
    sound->sliderMusic = VolumeRow(page->transform(), "Music", 0, "music_str");
    sound->sliderVoice = VolumeRow(page->transform(), "Voice", -150, "voice_str");
    return page;
}

// Inside the 600-unit box the flag covers -262 to -178, the caption -160 to 200 and the arrow 232
// to 268, so a longer caption has to fit in 360 units.
UI::Tab* BuildLanguagePage(Eng::Transform& pages, Eng::Toggle* toggle) {
    UI::Tab* page = Page<UI::Tab>(pages, "LanguagePage", toggle);
    Eng::Transform& t = page->transform();
    FrontLook::LocalisedText(t, "Label", {0, 160}, {900, 64}, "choose_language_str", 32, kTextDim);
    const Eng::Vec2 size{600, 96};
    Eng::GameObject* box = Element("Language", t, size, {0, 40});
    auto* back = box->AddComponent<Eng::Image>();
    back->SetSprite(Panel(size, 16));
    back->SetColor(kButton);
    auto* dropdown = box->AddComponent<Eng::Dropdown>();
    FrontLook::AddClickSounds(*box);
    Eng::GameObject* flag = Element("Flag", box->transform(), {84, 56}, {-220, 0});
    auto* flagImage = flag->AddComponent<Eng::Image>();
    flagImage->SetPreserveAspect(true);
    flagImage->SetRaycastTarget(false);
    // The caption has no text and the flag no sprite at this point; both are handed to the
    // dropdown below as the parts that show the current choice.
    Eng::Text* caption = Label("Caption", box->transform(), {360, 72}, {20, 0}, "", 34, kText, true);
    caption->SetAlignment(Eng::TextAnchor::MiddleLeft);
    Eng::GameObject* arrow = Element("Arrow", box->transform(), {36, 36}, {250, 0});
    auto* arrowImage = arrow->AddComponent<Eng::Image>();
    static Eng::Sprite* arrowDown = Eng::Sprite::MakePolygon("ui_arrow_down", {{-0.5f, 0.25f}, {0.5f, 0.25f}, {0, -0.3f}});
    arrowImage->SetSprite(arrowDown);
    arrowImage->SetColor(kAccent);
    arrowImage->SetRaycastTarget(false);
    dropdown->SetCaptionText(caption);
    dropdown->SetCaptionImage(flagImage);
    dropdown->itemHeight = 80;
    dropdown->itemFontSize = 32;
    dropdown->listColor = kPanelEdge;
    dropdown->itemColor = kPanel;
    dropdown->selectedItemColor = kButton;
    dropdown->itemTextColor = kText;
    page->gameObject().AddComponent<MorvaGames::LangSetting>()->dropdownLang = dropdown;
    return page;
}

// A frame-rate choice: a round box with its rate, framed in brass while chosen (the light
// figures stay on the box's own colour, where they read well).
void RateToggle(Eng::Transform& parent, FPSType rate, Eng::Vec2 at, Eng::ToggleGroup* group) {
    const Eng::Vec2 size{200, 120};
    // The enum's numeric value is used in the object's name and as the figure on the button, so
    // each FPSType value has to be the rate itself.
    Eng::GameObject* go = Element("FPS" + std::to_string(static_cast<int>(rate)), parent, size, at);
    auto* back = go->AddComponent<Eng::Image>();
    back->SetSprite(Panel(size, 16));
    back->SetColor(kButton);
    Eng::GameObject* on = Element("On", go->transform(), size);
    auto* fill = on->AddComponent<Eng::Image>();
    fill->SetSprite(Panel(size, 16));
    fill->SetColor(kAccent);
    fill->SetRaycastTarget(false);
    // The face is 12 units smaller each way (188 by 108), leaving a 6-unit frame. It must be
    // created after the \"On\" image, because later siblings draw on top; in the other order the
    // accent fill would cover the whole button.
    const Eng::Vec2 inner = size - Eng::Vec2{12, 12};
    auto* face = Element("Face", go->transform(), inner)->AddComponent<Eng::Image>();
    face->SetSprite(Panel(inner, 12));
    face->SetColor(kButton);
    face->SetRaycastTarget(false);
    Label("Rate", go->transform(), {size.x, 64}, {0, 14}, std::to_string(static_cast<int>(rate)), 44, kText, true);
    Label("Unit", go->transform(), {size.x, 36}, {0, -32}, "FPS", 24, kText);
    auto* toggle = go->AddComponent<Eng::Toggle>();
    toggle->SetGraphic(fill);
    // Sharing one group makes the rates exclusive: choosing one clears the one chosen before.
    toggle->SetGroup(group);
    FrontLook::AddClickSounds(*go);
    auto* choice = go->AddComponent<Velk21::Setting::GraphicToggle>();
    // GraphicToggle learns its rate and its toggle here, so a new rate needs only a new entry in
    // BuildDisplayPage's list and room in the row.
    choice->fpsType = rate;
    choice->toggle = toggle;
}

// The battery gauge: a battery outline with its fill bar and the percentage beside it.
void BatteryGauge(Eng::Transform& parent, Eng::Vec2 at) {
    Eng::GameObject* go = Element("Battery", parent, {360, 72}, at);
    auto* battery = go->AddComponent<BatterySystem>();
    // The body spans -160 to -40 and the tip -40 to -30, so they touch. The inner panel leaves 6
    // units of outline, and the level bar another 4 units of gap inside that.
    Eng::GameObject* body = Element("Body", go->transform(), {120, 56}, {-100, 0});
    auto* outline = body->AddComponent<Eng::Image>();
    outline->SetSprite(Panel({120, 56}, 10));
    outline->SetColor(kTextDim);
    Eng::GameObject* inner = Element("Inner", body->transform(), {108, 44});
    auto* innerImage = inner->AddComponent<Eng::Image>();
    innerImage->SetSprite(Panel({108, 44}, 8));
    innerImage->SetColor(kPanelDark);
    Eng::GameObject* tip = Element("Tip", go->transform(), {10, 24}, {-35, 0});
    tip->AddComponent<Eng::Image>()->SetColor(kTextDim);
    Eng::GameObject* bar = Element("Level", inner->transform(), {100, 36});
    auto* level = bar->AddComponent<Eng::Image>();
    level->SetSprite(Panel({100, 36}, 6));
    // A filled image is cut off at its fill amount instead of being squeezed, so the gauge can
    // drop without a change to the bar's rect.
    level->SetType(Eng::Image::Type::Filled);
    level->SetFillMethod(Eng::Image::FillMethod::Horizontal);
    battery->imgBatteryPercent = level;
    // The last two keys share one colour, so the tint stays the same from 60 percent upwards and
    // shifts towards the warning and danger colours only below that.
    battery->gradientColorBatteryPercent =
        Eng::Gradient({{0.0f, kDanger}, {0.25f, kWarning}, {0.6f, Eng::Color::Hex(0x8AA65C)}, {1.0f, Eng::Color::Hex(0x8AA65C)}});
    battery->txtPercent = Label("Percent", go->transform(), {160, 64}, {80, 0}, "", 32, kText, true);
    battery->txtPercent->SetAlignment(Eng::TextAnchor::MiddleLeft);
}

UI::Tab* BuildDisplayPage(Eng::Transform& pages, Eng::Toggle* toggle) {
    auto* page = Page<Velk21::Setting::TabDisplay>(pages, "DisplayPage", toggle);
    Eng::Transform& t = page->transform();
    FrontLook::LocalisedText(t, "Label", {0, 200}, {900, 64}, "frame_rate_str", 32, kTextDim);
    Eng::GameObject* rates = Element("Rates", t, {1160, 120}, {0, 80});
    auto* group = rates->AddComponent<Eng::ToggleGroup>();
    const FPSType offered[] = {FPSType::FPS30, FPSType::FPS60, FPSType::FPS90, FPSType::FPS120, FPSType::FPS144};
    // Subtracting 2 centres the five buttons: x runs -464, -232, 0, 232, 464. At 200 wide they
    // leave gaps of 32 and end at 564, inside the row's half width of 580. The count, the 2 and
    // the spacing must change together with the list.
    for (int i = 0; i < 5; ++i) RateToggle(rates->transform(), offered[i], {static_cast<float>(i - 2) * 232, 0}, group);

    FrontLook::LocalisedText(t, "Hint", {0, -40}, {1100, 48}, "frame_rate_hint_str", 24, kTextDim);
    // The counter spans -380 to -100 and the battery gauge 60 to 420, side by side at the same
    // height.
    Eng::GameObject* counter = Element("FPSMonitor", t, {280, 64}, {-240, -170});
    auto* counterBack = counter->AddComponent<Eng::Image>();
    counterBack->SetSprite(Panel({280, 64}, 14));
    counterBack->SetColor(kPanelDark);
    auto* monitor = counter->AddComponent<FPSMonitor>();
    monitor->txtFPS = Label("Text", counter->transform(), {260, 56}, {0, 0}, "", 30, kAccent, true);
    BatteryGauge(t, {240, -170});
    return page;
}

// "prefab_setting_modal": the title, the tab row and its three pages, and the close button.
void BuildSettingModal(Eng::GameObject& root) {
    UiLook::DialogBody(root, kDialogSize);
    auto* modal = root.AddComponent<UI::Modal>();
    modal->animationTransition.ShowAnimation = UiTransitions::PopIn();
    modal->animationTransition.HideAnimation = UiTransitions::PopOut();
    Eng::Transform& t = root.transform();
    FrontLook::Title(t, {0, kDialogSize.y / 2 - 72}, {900, 72}, "settings_str");
    modal->closeBtn = FrontLook::CloseButton(t, kDialogSize);

    Eng::GameObject* tabRow = Element("Tabs", t, {1100, kTabSize.y}, {0, 250});
    Eng::Toggle* soundTab = TabToggle(tabRow->transform(), "SoundTab", {-360, 0}, "sound_str");
    Eng::Toggle* languageTab = TabToggle(tabRow->transform(), "LanguageTab", {0, 0}, "language_str");
    Eng::Toggle* displayTab = TabToggle(tabRow->transform(), "DisplayTab", {360, 0}, "display_str");
    Eng::GameObject* pages = Element("Pages", t, kPageSize, {0, -110});
    UI::Tab* sound = BuildSoundPage(pages->transform(), soundTab);
    UI::Tab* language = BuildLanguagePage(pages->transform(), languageTab);
    UI::Tab* display = BuildDisplayPage(pages->transform(), displayTab);

    tabRow->AddComponent<UI::ToggleGroupPublish>();
    auto* tabs = tabRow->AddComponent<UI::TabContainer>();
    // Listed in the order of the tabs from left to right. Each page already carries its own
    // toggle, so the pairing does not rest on this order.
    tabs->tabs = {sound, language, display};
}

} // namespace

// The template's root is made with a RectTransform, since the dialog body and everything under it
// is laid out by rects.
void RegisterSettingContent() { Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kSettingModalKey, &BuildSettingModal); }

} // namespace Content
