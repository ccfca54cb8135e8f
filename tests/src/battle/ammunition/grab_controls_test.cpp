// Taking hold of a gun: the grab handle shown by a soldier in the gun's trigger, the grab by a
// tap on the handle and the exit button (with their payload order), the HUD elements that
// follow the grab, the range finder flag and its distance label, a destroyed grabbed gun letting
// go, the gun's reload bar, and the drag tool.
#include "src/battle/ammunition/ButtonExitGrabbable.h"
#include "src/battle/ammunition/GrabbablePointer.h"
#include "src/battle/ammunition/GrabbableWeapon.h"
#include "src/battle/ammunition/UIGrabbable.h"
#include "src/battle/ammunition/UIMeasureDistanceInMap.h"
#include "src/battle/ammunition/WeaponUIController.h"
#include "src/battle/camera/CameraTrackingPayload.h"
#include "src/battle/characters/CharacterPayloads.h"
#include "src/battle/input/DragWeapon2D.h"
#include "tests/support/AimFixture.h"

#include "engine/physics2d/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace AimTesting;
using Ammo::GrabbablePayload;
using Ammo::PickWeaponPayload;
using Ammo::WeaponState;
using Eng::Vec2;
using MorvaMessage::MorvaPipe;
using TestSupport::Hud;

// One mortar at world (2, 0) with a trigger of its own, a grab handle above it (hidden until a
// soldier comes near) and a reload bar; a HUD with the exit button, an aim panel shown while
// grabbed and a soldier panel shown while not, and the range finder (slider, label, flag).
class GrabControlsTest : public AimTest {
protected:
    void SetUp() override {
        AimTest::SetUp();
        // The lambda hangs the grab parts on the gun while it is being built; it reads g.root and
        // g.mortar, so both must be set before it is called.
        gun = MakeMortar("Gun", {2, 0}, 1, [this](Gun& g) {
            auto* handleGo = Eng::GameObject::Create("GrabHandle", &g.root->transform());
            // Two units above the gun at (2, 0), which puts the handle at world (2, 2), the point
            // the grab test taps.
            handleGo->transform().SetLocalPosition({0, 2, 0});
            handleGo->AddComponent<Eng::BoxCollider2D>()->SetSize({1, 1});
            handle = handleGo->AddComponent<Ammo::GrabbablePointer>();
            handle->weapon = g.root;
            handleGo->SetActive(false);

            auto* triggerGo = Eng::GameObject::Create("GrabZone", &g.root->transform());
            triggerGo->SetLayer(Content::BattleLayers::GrabTrigger);
            auto* zone = triggerGo->AddComponent<Eng::BoxCollider2D>();
            // Centred on the gun, the zone spans x 0.5 to 3.5, so a soldier at x = 2 is inside and
            // one at x = -6 is well clear.
            zone->SetSize({3, 1});
            zone->SetIsTrigger(true);
            auto* grabbable = triggerGo->AddComponent<Ammo::GrabbableWeapon>();
            grabbable->grabbableTrigger = handleGo;
            grabbable->weapon = g.mortar;
            // Must include the layer that Soldier() assigns, or the zone would not react to the
            // test's soldier.
            grabbable->targetLayers = Content::BattleLayers::Bit(Content::BattleLayers::AllyUnit);

            auto* barParent = Eng::GameObject::Create("ReloadBar", &g.root->transform());
            auto* bar = Eng::GameObject::Create("Fill", &barParent->transform());
            // The x scale of 2 is the bar's full width, so the reload test divides by 2 to get the
            // share of time left.
            bar->transform().SetLocalScale({2, 0.3f, 1});
            reloadBar = &bar->transform();
            auto* ui = g.root->AddComponent<Ammo::WeaponUIController>();
            ui->entityDataSO = registry;
            ui->weapon = g.mortar;
            ui->cooldownBar = reloadBar;
            // The parent is what gets hidden and shown, while the fill below it is scaled.
            ui->cooldownBarParent = &barParent->transform();
        });

        auto* exitRect = hud->Panel("ExitButton", nullptr, {120, 120}, {800, 400});
        // Switched off until btnExit is assigned, so the component is first enabled with its
        // button known.
        exitRect->gameObject().SetActive(false);
        exitRect->gameObject().AddComponent<Ammo::ButtonExitGrabbable>()->btnExit =
            exitRect->gameObject().AddComponent<Eng::Button>();
        exitRect->gameObject().SetActive(true);
        exitAt = Hud::ScreenOf(*exitRect);

        aimPanel = Eng::CreateUIObject("AimPanel", &hud->canvas->transform());
        // The panels start as they should look with no gun held: aim panel off, soldier panel on.
        aimPanel->SetActive(false);
        soldierPanel = Eng::CreateUIObject("SoldierPanel", &hud->canvas->transform());
        auto* togglesGo = Eng::GameObject::Create("UIGrabbable");
        togglesGo->SetActive(false);
        // Keeps the default flags, which the tests expect to show the panel during a grab and hide
        // it otherwise. The second toggle sets both flags the other way round.
        auto* aimToggle = togglesGo->AddComponent<Ammo::UIGrabbable>();
        aimToggle->uiElements = {aimPanel};
        auto* soldierToggle = togglesGo->AddComponent<Ammo::UIGrabbable>();
        soldierToggle->uiElements = {soldierPanel};
        soldierToggle->isActiveWhenGrabbed = false;
        soldierToggle->isActiveWhenNotGrabbed = true;
        togglesGo->SetActive(true);
        grabToggle = aimToggle;

        auto* finderGo = Eng::GameObject::Create("RangeFinder");
        finderGo->SetActive(false);
        finder = finderGo->AddComponent<Ammo::UIMeasureDistanceInMap>();
        slider = Eng::CreateUIObject("DistanceSlider", &hud->canvas->transform())->AddComponent<Eng::Slider>();
        slider->SetMinValue(-10);
        slider->SetMaxValue(10);
        finder->sliderDistance = slider;
        finder->txtDistance = hud->Label("DistanceLabel", nullptr);
        flag = &Eng::GameObject::Create("Flag")->transform();
        finder->flagDistance = flag;
        // World units the flag moves per slider unit: value 1.5 puts it 3 units from the gun.
        finder->ratio = 2.0f;
        finderGo->SetActive(true);
        // Lets the components start before a test publishes or taps anything.
        Frame();
    }

