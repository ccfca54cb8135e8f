/*
 * Builds two UI templates in code, a mission row and the dialog that lists such rows, and
 * registers their builders under the keys from the header. Each builder creates the visual
 * elements and stores pointers to them in the fields of a view component, which is how the runtime
 * classes reach their labels and buttons. The dialog builder looks the row template up by key, so
 * the row has to be registered before the dialog is built.
 */
#include "content/front_end/mission/MissionContent.h"

#include "content/front_end/FrontLook.h"
#include "content/ui/UiTransitions.h"

#include "src/front_end/mission/MissionModal.h"
#include "src/game_data/startup/CommonScope.h"

#include "engine/assets/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Content {

namespace {
using namespace UiLook;
using Velk21::Feature::Mission::MissionItemView;
using Velk21::Feature::Mission::MissionListView;
using Velk21::Feature::Mission::MissionModal;

constexpr Eng::Vec2 kDialogSize{1360, 880};
constexpr Eng::Vec2 kRowSize{1240, 150};
constexpr float kRowGap = 16;
constexpr Eng::Color kCoinGold = Eng::Color::Hex(0xE8B83A);

Eng::Text* LeftLabel(Eng::Transform& parent, const std::string& name, Eng::Vec2 at, Eng::Vec2 size, float fontSize,
                     Eng::Color colour, bool bold = false) {
    Eng::Text* text = Label(name, parent, size, at, "", fontSize, colour, bold);
    text->SetAlignment(Eng::TextAnchor::MiddleLeft);
    return text;
}

// One mission: title and description on the left; progress and state in the middle; the coin
// reward; on the right the time left above the claim button.
void BuildMissionRow(Eng::GameObject& root) {
    root.transformAs<Eng::RectTransform>()->SetSizeDelta(kRowSize);
    auto* back = root.AddComponent<Eng::Image>();
    back->SetSprite(Panel(kRowSize, 16));
    back->SetColor(kPanelEdge);
    back->SetRaycastTarget(false);
    auto* row = root.AddComponent<MissionItemView>();
    Eng::Transform& t = root.transform();
    // Positions are box centres measured from the middle of the row. Here left is -620 + 32 =
    // -588, and a 580 wide box centred at left + 290 runs from -588 to -8, so the text starts
    // exactly at left.
    const float left = -kRowSize.x / 2 + 32;

    row->txtTitle = LeftLabel(t, "Title", {left + 290, 32}, {580, 48}, 32, kAccent, true);
    row->txtDescription = LeftLabel(t, "Description", {left + 290, -28}, {580, 44}, 26, kText);

    row->txtProgress = Label("Progress", t, {200, 48}, {150, 28}, "", 34, kText, true);
    // Both state labels take the same rectangle and neither is hidden here, so the row view has to
    // show one at a time.
    row->txtCompleted = FrontLook::LocalisedText(t, "Completed", {150, -30}, {220, 40}, "mission_completed_str", 24,
                                                 Eng::Color::Hex(0x9CCB6B));
    row->txtNotCompleted = FrontLook::LocalisedText(t, "NotCompleted", {150, -30}, {220, 40}, "mission_in_progress_str",
                                                    24, kTextDim);

    Eng::GameObject* coin = Element("Coin", t, {44, 44}, {300, 0});
    auto* coinImage = coin->AddComponent<Eng::Image>();
    coinImage->SetSprite(Disc());
    coinImage->SetColor(kCoinGold);
    coinImage->SetRaycastTarget(false);
    row->txtAmountReward = LeftLabel(t, "Reward", {390, 0}, {120, 48}, 32, kAccent, true);

    // 620 - 130 = 490, so the 200 wide claim button spans 390 to 590 and keeps 30 units clear of
    // the row's edge.
    const float right = kRowSize.x / 2 - 130;
    row->txtExpired = Label("TimeLeft", t, {220, 40}, {right, 40}, "", 26, kTextDim);
    row->btnClaim = FrontLook::Button(t, "Claim", {right, -26}, {200, 64}, "claim_str", kAccent, kTextDark);
}

// "prefab_mission_modal": the title, the rows in a column and the close button.
void BuildMissionModal(Eng::GameObject& root) {
    UiLook::DialogBody(root, kDialogSize);
    auto* scope = root.AddComponent<CommonScope>();
    auto* modal = root.AddComponent<MissionModal>();
    scope->_injectableComponents = {Eng::Ref<Eng::Component>(modal)};
    modal->animationTransition.ShowAnimation = UiTransitions::PopIn();
    modal->animationTransition.HideAnimation = UiTransitions::PopOut();
    Eng::Transform& t = root.transform();
    FrontLook::Title(t, {0, kDialogSize.y / 2 - 72}, {900, 72}, "missions_str");
    modal->closeBtn = FrontLook::CloseButton(t, kDialogSize);

    // The list is 880 - 200 = 680 high. Four rows with their gaps need 4 * 150 + 3 * 16 = 648 and
    // fit; a fifth would need 814.
    Eng::GameObject* list = Element("MissionList", t, {kRowSize.x, kDialogSize.y - 200}, {0, -40});
    auto* column = list->AddComponent<Eng::VerticalLayoutGroup>();
    column->spacing = kRowGap;
    column->childAlignment = Eng::TextAnchor::UpperCenter;
    auto* listView = list->AddComponent<MissionListView>();
    // The lookup result is used without a null check, so kMissionRowKey must already be registered
    // when this builder runs.
    listView->rowTemplate = Eng::Assets::GetTemplate(kMissionRowKey)->GetComponent<MissionItemView>();
    modal->missionListView = listView;
}
} // namespace

void RegisterMissionContent() {
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kMissionRowKey, &BuildMissionRow);
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kMissionModalKey, &BuildMissionModal);
}

} // namespace Content
