// The campaign map: status icons per cell, map markers, the detail sheet and the play checks.
#include "tests/support/PersistenceFixture.h"

#include "src/front_end/map_battle/ItemBattleView.h"
#include "src/front_end/map_battle/ItemStatusBattleView.h"
#include "src/front_end/map_battle/MapBattleAimController.h"
#include "src/game_data/holders/MapBattleDataHolder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace PersistenceTesting;
using namespace Velk21::MapBattle;
using Status = MapBattlePlayStatus;

namespace {

// Gives the tests a loaded holder with three battles, one per starting status, and a canvas to
// hang objects on. The view tests below read progress from this holder, so its entries and their
// order matter to them.
class CampaignMapTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        auto config = std::make_shared<MapBattleDataConfig>();
        // The order is relied on later: Tessan is entry 1 of the runtime data. Fennet is left out
        // so that a battle without progress can be tried.
        config->defaultData = {{IDMapBattle::Sarvo, Status::Unlocked},
                               {IDMapBattle::Tessan, Status::Locked},
                               {IDMapBattle::Orlin, Status::CommingSoon}};
        holder.fileName = "map_battle_data";
        holder.mapBattleDataConfig = config;
        // The load comes last because it needs the file name and the default data in place.
        Await(holder.LoadDataAsync());
        canvas = Eng::CreateUIObject("Canvas");
        canvas->AddComponent<Eng::Canvas>();
    }
    Eng::GameObject* Ui(const std::string& name, Eng::GameObject* parent = nullptr) {
        // The & applies to the result of transform(), not to the chosen object. Without a parent
        // the new object goes under the canvas, so SetUp must have created that first.
        return Eng::CreateUIObject(name, &(parent ? parent : canvas)->transform());
    }

    MapBattleDataHolder holder;
    Eng::GameObject* canvas = nullptr;
};

// The icons shown for each status at the current difficulty and catalogue status.
TEST_F(CampaignMapTest, StatusIconsFollowTheStatusUnlessTheBattleIsComingSoon) {
    Eng::GameObject* cell = Ui("Cell");
    auto* view = cell->AddComponent<ItemStatusBattleView>();
    view->grayscaleEffect = cell->AddComponent<Eng::Image>();
    const Status all[] = {Status::CommingSoon, Status::Locked, Status::Unlocked, Status::Won};
    // Each status gets an icon named after it. The last field says whether the cell turns grey:
    // true for Locked and CommingSoon, false for Unlocked and Won.
    for (Status s : all)
        view->dataSprites.push_back({s, Ui(std::string(EnumName(s)), cell), s != Status::Won && s != Status::Unlocked});
    struct Case {
        Status status, config;
        const char* shown;
        bool grey;
    };
    // The icon and the grey effect can come from different statuses. For Won progress on a battle
    // listed as CommingSoon, the CommingSoon icon shows, yet the cell stays coloured because grey
    // follows the entry for Won.
    const Case cases[] = {
        {Status::Won, Status::Unlocked, "Won", false},
        {Status::Locked, Status::Unlocked, "Locked", true},
        {Status::Unlocked, Status::Unlocked, "Unlocked", false},
        {Status::Won, Status::CommingSoon, "CommingSoon", false}, // coming soon wins over any progress
        {Status::CommingSoon, Status::CommingSoon, "CommingSoon", true},
    };
    for (const Case& c : cases) {
        // One view serves all the cases, so each call must also hide the icon that the previous
        // one showed.
        view->SetUp(IDMapBattle::Sarvo, c.status, c.config);
        std::string shown;
        // The names of all active icons are joined, so a leftover icon would give something like
        // "Locked,Won" and fail, and no icon at all would give an empty string.
        for (const auto& e : view->dataSprites)
            if (e.objIcon->activeSelf()) shown += (shown.empty() ? "" : ",") + std::string(EnumName(e.status));
        EXPECT_EQ(shown, c.shown) << EnumName(c.status) << "/" << EnumName(c.config);
        EXPECT_EQ(view->grayscaleEffect->grayscale(), c.grey) << EnumName(c.status) << "/" << EnumName(c.config);
    }
}