    // A soldier body on the ally layer, placed at world `at` (floating, moved by its transform).
    Eng::GameObject* Soldier(Vec2 at) {
        auto* go = Eng::GameObject::Create("Soldier");
        go->SetLayer(Content::BattleLayers::AllyUnit);
        // Placed before the body and collider are added, so they never exist at the origin, close
        // to the gun's zone.
        go->transform().SetPosition({at.x, at.y, 0});
        go->AddComponent<Eng::Rigidbody2D>()->SetGravityScale(0.0f);
        go->AddComponent<Eng::BoxCollider2D>()->SetSize({0.5f, 1});
        return go;
    }
    // Press and release get a frame each, so the UI sees the button go down before it comes up.
    void Click(Vec2 at) {
        Hud::Press(at);
        Frame();
        Hud::Release(at);
        Frame();
    }
    bool HandleShown() const { return handle->gameObject().activeSelf(); }
    std::string Distance() const { return finder->txtDistance->text(); }

    Gun gun;
    Ammo::GrabbablePointer* handle = nullptr;
    Eng::Transform* reloadBar = nullptr;
    Eng::GameObject* aimPanel = nullptr;
    Eng::GameObject* soldierPanel = nullptr;
    Ammo::UIGrabbable* grabToggle = nullptr;
    Ammo::UIMeasureDistanceInMap* finder = nullptr;
    Eng::Slider* slider = nullptr;
    Eng::Transform* flag = nullptr;
    Vec2 exitAt;
};

TEST_F(GrabControlsTest, ASoldierInTheGunsTriggerShowsTheHandleAndLeavingHidesIt) {
    auto* soldier = Soldier({-6, 0});
    // Several frames give physics time to step and report the trigger change; the handle does not
    // switch at the moment the transform moves.
    Frames(3);
    EXPECT_FALSE(HandleShown());
    soldier->transform().SetPosition({2, 0, 0});
    Frames(3);
    EXPECT_TRUE(HandleShown());
    soldier->transform().SetPosition({-6, 0, 0});
    Frames(3);
    EXPECT_FALSE(HandleShown());

    // Destroyed while the soldier is outside, so the next entry is what gets refused.
    gun.mortar->Destroyed(); // a destroyed gun offers no handle
    soldier->transform().SetPosition({2, 0, 0});
    Frames(3);
    EXPECT_FALSE(HandleShown());
}

