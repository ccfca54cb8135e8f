// The soldier panel and its fire controls, driven by soldier picks on the bus and by pointer
// input on the panel: the joystick moves with the pick, each control serves the steered
// soldier's gun of its kind, hold-to-fire announces the served gun, and the buttons act on the
// steered soldier.
#include "src/battle/ammunition/AmmunitionPayloads.h"
#include "src/battle/characters/CharacterUIController.h"
#include "src/battle/characters/WeaponControlUIController.h"
#include "src/battle/input/JoystickBase.h"
#include "tests/support/HudFixture.h"
#include "tests/support/SoldierFixture.h"

#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace SoldierTesting;
using GC::CharacterUIController;
using GC::PickCharacterPayload;
using GC::WeaponControlUIController;
using Ammo::WeaponState;
using Eng::Vec2;
using Item = IDInventoryItem;
using MorvaGames::InputControl::JoystickBase;
using MorvaGames::InputControl::MonoPointerCallback;
using MorvaMessage::MorvaPipe;
using TestSupport::Hud;

// Two soldiers, A with a rifle and grenades, B with a rifle and a charge; a panel with a
// joystick, a rifle control and a grenade control (each with its hold area, shot button, bullets
// label and gauge), jump and sit buttons and the swap buttons.
class SoldierControlsTest : public SoldierTest {
protected:
    // The base set-up comes first, then the soldiers, the panel's widgets and last the controller
    // that refers to them. The closing frame lets the new components start before a test picks
    // anybody.
    void SetUp() override {
        SoldierTest::SetUp();
        hud = std::make_unique<Hud>();
        // Both rifles are of the same kind, so the rifle control has to change guns when the pick
        // changes. The second weapons differ, so the grenade control finds a match on A and none
        // on B.
        a = BuildSoldier(true, {0, 0.5f, 0}, Kinds(Item::SMG_K50, Item::Grenade));
        b = BuildSoldier(true, {3, 0.5f, 0}, Kinds(Item::SMG_K50, Item::BlowUp));

        auto* view = hud->Panel("SoldierPanel", nullptr, {1920, 1080}, {}, false);
        auto* stickArea = hud->Panel("JoystickArea", view, {300, 300}, {-700, -300});
        auto* ring = hud->Panel("Background", stickArea, {200, 200}, {}, false);
        auto* knob = hud->Panel("Handle", ring, {80, 80}, {}, false);
        // The area is off while the joystick is added and given its ring and knob, so the
        // component never runs active with those fields empty. FireControl and the controller
        // below are wired in the same way.
        stickArea->gameObject().SetActive(false);
        joystick = stickArea->gameObject().AddComponent<JoystickBase>();
        joystick->background = ring;
        joystick->handle = knob;
        stickArea->gameObject().SetActive(true);

        // Centres lie 300 apart and each control is 150 wide, which leaves a gap of 150: a press
        // on one centre cannot land on a neighbour.
        rifleControl = FireControl(view, "Rifle", Item::SMG_K50, {700, -300});
        grenadeControl = FireControl(view, "Grenade", Item::Grenade, {400, -300});
        jump = HoldButton(view, "Jump", {700, 0});
        sit = HoldButton(view, "Sit", {400, 0});
        next = PushButton(view, "Next", {700, 300});
        previous = PushButton(view, "Previous", {400, 300});

        // The controller has an object of its own beside the view. The view is switched off when
        // nobody is picked, and a controller placed on it would go off with it and miss the next
        // pick.
        auto* go = Eng::GameObject::Create("CharacterUIController");
        go->SetActive(false);
        panel = go->AddComponent<CharacterUIController>();
        panel->entityDataSO = registry;
        panel->viewUI = view->gameObject().AddComponent<Eng::CanvasGroup>();
        panel->joystickBase = joystick;
        panel->jumpButton = jump;
        panel->sitButton = sit;
        panel->mainGunUIController = {rifleControl, grenadeControl};
        panel->btnNextArmy = next;
        panel->btnPreviousArmy = previous;
        go->SetActive(true);
        Frame();
    }

