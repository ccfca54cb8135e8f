// Item rows, report lists and the mission dot, in the game's own string tables.
#include "content/language/LanguageContent.h"
#include "src/game_data/report_views/BattleReportListView.h"
#include "src/game_data/report_views/InventoryStatView.h"
#include "src/game_data/report_views/ItemSprites.h"
#include "src/game_data/report_views/NotifyFeatureView.h"
#include "tests/support/UiWidgetFixture.h"

#include "engine/assets/Assets.h"
#include "engine/l10n/Localization.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds the views in a test canvas, calls their setup methods and compares the resulting texts,
// sprite pointers and active flags. Rows come from a template whose labels can be left out, and
// the report list clones the same kind of template for its entries. An item id leads through the
// shared sprite config to a key, and the key to a registered sprite, so both have to be filled
// before a row is set up. A second fixture injects a mission holder into the dot view, then edits
// the missions and re-enables the view to make it decide again.
class ReportViewsTest : public UiTesting::UiWidgetTest {
protected:
    void SetUp() override {
        UiWidgetTest::SetUp();
        // The selected locale is global state, so it is reset both before and after a test. The
        // locales have to be configured before the selection, because IndexOfLocale looks "en" up
        // among them, and the texts expected below are the English ones.
        Eng::LocalizationSettings::Reset();
        Content::ConfigureLocales();
        Eng::LocalizationSettings::SelectLocaleAt(Eng::LocalizationSettings::IndexOfLocale("en"));

        auto sprites = std::make_shared<BattleReportSpriteConfig>();
        // Number 10 is listed on both sides, so a row that searched the wrong list would show the
        // other side's sprite. Grenade and Mat49 have to stay out of these lists, because a later
        // test expects no picture for them.
        sprites->dataAlly.push_back({IDInventoryItem::Bullet_105mm, "ally_70"});
        sprites->dataAlly.push_back({IDInventoryItem::SMG_K50, "ally_10"});
        sprites->dataEnemy.push_back({IDEnemyInventoryItem::MAS_36, "enemy_10"});
        sprites->dataEnemy.push_back({IDEnemyInventoryItem::RPD, "enemy_13"});
        spriteConfig = sprites;
        for (const char* key : {"ally_70", "ally_10", "enemy_10", "enemy_13"}) {
            // The pointer is kept as well as registered, so tests can compare sprite identity
            // instead of looking the key up again through the code under test.
            Eng::Sprite* s = Eng::Sprite::MakeRect(key, {1, 1});
            ItemSprites::Register(key, s);
            spriteOf[key] = s;
        }
    }
    void TearDown() override { Eng::LocalizationSettings::Reset(); }

    // A row template: icon, name and amount labels, either label left out on request.
    InventoryStatView* RowTemplate(bool withName = true, bool withAmount = true) {
        // The labels are children of the template root, so a clone brings its own. The list test
        // depends on this: three rows made from one template show three different amounts.
        Eng::GameObject* root = Eng::Assets::CreateTemplateWith<Eng::RectTransform>("row");
        auto* row = root->AddComponent<InventoryStatView>();
        row->imgIcon = Eng::CreateUIObject("icon", &root->transform())->AddComponent<Eng::Image>();
        if (withName) row->txtName = Eng::CreateUIObject("name", &root->transform())->AddComponent<Eng::Text>();
        if (withAmount) row->txtAmount = Eng::CreateUIObject("amount", &root->transform())->AddComponent<Eng::Text>();
        row->battleReportSpriteConfig = spriteConfig;
        return row;
    }
    InventoryStatView* Row(bool withName = true, bool withAmount = true) {
        return Eng::Instantiate(*RowTemplate(withName, withAmount), canvas);
    }
    static std::string TextOf(const Eng::Ref<Eng::Text>& t) { return t ? t->text() : "<none>"; }

    std::shared_ptr<const BattleReportSpriteConfig> spriteConfig;
    std::map<std::string, Eng::Sprite*> spriteOf;
};

