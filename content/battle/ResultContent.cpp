#include "content/battle/ResultContent.h"

#include "content/Content.h"
#include "content/battle/ResultShowcase.h"
#include "content/front_end/inventory/InventoryContent.h"
#include "content/ui/DialogContent.h"
#include "content/ui/UiLook.h"
#include "content/ui/UiTransitions.h"
#include "content/ui/WidgetContent.h"
#include "content/ui/WidgetLook.h"
#include "src/battle/control/GameBattleReportController.h"
#include "src/battle/hud/ResultBattleModal.h"
#include "src/battle/hud/SarvoBattleUIController.h"
#include "src/core/language/LocaleTables.h"
#include "src/core/language/LocalizeStrEvent.h"
#include "src/game_data/economy/MetricCalculator.h"
#include "src/game_data/economy/reward/SystemReward.h"
#include "src/game_data/report_views/InventoryStatView.h"
#include "src/game_data/startup/CommonScope.h"
#include "src/ui/dialogs/ModalContainer.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

#include <vector>

namespace Content {

namespace GBC = Velk21::GameBattleController;
namespace Result = MorvaGames::Velk21::IngameUICommon;
using namespace UiLook;

namespace {

constexpr Eng::Vec2 kModalSize{1280, 880};
// Each report list is a grid of two columns of compact rows: six rows hold the twelve items
// the biggest battle requires.
constexpr Eng::Vec2 kListSize{568, 432};
constexpr Eng::Vec2 kRowSize{280, 64};
constexpr float kRowGap = 8;
constexpr float kListX = 300;
constexpr const char* kReportRowKey = "result_report_row";
constexpr Eng::Color kCoinGold = Eng::Color::Hex(0xE8B83A);
constexpr Eng::Color kStarYellow = Eng::Color::Hex(0xF4D35E);
// Above the battle HUD and its dialogs, below the loading overlay.

// The three pictures of a lost battle, in the danger colour: an hourglass (time out), a gun
// (artillery lost) and a soldier (assault failed).
Eng::Sprite* LoseCauseSprite(GBC::GameCauseLose cause) {
    switch (cause) {
    case GBC::GameCauseLose::TimeOut: {
        static Eng::Sprite* s = Eng::Sprite::MakePolygon(
            "lose_cause_time_out", {{-0.22f, 0.25f}, {0.22f, 0.25f}, {0.03f, 0.0f}, {0.22f, -0.25f}, {-0.22f, -0.25f}, {-0.03f, 0.0f}},
            kDanger);
        return s;
    }
    case GBC::GameCauseLose::Artillery: {
        static Eng::Sprite* s = Eng::Sprite::MakePolygon("lose_cause_artillery",
                                                         {{-0.25f, -0.2f}, {0.15f, -0.2f}, {0.1f, -0.05f}, {0.25f, 0.15f},
                                                          {0.2f, 0.2f}, {0.0f, 0.0f}, {-0.2f, -0.05f}},
                                                         kDanger);
        return s;
    }
    case GBC::GameCauseLose::Offensive: {
        static Eng::Sprite* s = Eng::Sprite::MakePolygon("lose_cause_offensive",
                                                         {{-0.12f, -0.25f}, {0.12f, -0.25f}, {0.1f, 0.08f}, {0.06f, 0.12f},
                                                          {0.06f, 0.25f}, {-0.06f, 0.25f}, {-0.06f, 0.12f}, {-0.1f, 0.08f}},
                                                         kDanger);
        return s;
    }
    }
    return nullptr;
}

Eng::CanvasGroup* Group(const std::string& name, Eng::Transform& parent, Eng::Vec2 size, Eng::Vec2 at) {
    Eng::GameObject* go = Element(name, parent, size, at);
    return go->AddComponent<Eng::CanvasGroup>();
}

Eng::Text* TitleOf(Eng::Transform& parent, const std::string& key, Eng::Color colour, Eng::Vec2 at) {
    Eng::GameObject* go = Element("Title", parent, {800, 72}, at);
    Eng::Text* text = WidgetLook::LocalisedLabel(*go, key, 56, colour);
    text->SetBold(true);
    return text;
}

Eng::Image* Icon(const std::string& name, Eng::Transform& parent, Eng::Sprite* sprite, Eng::Color colour, Eng::Vec2 size,
                 Eng::Vec2 at) {
    auto* image = Element(name, parent, size, at)->AddComponent<Eng::Image>();
    image->SetSprite(sprite);
    image->SetColor(colour);
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

// One compact report row: the item's picture, its name (two lines at most) and the amount.
void BuildReportRow(Eng::GameObject& root) {
    root.transformAs<Eng::RectTransform>()->SetSizeDelta(kRowSize);
    auto* back = root.AddComponent<Eng::Image>();
    back->SetSprite(Panel(kRowSize, 10));
    back->SetColor(kPanelEdge);
    back->SetRaycastTarget(false);
    auto* row = root.AddComponent<InventoryStatView>();
    row->battleReportSpriteConfig = Catalogues().battleReportSpriteConfig;
    row->imgIcon = Element("Icon", root.transform(), {44, 44}, {-kRowSize.x / 2 + 32, 0})->AddComponent<Eng::Image>();
    row->imgIcon->SetPreserveAspect(true);
    row->imgIcon->SetRaycastTarget(false);
    row->txtName = Label("Name", root.transform(), {148, 60}, {-6, 0}, "", 21, kText);
    row->txtName->SetAlignment(Eng::TextAnchor::MiddleLeft);
    row->txtName->SetWrap(true);
    row->txtAmount = Label("Amount", root.transform(), {64, 60}, {kRowSize.x / 2 - 42, 0}, "", 26, kAccent, true);
    row->txtAmount->SetAlignment(Eng::TextAnchor::MiddleRight);
}

// A report list of compact rows in two columns, filled top down.
BattleReportListView* ReportList(Eng::Transform& parent, const std::string& name, Eng::Vec2 at) {
    Eng::GameObject* go = Element(name, parent, kListSize, at);
    auto* list = go->AddComponent<BattleReportListView>();
    Eng::GameObject* content = Element("Content", go->transform(), kListSize);
    auto* grid = content->AddComponent<Eng::GridLayoutGroup>();
    grid->cellSize = kRowSize;
    grid->spacing = {kRowGap, kRowGap};
    grid->constraint = Eng::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->childAlignment = Eng::TextAnchor::UpperLeft;
    list->content = &content->transform();
    list->rowTemplate = Eng::Assets::GetTemplate(kReportRowKey)->GetComponent<InventoryStatView>();
    return list;
}

// "prefab_ingame_result_battle_modal": the outcome on top (win or loss), the rewards under a
// won battle's title, the player's used items and the enemy's losses side by side, and the
// doubling and home buttons at the bottom.
void BuildResultModal(Eng::GameObject& root) {
    UseItemPicturesForReports(); // the same item pictures as the ready screen
    root.transformAs<Eng::RectTransform>()->SetSizeDelta(kModalSize);
    root.AddComponent<Eng::CanvasGroup>();
    auto* frame = root.AddComponent<Eng::Image>();
    frame->SetSprite(Panel(kModalSize, 28));
    frame->SetColor(kPanelEdge);
    Eng::GameObject* face = Element("Face", root.transform(), kModalSize - Eng::Vec2{16, 16});
    auto* faceImage = face->AddComponent<Eng::Image>();
    faceImage->SetSprite(Panel(kModalSize - Eng::Vec2{16, 16}, 24));
    faceImage->SetColor(kPanel);

    auto* scope = root.AddComponent<CommonScope>();
    auto* modal = root.AddComponent<Result::ResultBattleModal>();
    scope->_injectableComponents = {modal};
    modal->metricCalculator = BattleMetricCalculator();
    Eng::Transform& t = root.transform();

    // Win: the title and, under it, the rewards with the bonus mark.
    modal->winCanvasGroup = Group("WinPanel", t, {1000, 200}, {0, 330});
    Eng::Transform& win = modal->winCanvasGroup->transform();
    TitleOf(win, "victory_str", kAccent, {0, 40});
    modal->rewardCanvasGroup = Group("RewardPanel", t, {760, 96}, {0, 252});
    Eng::Transform& reward = modal->rewardCanvasGroup->transform();
    Eng::GameObject* strip = Element("Strip", reward, {760, 96});
    auto* stripImage = strip->AddComponent<Eng::Image>();
    stripImage->SetSprite(Panel({760, 96}, 20));
    stripImage->SetColor(kPanelDark);
    stripImage->SetRaycastTarget(false);
    Icon("CoinIcon", reward, Disc(), kCoinGold, {64, 64}, {-300, 0});
    modal->txtCoinReward = Label("CoinReward", reward, {200, 72}, {-170, 0}, "x0", 44, kText, true);
    Icon("StarIcon", reward, Star(), kStarYellow, {68, 68}, {20, 0});
    modal->txtStarReward = Label("StarReward", reward, {200, 72}, {150, 0}, "x0", 44, kText, true);
    Eng::GameObject* bonus = Element("BonusMark", reward, {104, 64}, {318, 0});
    auto* bonusImage = bonus->AddComponent<Eng::Image>();
    bonusImage->SetSprite(Panel({104, 64}, 32));
    bonusImage->SetColor(kDanger);
    bonusImage->SetRaycastTarget(false);
    Label("BonusLabel", bonus->transform(), {104, 64}, {0, 0}, "x2", kTitleSize, kText, true);
    modal->bonusIcon = bonus;

    // Loss: the title, the cause's picture and its text.
    modal->loseCanvasGroup = Group("LosePanel", t, {1000, 200}, {0, 330});
    Eng::Transform& lose = modal->loseCanvasGroup->transform();
    TitleOf(lose, "defeat_str", kDanger, {0, 40});
    modal->iconLoseCause = Icon("LoseCauseIcon", lose, LoseCauseSprite(GBC::GameCauseLose::TimeOut), Eng::Color::white(),
                                {72, 72}, {-300, -94});
    for (GBC::GameCauseLose cause : {GBC::GameCauseLose::TimeOut, GBC::GameCauseLose::Artillery, GBC::GameCauseLose::Offensive})
        modal->loseCauseImages.push_back({cause, LoseCauseSprite(cause)});
    modal->txtLose = Label("LoseCause", t, {560, 80}, {40, 236}, "", kBodySize, kText);
    modal->txtLose->SetAlignment(Eng::TextAnchor::MiddleLeft);
    modal->txtLose->SetWrap(true);

    // The battle report: the player's used items on the left, the enemy's losses on the right.
    Eng::GameObject* allyHeader = Element("AllyHeader", t, {kListSize.x, 48}, {-kListX, 160});
    WidgetLook::LocalisedLabel(*allyHeader, "items_used_str", kBodySize, kTextDim);
    Eng::GameObject* enemyHeader = Element("EnemyHeader", t, {kListSize.x, 48}, {kListX, 160});
    WidgetLook::LocalisedLabel(*enemyHeader, "enemy_losses_str", kBodySize, kTextDim);
    modal->battleReportAllyListView = ReportList(t, "AllyReport", {-kListX, -80});
    modal->battleReportEnemyListView = ReportList(t, "EnemyReport", {kListX, -80});

    // The buttons.
    // The buttons, in a row that closes up (home centred) once the doubling button hides.
    Eng::GameObject* buttons = Element("Buttons", t, {kModalSize.x - 120, 96}, {0, -356});
    auto* row = buttons->AddComponent<Eng::HorizontalLayoutGroup>();
    row->spacing = 48;
    row->childAlignment = Eng::TextAnchor::MiddleCenter;
    row->childControlWidth = false;
    row->childControlHeight = false;
    Eng::Transform& bt = buttons->transform();
    Eng::Text* label = nullptr;
    modal->btnClaimX2Reward = TextButton("ClaimX2Reward", bt, {560, 96}, {0, 0}, "", kAccent, kTextDark, &label);
    auto* localise = label->gameObject().AddComponent<MorvaGames::LanguageSystem::LocalizeStrEvent>();
    localise->localizedString = Eng::LocalizedString(MorvaGames::LocaleTables::Common, "watch_ad_double_str");
    localise->textLocalized = label;
    label->SetFontSize(24);
    label->SetWrap(true); // two lines where the language needs them
    label->gameObject().transformAs<Eng::RectTransform>()->SetSizeDelta({520, 88});
    modal->btnHome = TextButton("Home", bt, {320, 96}, {0, 0}, "", kButton, kText, &label);
    localise = label->gameObject().AddComponent<MorvaGames::LanguageSystem::LocalizeStrEvent>();
    localise->localizedString = Eng::LocalizedString(MorvaGames::LocaleTables::Common, "home_str");
    localise->textLocalized = label;

    modal->animationTransition.ShowAnimation = UiTransitions::PopIn();
    modal->animationTransition.HideAnimation = UiTransitions::PopOut();
}

} // namespace

const std::shared_ptr<const MetricCalculator>& BattleMetricCalculator() {
    static const std::shared_ptr<const MetricCalculator> calculator = [] {
        auto made = std::make_shared<MetricCalculator>();
        made->metricData = Catalogues().metricData;
        made->enemyWeaponCostDataConfig = Catalogues().enemyInventoryDataConfig;
        return std::shared_ptr<const MetricCalculator>(made);
    }();
    return calculator;
}

void RegisterResultContent() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kReportRowKey, &BuildReportRow);
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kResultModalKey, &BuildResultModal);
    RegisterResultShowcase();
}

void AddBattleResult(GBC::GameBattleLogicController* logic, Eng::DI::LifetimeScope* scope) {
    Eng::GameObject* holder = Eng::GameObject::Create("BattleResult");
    auto* report = holder->AddComponent<GBC::GameBattleReportController>();
    auto* ui = holder->AddComponent<MorvaGames::Velk21::SarvoBattle::SarvoBattleUIController>();
    ui->gameBattleLogicController = logic;
    ui->gameBattleReportController = report;
    // The one reward listener of the scene: it grants the won battle's coins and stars, through
    // the holders the battle's scope hands it (without a scope there is nothing to grant into).
    if (scope) {
        auto* reward = holder->AddComponent<SystemReward>();
        scope->autoInjectComponents.emplace_back(static_cast<Eng::Component*>(reward));
    }
    // The modal opens in the battle HUD's modal container: one per scene, since the container
    // that wakes last would take every modal.
}

} // namespace Content