    // Returns the set-up step that BuildSoldier runs on the new soldier. Entry 0 is the rifle and
    // entry 1 the second weapon, the same order RifleOf and SecondOf rely on. The kinds are
    // captured by value because the step runs after this call has returned.
    static std::function<void(Eng::GameObject&, SoldierParts&)> Kinds(Item rifle, Item second) {
        return [rifle, second](Eng::GameObject&, SoldierParts& p) {
            p.army->weaponAnimController[0].weaponController->idItemWeapon = rifle;
            p.army->weaponAnimController[1].weaponController->idItemWeapon = second;
        };
    }
    // The hold area and the shot button sit on the same object, so one press at its centre
    // concerns both. The kind set here decides which gun of the picked soldier the control serves.
    WeaponControlUIController* FireControl(Eng::Transform* view, const std::string& name, Item kind, Vec2 at) {
        auto* rt = hud->Panel(name + "Control", view, {150, 150}, at);
        rt->gameObject().SetActive(false);
        auto* control = rt->gameObject().AddComponent<WeaponControlUIController>();
        control->entityDataSO = registry;
        control->idItem = kind;
        control->pointerShot = rt->gameObject().AddComponent<MonoPointerCallback>();
        control->btnShot = rt->gameObject().AddComponent<Eng::Button>();
        control->txtRemainingBullet = hud->Label(name + "Bullets", rt);
        auto* gauge = hud->Panel(name + "Gauge", rt, {150, 20}, {0, 100}, false)->gameObject().AddComponent<Eng::Image>();
        // The gauge only displays progress, so it is kept out of pointer hits.
        gauge->SetRaycastTarget(false);
        control->imgCooldownWeapon = gauge;
        rt->gameObject().SetActive(true);
        return control;
    }
    MonoPointerCallback* HoldButton(Eng::Transform* view, const std::string& name, Vec2 at) {
        return hud->Panel(name, view, {150, 150}, at)->gameObject().AddComponent<MonoPointerCallback>();
    }
    Eng::Button* PushButton(Eng::Transform* view, const std::string& name, Vec2 at) {
        return hud->Panel(name, view, {150, 150}, at)->gameObject().AddComponent<Eng::Button>();
    }
    // Goes through the bus and never calls the panel directly. A null army means that nobody is
    // steered.
    void Pick(GC::ArmyController* army) { MorvaPipe::Publish(PickCharacterPayload{Eng::Ref<GC::ArmyController>(army)}); }
    static Vec2 At(const Eng::Component& c) { return Hud::ScreenOf(c.transform()); }
    // Press and release get a frame each, so the UI handles them as two separate events.
    void Click(Vec2 at) {
        Hud::Press(at);
        Frame();
        Hud::Release(at);
        Frame();
    }
    // Reads the view object's own active flag: hiding the panel means switching that object off,
    // not fading its canvas group.
    bool PanelShown() const { return panel->viewUI->gameObject().activeSelf(); }
    static Ammo::WeaponController* RifleOf(const SoldierParts& s) { return s.army->weaponAnimController[0].weaponController.get(); }
    static Ammo::WeaponController* SecondOf(const SoldierParts& s) { return s.army->weaponAnimController[1].weaponController.get(); }

    std::unique_ptr<Hud> hud;
    SoldierParts a, b;
    JoystickBase* joystick = nullptr;
    WeaponControlUIController* rifleControl = nullptr;
    WeaponControlUIController* grenadeControl = nullptr;
    MonoPointerCallback* jump = nullptr;
    MonoPointerCallback* sit = nullptr;
    Eng::Button* next = nullptr;
    Eng::Button* previous = nullptr;
    CharacterUIController* panel = nullptr;
};

TEST_F(SoldierControlsTest, HoldToFireAnnouncesTheServedGunOnPressAndTwiceOnRelease) {
    Pick(a.army);
    // Listening starts after the pick, so the count below covers the pointer input alone.
    Heard<Ammo::ShotDataPayload> shots;
    const Vec2 at = At(*rifleControl);
    Hud::Press(at);
    Frame();
    Hud::MoveTo(at + Vec2{30, 0}); // a drag sends nothing
    Frame();
    Hud::Release(at + Vec2{30, 0});
    Frame();
    // The payload carries the instance id of the gun's controller, not its kind. A's and B's
    // rifles share a kind, so only this id tells them apart.
    const int32_t id = RifleOf(a)->GetInstanceID();
    // One message for the press and two for the release, none for the drag. The assert also guards
    // the indexing below.
    ASSERT_EQ(shots.payloads.size(), 3u);
    EXPECT_EQ(shots.payloads[0].WeaponId, id);
    EXPECT_TRUE(shots.payloads[0].IsActive);
    for (int i : {1, 2}) {
        EXPECT_EQ(shots.payloads[i].WeaponId, id);
        EXPECT_FALSE(shots.payloads[i].IsActive);
    }

    Pick(b.army); // the same control now announces B's rifle
    shots.payloads.clear();
    Click(At(*rifleControl));
    ASSERT_FALSE(shots.payloads.empty());
    EXPECT_EQ(shots.payloads[0].WeaponId, RifleOf(b)->GetInstanceID());
}

