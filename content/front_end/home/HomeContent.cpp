/*
 * Builds the home menu in code: the home screen, the new-version alert and the scene whose canvas
 * holds the background and the containers for views and widgets. The builders create objects and
 * hand them to controllers through public fields; what a press does is decided in those
 * controllers. Local helpers make the translated buttons and toggles that the builders place by
 * hand. Registration ties each builder to the key or scene name it is loaded by, so it has to run
 * before either is asked for.
 */
#include "content/front_end/home/HomeContent.h"

#include "content/front_end/FrontLook.h"
#include "content/front_end/home/FirstStartIntro.h"
#include "content/front_end/home/IntroContent.h"
#include "content/front_end/home/ScreenPreview.h"
#include "content/ui/DialogContent.h"
#include "content/ui/UiLook.h"
#include "content/ui/UiTransitions.h"
#include "content/ui/WidgetContent.h"
#include "content/ui/WidgetLook.h"
#include "content/ui/CurrencyContent.h"

#include "src/front_end/common/BGController.h"
#include "src/front_end/home_menu/HomeMenuController.h"
#include "src/front_end/home_menu/HomeSceneController.h"
#include "src/front_end/home_menu/HomeScreen.h"
#include "src/front_end/loading/UpdateVersionModal.h"
#include "src/game_data/economy/reward/SystemReward.h"
#include "src/game_data/report_views/ButtonFeature.h"
#include "src/game_data/startup/CommonScope.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace Content {