TEST_F(ReportViewsTest, APlayerRowShowsTheAllyPictureTheItemNameAndTheAmount) {
    InventoryStatView* row = Row();
    row->Setup(IDInventoryItem::Bullet_105mm, 12);
    EXPECT_EQ(row->imgIcon->sprite(), spriteOf["ally_70"]);
    EXPECT_EQ(row->txtName->text(), "105 mm shell");
    EXPECT_EQ(row->txtAmount->text(), "x12");
    EXPECT_EQ(row->idInventoryItem, 70);

    // UpdateCount rewrites the amount through the same format as Setup: 7 becomes "x7".
    row->UpdateCount(7);
    EXPECT_EQ(row->txtAmount->text(), "x7");
    row->amountFormat = "{0} left";
    // 9,000,000,000 is above the 32-bit maximum of 2,147,483,647, so the amount has to stay 64
    // bits wide all the way to the label. The new format replaces the whole text, including the
    // leading "x".
    row->Setup(IDInventoryItem::Bullet_105mm, 9'000'000'000LL);
    EXPECT_EQ(row->txtAmount->text(), "9000000000 left");
}

// Enemy numbers 10, 12 and 13 are also player items (a submachine gun, a rifle, a machine gun);
// an enemy row must name the enemy's unit and show its picture, never the player's.
TEST_F(ReportViewsTest, AnEnemyRowNamesTheEnemyUnitEvenWhereItsNumberIsAPlayerItem) {
    // Two ids from different enums that share one number, for example 10 for both MAS_36 and
    // SMG_K50.
    struct Case {
        IDEnemyInventoryItem enemy;
        IDInventoryItem sameNumber;
    };
    const Case cases[] = {{IDEnemyInventoryItem::MAS_36, IDInventoryItem::SMG_K50},
                          {IDEnemyInventoryItem::M1_Garand, IDInventoryItem::AR_MAS},
                          {IDEnemyInventoryItem::RPD, IDInventoryItem::DP28}};
    for (const auto& c : cases) {
        InventoryStatView* enemy = Row();
        enemy->Setup(c.enemy, 3);
        InventoryStatView* ally = Row();
        ally->Setup(c.sameNumber, 3);
        EXPECT_NE(enemy->txtName->text(), ally->txtName->text()) << EnumToInt(c.enemy);
        // Two different missing-entry texts would also satisfy the inequality above. Such a text
        // contains the table name, so its absence shows that a real translation was found.
        EXPECT_EQ(enemy->txtName->text().find("inventory_table"), std::string::npos)
            << "a missing entry: " << enemy->txtName->text();
    }
    // Both ally_10 and enemy_10 are registered, so this picture proves that the enemy overload
    // searched the enemy list and did not go by the number alone.
    InventoryStatView* mas = Row();
    mas->Setup(IDEnemyInventoryItem::MAS_36, 2);
    EXPECT_EQ(mas->imgIcon->sprite(), spriteOf["enemy_10"]);
    EXPECT_EQ(mas->txtName->text(), "Bolt-action rifle");
}

TEST_F(ReportViewsTest, MissingLabelsAreSkippedAndAnUnlistedIdShowsNoPicture) {
    // The name label is absent here, yet the amount must still be written: a missing label skips
    // only its own text.
    InventoryStatView* noName = Row(false, true);
    noName->Setup(IDInventoryItem::Grenade, 4);
    EXPECT_EQ(noName->imgIcon->sprite(), nullptr);
    EXPECT_EQ(TextOf(noName->txtAmount), "x4");

    InventoryStatView* noAmount = Row(true, false);
    noAmount->Setup(IDEnemyInventoryItem::Mat49, 4);
    // UpdateCount has nothing to write to in this row and has to return quietly. The name checked
    // afterwards is still the one from Setup.
    noAmount->UpdateCount(5);
    EXPECT_EQ(noAmount->imgIcon->sprite(), nullptr);
    EXPECT_EQ(TextOf(noAmount->txtName), "Submachine gun");
}

TEST_F(ReportViewsTest, AReportListMakesOneRowPerEntryInOrderAndASecondSetupAppends) {
    Eng::GameObject* go = Panel("list", {960, 540}, {400, 600});
    auto* list = go->AddComponent<BattleReportListView>();
    list->rowTemplate = RowTemplate();
    list->content = Panel("content", {960, 540}, {400, 600}, &go->transform())->transformAs<Eng::RectTransform>();

    // Each entry gives the amount first and the id second, so {5, RPD} becomes a row with id 13
    // and the text "x5".
    list->Setup(std::vector<BattleReportDataEnemyModel>{{5, IDEnemyInventoryItem::RPD},
                                                        {1, IDEnemyInventoryItem::MAS_36},
                                                        {9, IDEnemyInventoryItem::Soldier_Infantry}});
    std::vector<std::string> rows;
    // Children are read in sibling order, which is the order on screen, so the comparison below
    // checks the sequence as well as the contents.
    for (auto* child : list->content->children()) {
        auto* row = child->gameObject().GetComponent<InventoryStatView>();
        ASSERT_NE(row, nullptr);
        rows.push_back(std::to_string(row->idInventoryItem) + " " + row->txtAmount->text());
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"13 x5", "10 x1", "1000 x9"}));
    EXPECT_EQ(list->enemyReportData().size(), 3u);

    // The ally overload adds to the rows already there: three enemy rows and one ally row make
    // four, and the new one sits at index 3.
    list->Setup(std::vector<BattleReportDataAllyModel>{{2, IDInventoryItem::Bullet_105mm}});
    ASSERT_EQ(list->content->childCount(), 4);
    auto* last = list->content->GetChild(3)->gameObject().GetComponent<InventoryStatView>();
    EXPECT_EQ(last->imgIcon->sprite(), spriteOf["ally_70"]);
    EXPECT_EQ(last->txtName->text(), "105 mm shell");
}