TEST_F(GrabControlsTest, TappingTheHandleGrabsAndTheExitButtonLetsGoInThatOrder) {
    // Shown directly, so the grab is tested without a soldier in the zone.
    handle->gameObject().SetActive(true);
    // One list for both payload types, because their relative order matters and separate Heard
    // recorders could not show it.
    std::vector<std::string> order;
    auto picks = MorvaPipe::Subscriber<PickWeaponPayload>(MorvaMessage::Handler<PickWeaponPayload>(
        [&](PickWeaponPayload p) { order.push_back(p.Weapon.get() == gun.root ? "pick gun" : "pick none"); }));
    auto grabs = MorvaPipe::Subscriber<GrabbablePayload>(MorvaMessage::Handler<GrabbablePayload>([&](GrabbablePayload p) {
        // A release must carry no weapon as well as a false flag; any other mix is logged as "?"
        // and fails the comparison.
        order.push_back(p.IsGrabbed && p.Weapon.get() == gun.root ? "grab gun" : (!p.IsGrabbed && !p.Weapon ? "release" : "?"));
    }));
    Heard<MorvaGames::CameraBehaviours::CameraTrackingPayload> tracking;
    Heard<MorvaGames::Ingame::GameCharacter::TrackingAllyPlayerControllingPayload> backToSoldier;

    Tap(ScreenAt({2, 2}), {0, 0});
    EXPECT_EQ(order, (std::vector<std::string>{"pick gun", "grab gun"}));
    EXPECT_TRUE(aimPanel->activeSelf());
    EXPECT_FALSE(soldierPanel->activeSelf());
    EXPECT_EQ(grabToggle->CurrentWeapon(), gun.controller);
    ASSERT_EQ(tracking.payloads.size(), 1u);
    // The camera is sent to the range finder's flag, not to the gun.
    EXPECT_EQ(tracking.payloads[0].Target.get(), flag);
    EXPECT_FALSE(tracking.payloads[0].IsReleaseWhenSnap);
    EXPECT_EQ(tracking.payloads[0].OffsetType, MorvaGames::CameraBehaviours::CameraOffsetType::Middle);

    order.clear();
    Click(exitAt);
    // The reverse of the grab: the gun is let go first, then the pick is cleared.
    EXPECT_EQ(order, (std::vector<std::string>{"release", "pick none"}));
    EXPECT_FALSE(aimPanel->activeSelf());
    EXPECT_TRUE(soldierPanel->activeSelf());
    EXPECT_EQ(backToSoldier.payloads.size(), 1u);
    EXPECT_EQ(finder->CurrentWeapon(), nullptr);

    order.clear();
    Hud::Press(ScreenAt({2, 2})); // pressed on the handle, released off it: no grab
    Frame();
    Hud::Release(ScreenAt({-2, 2}));
    Frame();
    EXPECT_TRUE(order.empty());
    // The handlers hold references to the local list, so they are disposed before it goes out of
    // scope.
    picks->Dispose();
    grabs->Dispose();
}

TEST_F(GrabControlsTest, TheRangeFinderMovesTheFlagFromTheGunAndShowsTheDistanceEitherSide) {
    // Set before the grab, to show that the finder reads the slider when it takes the gun and does
    // not wait for a change.
    slider->SetValue(1.5f);
    MorvaPipe::Publish(GrabbablePayload{true, gun.root});
    EXPECT_EQ(finder->OriginalPosition(), Eng::Vec3(2, 0, 0));
    EXPECT_FLOAT_EQ(flag->position().x, 5.0f); // the current slider value applies at once
    EXPECT_EQ(Distance(), "15m");
    struct Row {
        float value;
        float flagX;
        const char* label;
    };
    // The flag stands at 2 + value x 2, and the label counts 5 m per world unit on either side.
    // Value -3 gives x -4, 6 units away, so "30m"; 0.25 gives half a unit, 2.5 m, shown as "2m"
    // because the half is not rounded up.
    for (const Row& r : {Row{-3.0f, -4.0f, "30m"}, Row{0.25f, 2.5f, "2m"}, Row{-0.33f, 1.34f, "3m"}}) {
        slider->SetValue(r.value);
        EXPECT_NEAR(flag->position().x, r.flagX, 1e-4f) << r.value;
        EXPECT_FLOAT_EQ(flag->position().y, 0.0f);
        EXPECT_EQ(Distance(), r.label) << r.value;
    }
}