namespace {
using FrontLook::Stretch;
using namespace UiLook;
using Eng::AnimationSequencePlayer;

constexpr Eng::Vec2 kMenuButton{520, 96};
// Shared by the menu's place and both ends of its entrance, so that the entrance moves it only
// vertically.
constexpr float kMenuX = 520;
constexpr Eng::Vec2 kAlertSize{760, 424};

// A rounded button whose label shows a "common_table" entry; `label` receives the label.
Eng::Button* MenuButton(Eng::Transform& parent, const std::string& name, Eng::Vec2 at, Eng::Vec2 size,
                        const std::string& key, Eng::Color fill, Eng::Color textColour, Eng::Text** label = nullptr) {
    Eng::GameObject* go = WidgetLook::Child(parent, name, at, size);
    WidgetLook::PanelImage(*go, fill, 12);
    auto* button = go->AddComponent<Eng::Button>();
    // The label has the button's full size, so its text is laid out over the whole face.
    Eng::GameObject* text = WidgetLook::Child(go->transform(), "Label", {0, 0}, size);
    Eng::Text* t = WidgetLook::LocalisedLabel(*text, key, kButtonSize, textColour);
    t->SetBold(true);
    if (label) *label = t;
    return button;
}

// A toggle `width` wide drawn as a rounded box with a brass check and a label to its right; a
// long label takes two lines.
Eng::Toggle* LabelledToggle(Eng::Transform& parent, const std::string& name, Eng::Vec2 at, const std::string& key,
                            bool isOn, Eng::ToggleGroup* group, float width = 240, float fontSize = kBodySize) {
    Eng::GameObject* go = WidgetLook::Child(parent, name, at, {width, 64});
    // Positions count from the toggle's centre. At a width of 240 the box covers -120 to -72 and
    // the label -64 to 120, a gap of 8; a narrower toggle takes the room from the label alone.
    Eng::GameObject* box = WidgetLook::Child(go->transform(), "Box", {-width / 2 + 24, 0}, {48, 48});
    WidgetLook::PanelImage(*box, kPanelEdge, 10);
    Eng::GameObject* check = WidgetLook::Child(box->transform(), "Check", {0, 0}, {28, 28});
    Eng::Image* mark = WidgetLook::PanelImage(*check, kAccent, 6);
    Eng::GameObject* text = WidgetLook::Child(go->transform(), "Label", {28, 0}, {width - 56, 64});
    WidgetLook::LocalisedLabel(*text, key, fontSize, kText)->SetAlignment(Eng::TextAnchor::MiddleLeft);
    auto* toggle = go->AddComponent<Eng::Toggle>();
    // The toggle shows and hides this mark with its state, while the box behind it stays visible.
    toggle->SetGraphic(mark);
    if (group) toggle->SetGroup(group);
    // Sets the starting state without raising the change event, since nobody has pressed anything
    // yet.
    toggle->SetIsOnWithoutNotify(isOn);
    return toggle;
}

// A menu button that also carries a ButtonFeature. `target` is the key of the view to open and
// `type` says whether that view is a screen or a modal, so the two have to match.
ButtonFeature* FeatureButton(Eng::Transform& parent, const std::string& name, Eng::Vec2 at, const std::string& key,
                             ButtonFeatureType type, const std::string& target) {
    auto* feature = MenuButton(parent, name, at, {320, 80}, key, kButton, kText)->gameObject().AddComponent<ButtonFeature>();
    feature->buttonFeatureType = type;
    feature->keyFeatureUI = target;
    // MenuButton has just put the Button on this same object, so the lookup finds it.
    feature->btnFeature = feature->gameObject().GetComponent<Eng::Button>();
    return feature;
}

// "main_home_screen": the title on the left; on the right the menu column (play, campaign toggle
// with the difficulty row, settings and side mode); feature buttons along the bottom.
void BuildHomeScreen(Eng::GameObject& root) {
    Stretch(root);
    auto* group = root.AddComponent<Eng::CanvasGroup>();
    auto* screen = root.AddComponent<Velk21::HomeMenu::HomeScreen>();
    // It fades out in place for a screen pushed over it: coming back on top only restores its
    // alpha and scale, so a slide out would leave it off the screen when the screen above is popped.
    screen->animationTransition.PushExitAnimation = UiTransitions::PopOut();
    screen->animationTransition.PopExitAnimation = UiTransitions::SlideOutToRight();

    // Positions on this screen count from its centre: the title, rule and feature row share x =
    // -420 so that they line up on the left half.
    Eng::GameObject* title = WidgetLook::Child(root.transform(), "Title", {-420, 300}, {1040, 120});
    Eng::Text* titleText = WidgetLook::Label(*title, 64, kAccent);
    titleText->SetText("ARTILLERY CAMPAIGN");
    titleText->SetBold(true);
    Eng::GameObject* rule = WidgetLook::Child(root.transform(), "Rule", {-420, 236}, {560, 4});
    rule->AddComponent<Eng::Image>()->SetColor(kAccent);

    Eng::GameObject* menu = WidgetLook::Child(root.transform(), "Menu", {kMenuX, -20}, {600, 660});
    WidgetLook::PanelImage(*menu, kPanel.WithAlpha(0.92f), 24);
    auto* controller = menu->AddComponent<Velk21::HomeMenu::HomeMenuController>();
    // Places in the column count from its centre. The column is 660 high, so its top is at 330;
    // Play, 120 high around 248, ends at 308 and leaves 22 above it.
    controller->btnOpenMapBattle = MenuButton(menu->transform(), "Play", {0, 248}, {520, 120}, "play_str", kAccent, kTextDark);
    // Starts switched on and belongs to no group, so it can be switched off by itself, unlike the
    // difficulty toggles below.
    controller->toggleCampaign = LabelledToggle(menu->transform(), "Campaign", {-120, 132}, "campaign_str", true, nullptr);

    Eng::GameObject* hard = WidgetLook::Child(menu->transform(), "HardCampaignBattle", {0, 56}, {560, 64});
    auto* diffGroup = hard->AddComponent<Eng::ToggleGroup>();
    // Three equal places inside the menu, whatever the language's word lengths.
    constexpr float kDiffWidth = 180;
    constexpr float kDiffFont = 24;
    // Centres 190 apart and a width of 180 leave gaps of 10 and fill the 560 of the row exactly,
    // from -280 to 280. The shared group lets one difficulty be on at a time, so just the first
    // starts on.
    LabelledToggle(hard->transform(), "Normal", {-190, 0}, "diff_1_str", true, diffGroup, kDiffWidth, kDiffFont);
    LabelledToggle(hard->transform(), "Hard", {0, 0}, "diff_2_str", false, diffGroup, kDiffWidth, kDiffFont);
    LabelledToggle(hard->transform(), "VeryHard", {190, 0}, "diff_3_str", false, diffGroup, kDiffWidth, kDiffFont);
    // The controller gets the row as a whole rather than its three toggles.
    controller->goHardCampaignBattle = hard;

    controller->btnOpenSetting = MenuButton(menu->transform(), "Settings", {0, -72}, kMenuButton, "settings_str", kButton, kText);
    controller->btnSideMode = MenuButton(menu->transform(), "SideMode", {0, -184}, kMenuButton, "side_mode_str", kMuted, kText);

    Eng::GameObject* features = WidgetLook::Child(root.transform(), "Features", {-420, -300}, {1080, 96});
    // Each button is 320 wide and the centres are 350 apart, which leaves gaps of 30; the three
    // take up 1020 of the row's 1080.
    FeatureButton(features->transform(), "Inventory", {-350, 0}, "inventory_str", ButtonFeatureType::Screen,
                  "prefab_inventory_screen");
    FeatureButton(features->transform(), "Missions", {0, 0}, "missions_str", ButtonFeatureType::Modal,
                  "prefab_mission_modal");
    FeatureButton(features->transform(), "Quiz", {350, 0}, "quiz_str", ButtonFeatureType::Screen, "prefab_quiz_screen");

    // The entrance: the title and the menu fade in from a little lower down.
    auto* entrance = root.AddComponent<AnimationSequencePlayer>();
    AnimationSequencePlayer::Step fade;
    // The group sits on the root, so the fade covers the title, the menu and the feature buttons
    // together.
    fade.target = Eng::Ref<Eng::Object>(group);
    fade.property = AnimationSequencePlayer::Property::CanvasGroupAlpha;
    fade.useFrom = true;
    fade.from = {0, 0, 0};
    // Alpha is a single number, carried in the first component; the other two stay at zero.
    fade.to = {1, 0, 0};
    fade.duration = 0.35f;
    entrance->steps.push_back(fade);
    AnimationSequencePlayer::Step rise;
    // Joined to the fade, so the two run side by side for 0.35 seconds instead of one after the
    // other.
    rise.join = true;
    rise.target = Eng::Ref<Eng::Object>(menu->transformAs<Eng::RectTransform>());
    rise.property = AnimationSequencePlayer::Property::AnchorPos;
    rise.useFrom = true;
    rise.from = {kMenuX, -80, 0};
    // Must equal the position the menu was created with above. If the menu is moved there and not
    // here, the entrance carries it back to the old place. The step starts 60 lower, at -80.
    rise.to = {kMenuX, -20, 0};
    rise.duration = 0.35f;
    entrance->steps.push_back(rise);
    screen->animationSequencer = entrance;

    auto* scope = root.AddComponent<CommonScope>();
    scope->_injectableComponents = {Eng::Ref<Eng::Component>(screen)};
    AddCurrencyCounters(root.transform(), kCountersTopRight);
}

// "prefab_update_version": the alert with the published version, an update button and the
// positive button that closes it.
void BuildUpdateVersionAlert(Eng::GameObject& root) {
    // The body is 424 high, so its edges lie at 212 and -212: the title ends 20 under the top, and
    // the buttons stop 40 above the bottom.
    DialogBody(root, kAlertSize);

    auto* alert = root.AddComponent<Velk21::Loading::UpdateVersionModal>();
    Eng::GameObject* titleObject = WidgetLook::Child(root.transform(), "Title", {0, 136}, {680, 112});
    Eng::Text* title = WidgetLook::LocalisedLabel(*titleObject, "new_version_str", kTitleSize, kAccent);
    title->SetBold(true);
    alert->titleTxt = title;
    // Left empty, as no version is known while the template is being built; the alert holds the
    // label.
    alert->txtVersion = Label("Version", root.transform(), {680, 72}, {0, 24}, "", 48, kText, true);
    // With centres at 140 and -140 and a width of 240, the two buttons stand 40 apart around the
    // middle.
    alert->btnUpdate = MenuButton(root.transform(), "Update", {140, -136}, {240, 72}, "update_str", kAccent, kTextDark);
    // The alert keeps the label of its positive button as well as the button, so the label is
    // fetched through the out parameter.
    Eng::Text* later = nullptr;
    alert->positiveBtn = MenuButton(root.transform(), "Positive", {-140, -136}, {240, 72}, "later_str", kMuted, kText, &later);
    alert->positiveTxt = later;
    alert->animationTransition.ShowAnimation = UiTransitions::PopIn();
    alert->animationTransition.HideAnimation = UiTransitions::PopOut();
}

// "HomeMenu": one canvas with the shared background, the view containers and the widgets.
void BuildHomeMenuScene(Eng::Scene&) {
    Eng::GameObject* root = Eng::CreateUIObject("HomeMenu");
    root->AddComponent<Eng::Canvas>();
    auto* scaler = root->AddComponent<Eng::CanvasScaler>();
    scaler->SetUiScaleMode(Eng::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1920, 1080});
    // A match of 1 takes the scale from the height alone: a screen 1440 high scales by 1440 /
    // 1080, about 1.33. The layout is therefore 1080 units high at any aspect ratio, and a wider
    // screen only gains room at the sides.
    scaler->SetMatchWidthOrHeight(1.0f);