TEST_F(ReportViewsTest, TheDotFollowsShowNotify) {
    Eng::GameObject* go = Panel("feature", {100, 100}, {80, 80});
    auto* view = go->AddComponent<NotifyFeatureView>();
    view->graphicNotify = Panel("dot", {120, 120}, {10, 10}, &go->transform());
    // Hiding comes first, so the later check for a visible dot cannot pass merely because the
    // panel was created active.
    view->ShowNotify(false);
    EXPECT_FALSE(view->graphicNotify->activeSelf());
    view->ShowNotify(true);
    EXPECT_TRUE(view->graphicNotify->activeSelf());
}

} // namespace

// ---- the mission button's dot --------------------------------------------------------------------

#include "src/game_data/holders/MissionDataHolder.h"
#include "src/game_data/report_views/NotifyMissionView.h"

#include "engine/di/Container.h"

namespace {

class MissionDotTest : public UiTesting::UiWidgetTest {
protected:
    void SetUp() override {
        UiWidgetTest::SetUp();
        Eng::DI::ContainerBuilder builder;
        // Missions are added after the container is built, so the view can see them only if the
        // container hands out this very holder.
        builder.RegisterInstance(holder);
        resolver = builder.Build();
    }
    // A mission that is complete when `done`, unclaimed.
    void AddMission(bool done) {
        MorvaGames::Velk21::SystemMission::MissionDataModel data;
        data.amountPass = 1;
        // The mission needs 1 to pass, so it starts at either 1 of 1 or 0 of 1.
        data.amount = done ? 1 : 0;
        holder.ListMissionBase.push_back(
            std::make_shared<MorvaGames::Velk21::SystemMission::MissionDailyLogin>(data));
    }
    NotifyMissionView* MakeView() {
        Eng::GameObject* go = Panel("missions button", {500, 500}, {120, 120});
        // The object stays inactive while components are added, fields set and the holder
        // injected. Activating it last makes the first enable run with everything in place;
        // enabled earlier, the view would decide about its dot without a holder.
        go->SetActive(false);
        go->AddComponent<Eng::Image>();
        auto* view = go->AddComponent<NotifyMissionView>();
        view->button = go->AddComponent<Eng::Button>();
        view->graphicNotify = Panel("dot", {540, 540}, {20, 20}, &go->transform());
        resolver->Inject(static_cast<Eng::DI::IInjectable&>(*view));
        go->SetActive(true);
        return view;
    }

    // Declared before the resolver, so it is destroyed after the fixture has let go of the
    // container that refers to it.
    MissionDataHolder holder;
    std::shared_ptr<Eng::DI::Container> resolver;
};

TEST_F(MissionDotTest, LitOnEnableWhileAMissionCanBeClaimedHiddenByAPressAndDecidedAgainOnTheNextEnable) {
    AddMission(false);
    NotifyMissionView* view = MakeView();
    EXPECT_FALSE(view->graphicNotify->activeSelf());

    holder.ListMissionBase[0]->Data.amount = 1;  // completed during a battle
    // The dot is decided on enable, so the view is switched off and on to make it look at the
    // changed mission.
    view->gameObject().SetActive(false);
    view->gameObject().SetActive(true);
    EXPECT_TRUE(view->graphicNotify->activeSelf());

    Frame();  // started: the button is bound
    Tap(Eng::Vec2{500, 500});
    EXPECT_FALSE(view->graphicNotify->activeSelf());
    // The press only hid the dot and claimed nothing. The mission still stands at 1 of 1
    // unclaimed, so the next enable lights it again.
    view->gameObject().SetActive(false);
    view->gameObject().SetActive(true);
    EXPECT_TRUE(view->graphicNotify->activeSelf()) << "still unclaimed";

    // Completion alone is not enough: the amount is still 1 of 1, but a claimed mission no longer
    // lights the dot.
    holder.ListMissionBase[0]->Data.isClaimed = true;
    view->gameObject().SetActive(false);
    view->gameObject().SetActive(true);
    EXPECT_FALSE(view->graphicNotify->activeSelf());
}

} // namespace
