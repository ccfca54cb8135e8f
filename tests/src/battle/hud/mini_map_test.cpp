// The mini-map: gun icons placed on the map rectangle from their world positions (clamped to
// the mapped area, to scale, mirrored with their gun), replaced by a wrecked icon when a gun is
// destroyed and all removed when the map is switched off; the needles measure the distance
// between them; the panel opens and closes from its buttons.
#include "content/battle/BattleContent.h"
#include "content/battle/BattleHud.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/hud/MiniMapRenderer.h"
#include "src/battle/hud/MiniMapView.h"
#include "src/battle/hud/OpenPanelButton.h"
#include "src/core/message/MorvaPipe.h"
#include "src/ui/widgets/UIDragItem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/HudFixture.h"

#include "engine/core/Scene.h"
#include "engine/ui/UI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

namespace Hud = MorvaGames::Velk21::IngameUICommon;
namespace Ammo = MorvaGames::Velk43::Ammunition;
using MorvaMessage::MorvaPipe;
using HudWorld = TestSupport::Hud;

// ---- placing icons -----------------------------------------------------------------------

class MiniMapRendererTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        // The rectangle is 400 by 200, so positions measured from its centre run from -200 to 200
        // across and from -100 to 100 up.
        map = hud.Panel("Map", nullptr, {400, 200}, {}, false);
        Eng::GameObject* go = Eng::CreateUIObject("Renderer");
        // The renderer stays inactive until its rectangle and world area are set, so it never runs
        // without them.
        go->SetActive(false);
        renderer = go->AddComponent<Hud::MiniMapRenderer>();
        renderer->mapRect = map;
        // With this origin and size the mapped area runs from -10 to 90 in x and from 0 to 50 in
        // y. On the 400 by 200 rectangle that makes 4 map units per world unit on both axes.
        renderer->worldOrigin = {-10, 0, 7};
        renderer->worldSize = {100, 50};
        go->SetActive(true);
        icon = Eng::CreateUIObject("IconTemplate");
        icon->SetActive(false); // stands for a template: never wakes
    }
    // Returns the transform and not the object, because registrations carry the transform and
    // icons are looked up by its instance ID.
    Eng::Transform* Target(Eng::Vec3 at) {
        Eng::GameObject* go = Eng::GameObject::Create("Target");
        go->transform().SetPosition(at);
        return &go->transform();
    }

    HudWorld hud;
    Eng::RectTransform* map = nullptr;
    Hud::MiniMapRenderer* renderer = nullptr;
    Eng::GameObject* icon = nullptr;
};

TEST_F(MiniMapRendererTest, WorldPositionsMapOntoTheRectangleFromItsCentreAndClampToItsEdges) {
    struct Case {
        Eng::Vec3 world;
        Eng::Vec2 map;
    };
    // Each result is the position's share of the area, held between 0 and 1, less one half, times
    // the rectangle's size. For x = 15 the share is 25 / 100 = 0.25, which gives (0.25 - 0.5) *
    // 400 = -100; for y = 37.5 it is 0.75, which gives 50.
    const Case cases[] = {
        {{40, 25, 0}, {0, 0}},         // the area's middle: the rectangle's centre
        {{-10, 0, 0}, {-200, -100}},   // its lower left corner
        {{90, 50, 0}, {200, 100}},     // its upper right corner
        {{15, 37.5f, -3}, {-100, 50}}, // depth plays no part
        {{-60, 25, 0}, {-200, 0}},     // left of the area: on the left edge
        {{40, -5, 0}, {0, -100}},      // below it: on the lower edge
        {{500, 900, 0}, {200, 100}},   // far outside: on the corner
    };
    for (const Case& c : cases) {
        const Eng::Vec2 got = renderer->WorldToMinimap(c.world);
        EXPECT_NEAR(got.x, c.map.x, 1e-3f) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(got.y, c.map.y, 1e-3f) << c.world.x << "," << c.world.y;
    }
    // An axis of zero size maps everything to that axis's lower edge.
    renderer->worldSize = {0, 50};
    EXPECT_NEAR(renderer->WorldToMinimap({40, 25, 0}).x, -200.0f, 1e-3f);
    // The other axis keeps its normal scale: 25 of 50 is still the middle.
    EXPECT_NEAR(renderer->WorldToMinimap({40, 25, 0}).y, 0.0f, 1e-3f);
}