    // The plain colour is kept apart from "Background", because only the latter is handed to
    // BGController and the intro. When it is hidden, the colour still fills the canvas.
    Eng::GameObject* field = Eng::CreateUIObject("Field", &root->transform());
    Stretch(*field);
    field->AddComponent<Eng::Image>()->SetColor(kBackground);
    Eng::GameObject* bg = Eng::CreateUIObject("Background", &root->transform());
    Stretch(*bg);
    Eng::GameObject* star = WidgetLook::Child(bg->transform(), "Watermark", {-440, -40}, {900, 900});
    auto* starImage = star->AddComponent<Eng::Image>();
    starImage->SetSprite(Star());
    starImage->SetColor(kAccent.WithAlpha(0.05f));
    // Pure decoration, so it must not take clicks.
    starImage->SetRaycastTarget(false);
    root->AddComponent<BGController>()->bg = bg;

    // Siblings are drawn in order of creation, so the containers come after the background to lie
    // over it.
    AddViewContainers(root->transform());
    AddWidgetContainers(root->transform());
    root->AddComponent<Velk21::HomeMenu::HomeSceneController>();
    // The scene's one reward listener: mission claims and purchases pay through it.
    auto* rewards = root->AddComponent<SystemReward>();
    root->AddComponent<CommonScope>()->_injectableComponents = {Eng::Ref<Eng::Component>(rewards)};
    auto* intro = root->AddComponent<FirstStartIntro>();
    // Both fields are needed: the intro's text ends up in the background, and FirstStartIntro
    // gives up without playing when it has no layer. The layer is the canvas root, so the intro is
    // added as its last child, over the screens.
    intro->menuBackground = bg;
    intro->layer = &root->transform();
    // The preview component exists only when a key was given, so an ordinary start carries none.
    if (!ScreenPreview::Key().empty()) {
        auto* preview = root->AddComponent<ScreenPreview>();
        preview->key = ScreenPreview::Key();
        preview->battle = ScreenPreview::Battle();
    }
}

} // namespace

void RegisterHomeContent() {
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kHomeScreenKey, &BuildHomeScreen);
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kUpdateVersionKey, &BuildUpdateVersionAlert);
    Eng::SceneManager::RegisterScene("HomeMenu", &BuildHomeMenuScene);
    // The scene above adds FirstStartIntro, which looks its template up by key and ends quietly
    // when there is none, so the intro's content is registered along with the scene.
    RegisterIntroContent();
}

} // namespace Content