TEST_F(GrabControlsTest, ADestroyedGrabbedGunLetsGo) {
    MorvaPipe::Publish(GrabbablePayload{true, gun.root});
    ASSERT_TRUE(aimPanel->activeSelf());
    // Created after the grab, so it counts releases alone.
    Heard<GrabbablePayload> grabs;
    gun.mortar->Destroyed();
    // Counted with no frame in between: the releases are published within the Destroyed call
    // itself.
    ASSERT_EQ(grabs.payloads.size(), 2u); // one from each HUD toggle serving the gun
    for (const auto& p : grabs.payloads) EXPECT_FALSE(p.IsGrabbed);
    EXPECT_FALSE(aimPanel->activeSelf());
    EXPECT_EQ(grabToggle->CurrentWeapon(), nullptr);
}

TEST_F(GrabControlsTest, TheReloadBarShowsOnlyWhileReloadingAndShrinksWithTheTimeLeft) {
    auto* parent = &reloadBar->parent()->gameObject();
    // Before any shot the fill has no width; its height of 0.3 is kept through the scaling.
    EXPECT_EQ(reloadBar->localScale(), Eng::Vec3(0, 0.3f, 0));
    gun.mortar->Using();
    Frames(5);
    ASSERT_EQ(gun.mortar->State(), WeaponState::Reloading);
    EXPECT_TRUE(parent->activeSelf());
    // A reload with 0.9 of its time left would give a width of 1.8. Five frames in, more than 0.8
    // must remain, but no longer all of it.
    const float share = reloadBar->localScale().x / 2.0f;
    EXPECT_GT(share, 0.8f);
    EXPECT_LT(share, 1.0f);
    Frames(70);
    ASSERT_EQ(gun.mortar->State(), WeaponState::Ready);
    EXPECT_FALSE(parent->activeSelf());
}

TEST_F(GrabControlsTest, TheDragToolMovesThePressedObjectAlongItsAxes) {
    struct Row {
        MorvaGames::InputControl::DragDirection direction;
        Eng::Vec3 to;
    };
    const Row rows[] = {{MorvaGames::InputControl::DragDirection::Both, {3, 1, 0}},
                        {MorvaGames::InputControl::DragDirection::Horizontal, {3, 0, 0}},
                        {MorvaGames::InputControl::DragDirection::Vertical, {2, 1, 0}}};
    auto* tool = Eng::GameObject::Create("DragTool")->AddComponent<MorvaGames::InputControl::DragWeapon2D>();
    tool->raycastLayerMask = Content::BattleLayers::Bit(Content::BattleLayers::AllyGun);
    for (const auto& r : rows) {
        // Back to the start for each row, since the previous drag left the gun elsewhere.
        gun.root->transform().SetPosition({2, 0, 0});
        tool->dragDirection = r.direction;
        // Pressed 0.2 right of the gun's centre. Moving the pointer by (1, 1) must bring the gun
        // to (3, 1), not (3.2, 1), so the grip offset is kept; the other two directions drop one
        // part of that move.
        Hud::Press(ScreenAt({2.2f, 0}));
        Frame();
        Hud::MoveTo(ScreenAt({3.2f, 1}));
        Frame();
        EXPECT_EQ(gun.root->transform().position(), r.to) << static_cast<int>(r.direction);
        Hud::Release(ScreenAt({3.2f, 1}));
        Frame();
        Hud::MoveTo(ScreenAt({5, 3})); // released: no longer follows
        Frame();
        EXPECT_EQ(gun.root->transform().position(), r.to);
    }
}

} // namespace