// A map with an anchor per battle, a marker, the sheet texts and the lock icon.
class AimTest : public CampaignMapTest {
protected:
    void SetUp() override {
        CampaignMapTest::SetUp();
        Eng::GameObject* map = Ui("Map");
        // The map stays inactive while it is put together, so the controller starts with its
        // fields set. They must be assigned before the SetActive(true) below.
        map->SetActive(false);
        aim = map->AddComponent<MapBattleAimController>();
        aim->_mapBattleData = &holder;
        Eng::GameObject* marker = Ui("Marker", map);
        // The tests read this group through cGAimMapBattle, which is not assigned here: the
        // controller has to pick it up from the marker itself.
        marker->AddComponent<Eng::CanvasGroup>();
        aim->aimMapBattle = &marker->transform();
        Eng::GameObject* overlayObj = Ui("Overlay", map);
        aim->overlayAim = overlayObj->AddComponent<Eng::CanvasGroup>();
        aim->gridCanvasGroup = Ui("Grid")->AddComponent<Eng::CanvasGroup>();
        aim->imgLockIcon = Ui("Lock", map)->AddComponent<Eng::Image>();
        aim->txtNameBattle = Ui("Name", map)->AddComponent<Eng::Text>();
        int x = 0;
        for (IDMapBattle id : {IDMapBattle::Sarvo, IDMapBattle::Tessan, IDMapBattle::Orlin}) {
            Eng::GameObject* anchor = Ui("Anchor", map);
            // x grows before it is used, so the anchors stand at 100, 200 and 300, with Tessan at
            // 200.
            anchor->transform().SetPosition({static_cast<float>(x += 100), 50, 0});
            aim->aimBattleConfigs.push_back({id, &anchor->transform(), anchor->AddComponent<Eng::Image>()});
        }
        map->SetActive(true);
        Frame();
    }
    MapBattleAimController* aim = nullptr;
};

TEST_F(AimTest, TheSheetShowsTheLockForLockedAndComingSoonBattlesAtTheCurrentDifficulty) {
    struct Case {
        IDMapBattle battle;
        BattleDiffType diff;
        bool locked;
    };
    // Entry 1 is Tessan. It becomes unlocked on Hard and stays locked on Normal, so the same
    // battle must give both answers in the table.
    holder.Data()->DataRuntime[1].SetBattleStatus(BattleDiffType::Hard, Status::Unlocked);
    const Case cases[] = {
        {IDMapBattle::Sarvo, BattleDiffType::Normal, false},  {IDMapBattle::Tessan, BattleDiffType::Normal, true},
        {IDMapBattle::Tessan, BattleDiffType::Hard, false},   {IDMapBattle::Orlin, BattleDiffType::Normal, true},
        {IDMapBattle::Fennet, BattleDiffType::Normal, true}, // no progress entry: coming soon
    };
    for (const Case& c : cases) {
        // The difficulty is set first because SetupInfoBattle is given only the battle and takes
        // the difficulty from the holder.
        holder.SetCurrentHardType(c.diff);
        aim->SetupInfoBattle(c.battle);
        EXPECT_EQ(aim->imgLockIcon->gameObject().activeSelf(), c.locked) << EnumName(c.battle);
    }
    Drain();
    // The loop ended on Fennet, which has no anchor, so the marker is placed again for a battle
    // that has one, at x = 200.
    aim->SetupInfoBattle(IDMapBattle::Tessan);
    EXPECT_EQ(aim->aimMapBattle->position().x, 200) << "the marker sits on the battle's anchor";
}

TEST_F(AimTest, OpeningShowsTheMarkerAndHidesTheGridClosingUndoesItAndTheLastChangeWins) {
    EXPECT_EQ(aim->cGAimMapBattle->alpha(), 0);
    aim->OnChangeSheetDetailBattleStatus(true);
    // Long enough for the fade to end, so the exact values 0 and 1 can be compared.
    Frames(20);
    EXPECT_EQ(aim->cGAimMapBattle->alpha(), 1);
    EXPECT_EQ(aim->gridCanvasGroup->alpha(), 0);
    EXPECT_TRUE(aim->aimMapBattle->gameObject().activeSelf());

    // Closed, reopened and closed again within one animation: it ends closed.
    aim->OnChangeSheetDetailBattleStatus(false);
    // A single frame between the changes leaves each fade unfinished when the next begins. An
    // older one that ran on to its end could bring the marker back or hide the grid again.
    Frame();
    aim->OnChangeSheetDetailBattleStatus(true);
    Frame();
    aim->OnChangeSheetDetailBattleStatus(false);
    Frames(20);
    EXPECT_EQ(aim->gridCanvasGroup->alpha(), 1);
    EXPECT_EQ(aim->cGAimMapBattle->alpha(), 0);
    // Closing has to switch the objects off as well as fade them; an alpha of 0 alone would leave
    // them active.
    EXPECT_FALSE(aim->aimMapBattle->gameObject().activeSelf());
    EXPECT_FALSE(aim->overlayAim->gameObject().activeSelf());

    // Reopened later: shown again.
    aim->OnChangeSheetDetailBattleStatus(true);
    // Work left over from the earlier closings would hide the marker again within these frames.
    Frames(20);
    EXPECT_EQ(aim->gridCanvasGroup->alpha(), 0);
    EXPECT_TRUE(aim->aimMapBattle->gameObject().activeSelf());
}

} // namespace