TEST_F(MiniMapRendererTest, ARegistrationReplacesTheTargetsIconAndSwitchingTheMapOffRemovesThemAll) {
    Eng::Transform* gun = Target({40, 25, 0});
    gun->SetLocalRotation(Eng::Quat::Euler(0, 180, 0)); // an enemy gun, mirrored
    Eng::Transform* other = Target({-10, 0, 0});
    // Registrations travel through the message pipe, and the count is checked without running a
    // frame, so the renderer has to create the icon while the message is being published.
    MorvaPipe::Publish(Hud::MiniMapItemRegisterPayload{gun, icon});
    MorvaPipe::Publish(Hud::MiniMapItemRegisterPayload{other, icon});
    ASSERT_EQ(renderer->IconCount(), 2u);
    Eng::RectTransform* first = renderer->IconOf(gun->GetInstanceID());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), map);
    // The icon takes over the gun's turn of 180 degrees about y, which is what mirrors it on the
    // map.
    EXPECT_NEAR(first->localRotation().eulerAngles().y, 180.0f, 1e-3f);

    // Placed once: moving the gun later does not move its icon; a new registration does.
    gun->SetPosition({90, 50, 0});
    Frame();
    EXPECT_NEAR(first->anchoredPosition().x, 0.0f, 1e-3f);
    Eng::GameObject* wreck = Eng::CreateUIObject("WreckTemplate");
    wreck->SetActive(false);
    // The same target with another template: the entry is replaced, so the count stays at 2, and
    // the new icon is placed where the gun is now.
    MorvaPipe::Publish(Hud::MiniMapItemRegisterPayload{gun, wreck});
    Frame();
    EXPECT_EQ(renderer->IconCount(), 2u);
    Eng::RectTransform* replaced = renderer->IconOf(gun->GetInstanceID());
    ASSERT_NE(replaced, nullptr);
    EXPECT_NE(replaced, first);
    EXPECT_EQ(replaced->gameObject().name(), "WreckTemplate(Clone)");
    EXPECT_NEAR(replaced->anchoredPosition().x, 200.0f, 1e-3f);
    // Counted after a frame, when the replaced icon's object has left the map; the renderer's own
    // count would not reveal one left behind.
    EXPECT_EQ(map->childCount(), 2) << "the old icon is gone";

    // An icon is removed by naming its target, not the icon itself.
    renderer->RemoveIcon(other);
    Frame();
    EXPECT_EQ(renderer->IconCount(), 1u);
    EXPECT_EQ(map->childCount(), 1);

    // Switching the renderer's object off must clear both its records and the icon objects under
    // the map.
    renderer->gameObject().SetActive(false);
    Frame();
    EXPECT_EQ(renderer->IconCount(), 0u);
    EXPECT_EQ(map->childCount(), 0);
    // Switched on again it shows what registers from then on.
    renderer->gameObject().SetActive(true);
    // Only this target registers again, so a count of 1 shows that the gun's earlier icon was not
    // brought back.
    MorvaPipe::Publish(Hud::MiniMapItemRegisterPayload{other, icon});
    EXPECT_EQ(renderer->IconCount(), 1u);
}

// ---- the needles ------------------------------------------------------------------------

class MiniMapNeedleTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        Eng::RectTransform* panel = hud.Panel("Panel", nullptr, {800, 300});
        // The panel is inactive while its parts are built and linked, so the view starts with both
        // needles and the label in place.
        panel->gameObject().SetActive(false);
        map = hud.Panel("Map", panel, {600, 100}, {}, false);
        // The needles start at -24 and 24, which is 48 units apart; at 25/12 metres per unit that
        // reads 100 m.
        red = Needle("Red", -24);
        blue = Needle("Blue", 24);
        label = hud.Label("Distance", panel);
        view = panel->gameObject().AddComponent<Hud::MiniMapView>();
        view->needleRed = red;
        view->needleBlue = blue;
        view->txtDistance = label;
        panel->gameObject().SetActive(true);
        Frame();
    }
    // The needle's own rectangle is the thing dragged, and only horizontally, so a drag changes
    // its x and leaves its height on the map alone.
    UIDragItem* Needle(const char* name, float x) {
        Eng::RectTransform* rt = hud.Panel(name, map, {40, 140}, {x, 0});
        auto* drag = rt->gameObject().AddComponent<UIDragItem>();
        drag->dragObj = rt;
        drag->isEffectUIDrag = true;
        drag->dirType = DirHVType::HORIZONTAL;
        return drag;
    }

    HudWorld hud;
    Eng::RectTransform* map = nullptr;
    UIDragItem* red = nullptr;
    UIDragItem* blue = nullptr;
    Eng::Text* label = nullptr;
    Hud::MiniMapView* view = nullptr;
};

TEST_F(MiniMapNeedleTest, NeedlesFortyEightUnitsApartReadAHundredMetres) {
    // The test has not asked for a calculation yet, so this text comes from the view's own start
    // during SetUp.
    EXPECT_EQ(label->text(), "100m");
    EXPECT_FLOAT_EQ(view->Distance(), 100.0f);
    // Whole metres, cut toward zero; the order of the needles does not matter.
    red->DragRect()->SetAnchoredPosition({100, 0});
    // Red is now to the right of blue, the reverse of the starting order, and the distance has to
    // stay positive.
    blue->DragRect()->SetAnchoredPosition({-5, 0});
    // The needles were moved directly and not by a drag, so the new reading has to be requested.
    view->CalculateDistance();
    EXPECT_EQ(label->text(), "218m"); // 105 x 25/12 = 218.75
    blue->DragRect()->SetAnchoredPosition({100, 0});
    view->CalculateDistance();
    EXPECT_EQ(label->text(), "0m");
}

TEST_F(MiniMapNeedleTest, DraggingANeedleShowsTheDistanceWhereTheNeedleEndsUp) {
    // The screen point is taken once, before the drag, and each later position is measured from
    // it, so the needle's own movement does not shift the path.
    const Eng::Vec2 start = HudWorld::ScreenOf(red->DragRect()->transform());
    HudWorld::Press(start);
    Frame();
    // Six moves of 12 units to the left, 72 in all and away from blue, with a frame after each.
    for (int i = 1; i <= 6; ++i) {
        HudWorld::MoveTo(start - Eng::Vec2{12.0f * static_cast<float>(i), 0});
        Frame();
    }
    HudWorld::Release(start - Eng::Vec2{72, 0});
    Frame();
    // Computed from where the needles really stand, so the label is compared with their true
    // places and not with the pointer's path.
    const float apart = blue->DragRect()->anchoredPosition().x - red->DragRect()->anchoredPosition().x;
    // If the needle follows all the way, the gap is 48 + 72 = 120; asking for more than 108 leaves
    // room for just under one step of 12 units.
    EXPECT_GT(apart, 48.0f + 60.0f) << "the needle followed the pointer";
    // Not the reading of the last drag step but of where the needle came to rest (12 units,
    // 25 m, further).
    ASSERT_EQ(label->text().back(), 'm');
    // stof reads the number and stops at the unit. The tolerance of one metre covers the cut-off
    // fraction, yet a label one step behind would be 25 m off and fail.
    EXPECT_NEAR(std::stof(label->text()), apart * 25.0f / 12.0f, 1.0f) << label->text();
}

// ---- panels ------------------------------------------------------------------------------