TEST_F(SoldierControlsTest, APickMovesTheJoystickAndServesEachControlTheSoldiersGunOfItsKind) {
    EXPECT_FALSE(PanelShown());
    Pick(a.army);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(a.army->Movement()->Joystick(), joystick);
    EXPECT_EQ(rifleControl->CurrentWeapon(), RifleOf(a));
    EXPECT_EQ(grenadeControl->CurrentWeapon(), SecondOf(a));

    Pick(b.army);
    // The joystick has to leave A when B gets it, or one stick would steer both soldiers.
    EXPECT_EQ(a.army->Movement()->Joystick(), nullptr);
    EXPECT_EQ(b.army->Movement()->Joystick(), joystick);
    EXPECT_EQ(rifleControl->CurrentWeapon(), RifleOf(b));
    EXPECT_EQ(grenadeControl->CurrentWeapon(), nullptr); // B carries no grenades
    EXPECT_EQ(panel->CurrentArmy(), b.army);

    // A null pick hides the panel and frees B from the joystick, yet the controller still
    // remembers B as its current army.
    Pick(nullptr);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(b.army->Movement()->Joystick(), nullptr);
    EXPECT_EQ(panel->CurrentArmy(), b.army);
}

TEST_F(SoldierControlsTest, AFallenSoldiersGunsNeverTakeTheControlAwayFromTheNextSoldier) {
    Pick(a.army);
    Frame();
    a.life->OnDamage(500); // A falls: its guns are destroyed and the control goes to B
    // No frame runs between the fall and this pick, so whatever A's guns still report arrives when
    // B is already steered. A control that still listened to A's guns could answer with a null
    // pick and take B's joystick away.
    Pick(b.army);
    Heard<PickCharacterPayload> picks;
    Frames(5);
    EXPECT_TRUE(picks.payloads.empty());
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(b.army->Movement()->Joystick(), joystick);
}

TEST_F(SoldierControlsTest, ADestroyedGunOfTheSteeredSoldierDropsThePickOnce) {
    // Laid out beside the panel, the control stays active when the panel hides.
    rifleControl->transform().SetParent(&hud->canvas->transform(), true);
    Pick(b.army);
    Frame();
    Heard<PickCharacterPayload> picks;
    b.rifle->Destroyed();
    Frames(5);
    // Five frames pass with the gun gone, so a control that announced the loss in every frame
    // would show up here as several picks.
    ASSERT_EQ(picks.payloads.size(), 1u);
    EXPECT_EQ(picks.payloads[0].Army.get(), nullptr);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(b.army->Movement()->Joystick(), nullptr);
}

TEST_F(SoldierControlsTest, TheShotButtonBulletsAndGaugesFollowTheGun) {
    Pick(a.army);
    auto* label = rifleControl->txtRemainingBullet.get();
    auto* gauge = rifleControl->imgCooldownWeapon.get();
    EXPECT_EQ(label->text(), "3");
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 0.0f);
    EXPECT_TRUE(rifleControl->btnShot->interactable());

    // Empties the magazine of three. The inner wait sits out the pause between shots and also ends
    // on a reload; without that second condition it would wait for the fresh magazine and fire
    // from it.
    for (int shot = 0; shot < 3 && a.rifle->State() != WeaponState::Reloading; ++shot) {
        while (a.rifle->State() != WeaponState::Ready && a.rifle->State() != WeaponState::Reloading) Frame();
        if (a.rifle->State() == WeaponState::Ready) a.rifle->Using();
        Frame();
    }
    Frames(3);
    ASSERT_EQ(a.rifle->State(), WeaponState::Reloading);
    EXPECT_EQ(label->text(), "0");
    EXPECT_FALSE(rifleControl->btnShot->interactable());
    // Strictly between the ends: the reload has begun and is not over, so an empty or a full gauge
    // would both be wrong.
    EXPECT_GT(gauge->fillAmount(), 0.0f);
    EXPECT_LT(gauge->fillAmount(), 1.0f);

    Frames(60); // the 1 s reload ends
    ASSERT_EQ(a.rifle->State(), WeaponState::Ready);
    EXPECT_EQ(label->text(), "3");
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 0.0f);
    EXPECT_TRUE(rifleControl->btnShot->interactable());
}

TEST_F(SoldierControlsTest, JumpAndSitActOnThePressAndTheSwapButtonsNameTheSteeredSoldier) {
    Pick(a.army);
    Frames(3);
    // Only the change is compared, so the test does not depend on which posture the soldier starts
    // in. A toggle on both press and release would cancel itself and leave the posture equal.
    const GC::ArmyState posture = a.army->CurrentBase();
    Click(At(*sit));
    EXPECT_NE(a.army->CurrentBase(), posture); // toggled once, not again on the release
    Click(At(*sit));
    EXPECT_EQ(a.army->CurrentBase(), posture);

    Heard<GC::SwapAllyPayload> swaps;
    Click(At(*next));
    Click(At(*previous));
    // The buttons only ask for a swap. No new pick follows in this test, so the second request
    // still names A.
    ASSERT_EQ(swaps.payloads.size(), 2u);
    EXPECT_EQ(swaps.payloads[0].OldAlly.get(), a.army);
    EXPECT_TRUE(swaps.payloads[0].IsSwapToNext);
    EXPECT_EQ(swaps.payloads[1].OldAlly.get(), a.army);
    EXPECT_FALSE(swaps.payloads[1].IsSwapToNext);
}

} // namespace
