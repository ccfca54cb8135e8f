// The campaign map template: every battle of the catalogue gets a cell and a place on the map,
// and a tap on a cell opens its detail sheet.
#include "tests/support/PersistenceFixture.h"

#include "content/Content.h"
#include "content/language/LanguageContent.h"
#include "content/front_end/map_battle/MapBattleContent.h"
#include "src/front_end/map_battle/MapBattleScreen.h"

#include "engine/assets/Assets.h"
#include "engine/di/LifetimeScope.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace PersistenceTesting;
using namespace Velk21::MapBattle;

namespace {

// Builds the campaign map from its registered template on a bare canvas, without a launch or a
// menu. RootScope offers the progress and the battle catalogue to the container, and the template
// is instantiated through that scope so that its copied parts can receive them. Order matters:
// locales and content are registered first, then the progress is loaded, and the holder is set
// before Build, because Configure dereferences it.
class RootScope : public Eng::DI::LifetimeScope {
public:
    MapBattleDataHolder* holder = nullptr;

protected:
    void Configure(Eng::DI::ContainerBuilder& builder) override {
        builder.RegisterInstance(*holder);
        builder.RegisterInstance(*Content::Catalogues().mapBattleDataConfig);
    }
};

class MapBattleContentTest : public PersistenceTest {
protected:
    // Runs once before the first test of the suite, so the catalogues are filled before a test
    // body reads them.
    static void SetUpTestSuite() { Content::LoadData(); }
};

TEST_F(MapBattleContentTest, EveryBattleHasACellAndAnAnchorAndATappedCellOpensItsSheet) {
    Content::ConfigureLocales();
    Content::RegisterMapBattleContent();
    MapBattleDataHolder holder;
    holder.fileName = "map_battle_data";
    holder.mapBattleDataConfig = Content::Catalogues().mapBattleDataConfig;
    Await(holder.LoadDataAsync());

    Eng::GameObject* canvas = Eng::CreateUIObject("Canvas");
    canvas->AddComponent<Eng::Canvas>();
    // Gives the canvas a real area for the cells to be laid out in; the tap further down depends
    // on where the first cell ends up.
    canvas->transformAs<Eng::RectTransform>()->SetSizeDelta({1920, 1080});
    auto* scope = Eng::GameObject::Create("Root")->AddComponent<RootScope>();
    scope->holder = &holder;
    ASSERT_TRUE(scope->Build());
    Eng::GameObject* copy = scope->Instantiate(*Eng::Assets::GetTemplate(Content::kMapBattleScreenKey), &canvas->transform());
    auto* screen = copy->GetComponent<MapBattleScreen>();
    ASSERT_NE(screen, nullptr);
    Frames(3);

    const size_t battles = Content::Catalogues().mapBattleDataConfig->data.size();
    EXPECT_EQ(battles, 11u);
    EXPECT_EQ(screen->battleListAdapter->Data.size(), battles);
    // Walks the list's own data, so each battle that gets a cell must also have its place on the
    // map, and a failure names the battle.
    for (const auto& battle : screen->battleListAdapter->Data)
        EXPECT_NE(screen->mapBattleAimController->GetAimTransform(battle.idBattle), nullptr) << EnumName(battle.idBattle);

    Eng::GameObject* cell = screen->battleListAdapter->grid->CellFor(0);
    ASSERT_NE(cell, nullptr);
    auto* view = cell->GetComponent<ItemBattleView>();
    EXPECT_EQ(view->_mapBattleData.idBattle, IDMapBattle::Sarvo) << "the copied cell reads the progress";
    EXPECT_FALSE(view->txtNameBattle->text().empty());
    const Eng::Vec3 at = cell->transform().position();
    Eng::Input::QueuePointerDown(0, {at.x, at.y});
    Eng::Input::QueuePointerUp(0, {at.x, at.y});
    Frames(30);
    EXPECT_TRUE(screen->toggleSheetDetailBattle->isOn());
    // The open toggle alone would not show which battle was chosen, so the controller's battle is
    // checked too.
    EXPECT_EQ(screen->mapBattleAimController->_battleData.idBattle, IDMapBattle::Sarvo);
}

} // namespace