class OpenPanelTest : public TestSupport::EngineTest {
protected:
    // Builds a panel with its two buttons and an opener. The panel's visibility is set before the
    // opener becomes active, so the tests can see whether the opener changes it or leaves it. Each
    // call overwrites view, open and close, so those members refer to the latest set.
    Hud::OpenPanelButton* Make(bool showOnInit, bool placedShown) {
        Eng::RectTransform* panel = hud.Panel("Panel", nullptr, {400, 300});
        view = panel->gameObject().AddComponent<Eng::CanvasGroup>();
        panel->gameObject().SetActive(placedShown);
        open = hud.Panel("Open", nullptr, {80, 80}, {-500, 0})->gameObject().AddComponent<Eng::Button>();
        close = hud.Panel("Close", panel, {60, 60}, {150, 100})->gameObject().AddComponent<Eng::Button>();
        Eng::GameObject* go = Eng::CreateUIObject("Opener");
        go->SetActive(false);
        auto* opener = go->AddComponent<Hud::OpenPanelButton>();
        opener->panelType = Hud::InGamePanelType::MiniMap;
        opener->buttonOpen = open;
        // The opener takes a list of close buttons; here it holds one.
        opener->buttonClose = {close};
        opener->view = view;
        opener->isShowOnInit = showOnInit;
        go->SetActive(true);
        Frame();
        return opener;
    }
    // Looks at the panel object itself, independently of the opener's IsShow, since the two can
    // disagree.
    bool Shown() const { return view->gameObject().activeSelf(); }

    HudWorld hud;
    Eng::CanvasGroup* view = nullptr;
    Eng::Button* open = nullptr;
    Eng::Button* close = nullptr;
};

TEST_F(OpenPanelTest, TheOpenButtonTogglesThePanelAndTheCloseButtonHidesIt) {
    Hud::OpenPanelButton* opener = Make(false, false);
    EXPECT_FALSE(Shown());
    open->Press();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(opener->IsShow());
    close->Press();
    EXPECT_FALSE(Shown());
    // Two presses of the same button: the first opens the panel again, and the second closes it
    // without the close button.
    open->Press();
    open->Press();
    EXPECT_FALSE(Shown());
}

TEST_F(OpenPanelTest, APanelShownOnInitOpensAtStartAndOneLeftAsPlacedStaysSo) {
    Make(true, false);
    EXPECT_TRUE(Shown());
    // The panel opened at start counts as open, so the first press closes it and does not open it
    // a second time.
    open->Press();
    EXPECT_FALSE(Shown());

    // From here on Shown() refers to this second panel, because Make has replaced the fixture's
    // pointers.
    Hud::OpenPanelButton* placed = Make(false, true);
    EXPECT_TRUE(Shown()) << "left as the scene placed it";
    // The opener did not open this panel, so it reports false even though the panel is visible.
    EXPECT_FALSE(placed->IsShow());
}

// ---- in the test battle ------------------------------------------------------------------

class BattleMiniMapTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        Content::RegisterBattleContent();
        Eng::SceneManager::LoadSceneAsync(Content::kTestBattleScene).task.Forget();
        Frames(3);
        renderer = Eng::Engine::FindAnyObjectByType<Hud::MiniMapRenderer>();
        ASSERT_NE(renderer, nullptr);
        // The artillery, not the soldiers' small arms.
        for (auto* c : Eng::Engine::FindObjectsByType<Ammo::WeaponController>()) {
            const int layer = c->gameObject().layer();
            if (layer == Content::BattleLayers::AllyGun || layer == Content::BattleLayers::EnemyGun) guns.push_back(c);
        }
        // Ordered from left to right, so guns.front() can serve as the zero point for distances
        // and guns.back() is the rightmost gun, which the wreck test uses as an enemy.
        std::sort(guns.begin(), guns.end(),
                  [](auto* a, auto* b) { return a->transform().position().x < b->transform().position().x; });
    }
    Eng::RectTransform* IconOf(Ammo::WeaponController* gun) const {
        // Icons are keyed by the ID of the gun's transform, so the ID of the weapon component
        // would not find them.
        return renderer->IconOf(gun->transform().GetInstanceID());
    }

    Hud::MiniMapRenderer* renderer = nullptr;
    std::vector<Ammo::WeaponController*> guns;
};

TEST_F(BattleMiniMapTest, EveryGunShowsToScaleAndADestroyedOneTurnsToAWreckInPlace) {
    const Content::BattleSceneData& data = Content::TestBattleData();
    // Checked before the loop, which would otherwise pass just as well with guns missing from the
    // scene.
    ASSERT_EQ(guns.size(), data.allyGuns.size() + data.enemyGuns.size());
    ASSERT_EQ(renderer->IconCount(), guns.size());
    for (size_t i = 0; i < guns.size(); ++i) {
        Eng::RectTransform* icon = IconOf(guns[i]);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->gameObject().name(), std::string(guns[i]->gameObject().layer() == Content::BattleLayers::EnemyGun
                                                             ? Content::kMiniMapIconEnemyKey
                                                             : Content::kMiniMapIconAllyKey) + "(Clone)");
        EXPECT_TRUE(icon->localRotation() == guns[i]->transform().localRotation()) << "mirrored with its gun";
        // The leftmost gun is the reference for the distances below, so there is nothing to
        // compare it with.
        if (i == 0) continue;
        // To scale: the needles' metres per map unit times the map units per world unit make
        // the aim controls' 5 m per world unit.
        const float world = guns[i]->transform().position().x - guns[0]->transform().position().x;
        const float onMap = icon->anchoredPosition().x - IconOf(guns[0])->anchoredPosition().x;
        // Both sides are in metres. Guns 10 world units apart are 50 m apart, so their icons have
        // to be 24 map units apart, as 24 * 25/12 = 50.
        EXPECT_NEAR(onMap * 25.0f / 12.0f, world * 5.0f, 0.05f);
        EXPECT_NEAR(icon->anchoredPosition().y, IconOf(guns[0])->anchoredPosition().y, 1e-3f); // flat ground
    }

    Ammo::WeaponController* enemy = guns.back();
    Eng::RectTransform* working = IconOf(enemy);
    // The position is copied before the gun is destroyed, because the icon it is read from is
    // about to be replaced.
    const Eng::Vec2 at = working->anchoredPosition();
    // Only the weapon's state is changed and the test sends no message itself, so the swap to the
    // wrecked icon has to follow from the state change.
    enemy->Weapon()->ChangeState(Ammo::WeaponState::Destroyed);
    Frame();
    Eng::RectTransform* wreck = IconOf(enemy);
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(wreck->gameObject().name(), std::string(Content::kMiniMapIconEnemyWreckedKey) + "(Clone)");
    // Where the gun stands now (it has settled on the ground a little since it started).
    EXPECT_NEAR(wreck->anchoredPosition().x, at.x, 0.1f);
    EXPECT_NEAR(wreck->anchoredPosition().y, at.y, 0.1f);
    // The wreck takes the place of the old icon and does not come in addition to it.
    EXPECT_EQ(renderer->IconCount(), guns.size());
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0) << ::testing::PrintToString(log.Messages());
}

TEST_F(BattleMiniMapTest, TheMapButtonOpensThePanelAndItsCloseButtonShutsIt) {
    auto* opener = Eng::Engine::FindAnyObjectByType<Hud::OpenPanelButton>();
    ASSERT_NE(opener, nullptr);
    // The panel is reached through the opener's view, so it can be examined while it is still
    // inactive.
    Eng::GameObject& panel = opener->view->gameObject();
    auto* view = panel.GetComponent<Hud::MiniMapView>();
    ASSERT_NE(view, nullptr);
    // The map button toggles the panel, so the panel has to start closed for the click to open it.
    ASSERT_FALSE(panel.activeSelf());
    Eng::GameObject* open = Eng::GameObject::Find("BtnMiniMap");
    ASSERT_NE(open, nullptr);
    const Eng::Vec2 at = HudWorld::ScreenOf(open->transform());
    HudWorld::Press(at);
    Frame();
    HudWorld::Release(at);
    Frame();
    ASSERT_TRUE(panel.activeSelf());
    // The map opens clear of the gun controls in the lower corners.
    const Eng::Vec2 centre = HudWorld::ScreenOf(panel.transform());
    EXPECT_GT(centre.y, 540.0f);

    // The close button's place on the screen is read only after the panel has opened, so the click
    // lands where the button is shown.
    const Eng::Vec2 closeAt = HudWorld::ScreenOf(view->btnClose->transform());
    HudWorld::Press(closeAt);
    Frame();
    HudWorld::Release(closeAt);
    Frame();
    EXPECT_FALSE(panel.activeSelf());
}

} // namespace
