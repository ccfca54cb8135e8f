// The gun controls driven by pointer input through the engine: tap picking with its click
// threshold and ignored UI, pick marks, focus buttons, the attack panel and its stock check, and
// the barrel-angle drag with its sound and range label.
#include "src/battle/ammunition/ButtonAttackWeaponByMessage.h"
#include "src/battle/ammunition/PickWeaponManager.h"
#include "src/battle/ammunition/UICannonAttack.h"
#include "src/battle/ammunition/UIRotationBarrel.h"
#include "src/battle/ammunition/WeaponRayCatching.h"
#include "tests/support/AimFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace AimTesting;
using Ammo::PickWeaponPayload;
using Ammo::WeaponState;
using Eng::Vec2;
using MorvaMessage::MorvaPipe;
using TestSupport::Hud;

// The battle HUD of the gun controls over two mortars: a full-screen camera-drag surface that
// picking ignores, a mini-map panel that blocks it, the attack panel (button and gauge) and the
// angle panel (drag handle, slider, range label), and a focus button for the second gun.
class AimControlsTest : public AimTest {
protected:
    void SetUp() override {
        AimTest::SetUp();
        StartStock(3);
        auto withMark = [](Gun& g) {
            auto* container = Eng::GameObject::Create("MarkContainer", &g.root->transform());
            auto* mark = Eng::GameObject::Create("PickedMark", &container->transform());
            mark->SetActive(false);
            auto* catching = g.root->AddComponent<Ammo::WeaponRayCatching>();
            catching->weapon = g.mortar;
            catching->pickedMarkContainer = container;
            catching->pickedMark = mark;
        };
        gunA = MakeMortar("GunA", {2, 0}, 1, withMark);
        gunB = MakeMortar("GunB", {-2, 0}, 2, withMark);

        hud->Panel("CameraDraging", nullptr, {1920, 1080});
        minimap = hud->Panel("Minimap", nullptr, {300, 200}, {-800, 400});

        auto* attackPanel = hud->Panel("AttackPanel", nullptr, {300, 300}, {700, -300}, false);
        auto* buttonRect = hud->Panel("AttackButton", attackPanel, {150, 150});
        attackButton = buttonRect->gameObject().AddComponent<Eng::Button>();
        gauge = hud->Panel("Gauge", attackPanel, {150, 20}, {0, 100}, false)->gameObject().AddComponent<Eng::Image>();
        gauge->SetRaycastTarget(false);
        auto* attackGo = Eng::GameObject::Create("UICannonAttack");
        attackGo->SetActive(false);
        attack = attackGo->AddComponent<Ammo::UICannonAttack>();
        attack->entityDataSO = registry;
        attack->contentUI = &attackPanel->gameObject();
        attack->btnAttack = attackButton;
        attack->imgCooldownWeapon = gauge;
        attack->inventory = stock;
        attackGo->SetActive(true);

        auto* anglePanel = hud->Panel("AnglePanel", nullptr, {300, 400}, {-700, -300}, false);
        auto* handle = hud->Panel("AngleDrag", anglePanel, {200, 200});
        auto* drag = handle->gameObject().AddComponent<UIDragItem>();
        slider = hud->Panel("AngleSlider", anglePanel, {40, 300}, {120, 0}, false)->gameObject().AddComponent<Eng::Slider>();
        rangeLabel = hud->Label("RangeLabel", anglePanel);
        angleSound = Eng::AudioClip::Create("angle_tick", Eng::AudioSynth::Tone(660, 0.02f));
        auto* barrelGo = Eng::GameObject::Create("UIRotationBarrel");
        barrelGo->SetActive(false);
        barrel = barrelGo->AddComponent<Ammo::UIRotationBarrel>();
        barrel->contentUI = &anglePanel->gameObject();
        barrel->dragItem = drag;
        barrel->sliderDrag = slider;
        barrel->txtRangeFire = rangeLabel;
        barrel->sfxChangeAngle = angleSound;
        barrel->ratio = 0.01f;
        barrelGo->SetActive(true);
        dragHandle = Hud::ScreenOf(*handle);

        auto* focusRect = hud->Panel("FocusGunB", nullptr, {100, 100}, {0, 450});
        focusRect->gameObject().SetActive(false);
        auto* focus = focusRect->gameObject().AddComponent<Ammo::ButtonAttackWeaponByMessage>();
        focus->id = 2;
        focus->buttonAttack = focusRect->gameObject().AddComponent<Eng::Button>();
        focus->gameObject().SetActive(true);
        focusButton = Hud::ScreenOf(*focusRect);

        auto* pickerGo = Eng::GameObject::Create("PickWeaponManager");
        pickerGo->SetActive(false);
        picker = pickerGo->AddComponent<Ammo::PickWeaponManager>();
        picker->entityDataSO = registry;
        picker->raycastLayerMask = Content::BattleLayers::Bit(Content::BattleLayers::AllyGun);
        picker->uiNamesToIgnore = {"CameraDraging"};
        pickerGo->SetActive(true);
        Frame(); // everything starts; the canvas is laid out
        attackButtonAt = Hud::ScreenOf(*buttonRect);
    }

    bool AttackShown() const { return attack->contentUI->activeSelf(); }
    bool AngleShown() const { return barrel->contentUI->activeSelf(); }
    static bool MarkShown(const Gun& g) { return g.root->GetComponent<Ammo::WeaponRayCatching>()->pickedMark->activeSelf(); }
    void Click(Vec2 at) {
        Hud::Press(at);
        Frame();
        Hud::Release(at);
        Frame();
    }
    // Presses the angle handle, moves it by each step (pixels up) in its own frame, releases.
    void DragAngle(std::initializer_list<float> steps) {
        Vec2 at = dragHandle;
        Hud::Press(at);
        Frame();
        for (float dy : steps) {
            at.y += dy;
            Hud::MoveTo(at);
            Frame();
        }
        Hud::Release(at);
        Frame();
    }

    Gun gunA, gunB;
    Eng::RectTransform* minimap = nullptr;
    Eng::Button* attackButton = nullptr;
    Eng::Image* gauge = nullptr;
    Ammo::UICannonAttack* attack = nullptr;
    Eng::Slider* slider = nullptr;
    Eng::Text* rangeLabel = nullptr;
    Eng::AudioClip* angleSound = nullptr;
    Ammo::UIRotationBarrel* barrel = nullptr;
    Ammo::PickWeaponManager* picker = nullptr;
    Vec2 dragHandle, attackButtonAt, focusButton;
};

TEST_F(AimControlsTest, ATapPicksTheGunUnderItOnlyWithinTheThresholdAndOffBlockingUI) {
    struct Row {
        const char* name;
        Vec2 press;
        Vec2 drift;
        bool picks;
    };
    const Vec2 onGun = ScreenAt({2, 0});
    const Vec2 onMinimap = Hud::ScreenOf(*minimap);
    const Row rows[] = {
        {"still tap", onGun, {0, 0}, true},
        {"moved 5 px", onGun, {3, 4}, true},
        {"moved 6 px", onGun, {0, 6}, false},
        {"pressed on the minimap", onMinimap, {0, 0}, false},
        {"pressed on the minimap, released on the gun", onMinimap, onGun - onMinimap, false},
    };
    for (const auto& r : rows) {
        Heard<PickWeaponPayload> picks;
        Tap(r.press, r.drift);
        ASSERT_EQ(picks.payloads.size(), r.picks ? 1u : 0u) << r.name;
        if (r.picks) {
            EXPECT_EQ(picks.payloads[0].Weapon.get(), gunA.root) << r.name;
        }
    }
}

TEST_F(AimControlsTest, AnUntappedDragKeepsThePickAndAnEmptyTapClearsPanelsAndMarksButNotTheGunsHeld) {
    Tap(ScreenAt({2, 0}));
    ASSERT_TRUE(AttackShown());
    EXPECT_TRUE(AngleShown());
    EXPECT_TRUE(MarkShown(gunA));
    EXPECT_FALSE(MarkShown(gunB));

    Tap(ScreenAt({-2, 0}), {0, 6}); // a drag over gun B is no tap
    EXPECT_EQ(attack->CurrentWeapon(), gunA.controller);
    EXPECT_TRUE(MarkShown(gunA));

    Heard<PickWeaponPayload> picks;
    Tap(ScreenAt({0, 3})); // empty ground
    ASSERT_EQ(picks.payloads.size(), 1u);
    EXPECT_EQ(picks.payloads[0].Weapon.get(), nullptr);
    EXPECT_FALSE(AttackShown());
    EXPECT_FALSE(AngleShown());
    EXPECT_FALSE(MarkShown(gunA));
    EXPECT_FALSE(MarkShown(gunB));
    EXPECT_EQ(attack->CurrentWeapon(), gunA.controller);
    EXPECT_EQ(barrel->CurrentWeapon(), gunA.controller);
}

TEST_F(AimControlsTest, PickingFollowsTheEnableSwitch) {
    Heard<PickWeaponPayload> picks;
    MorvaPipe::Publish(Ammo::PickWeaponEnablePayload{false});
    Tap(ScreenAt({2, 0}));
    EXPECT_TRUE(picks.payloads.empty());
    MorvaPipe::Publish(Ammo::PickWeaponEnablePayload{true});
    Tap(ScreenAt({2, 0}));
    EXPECT_EQ(picks.payloads.size(), 1u);
}

TEST_F(AimControlsTest, TheFocusButtonPicksItsGun) {
    Click(focusButton);
    EXPECT_EQ(attack->CurrentWeapon(), gunB.controller);
    EXPECT_TRUE(AttackShown());
    EXPECT_TRUE(MarkShown(gunB));
    EXPECT_FALSE(MarkShown(gunA));
}

TEST_F(AimControlsTest, TheAttackButtonFiresOnlyAReadyGunTheStockCanPayAndFollowsTheReload) {
    Tap(ScreenAt({2, 0}));
    ASSERT_EQ(gunA.mortar->State(), WeaponState::Ready);
    EXPECT_TRUE(attackButton->interactable());
    Click(attackButtonAt);
    EXPECT_NE(gunA.mortar->State(), WeaponState::Ready);
    // The button does not charge the stock: the weapon's own listeners do.
    EXPECT_EQ(stock->GetQuantityItemInGame(Cat::Bullet, Item::Bullet_Mortar_60mm), 3);

    Frames(5); // into the reload
    ASSERT_EQ(gunA.mortar->State(), WeaponState::Reloading);
    EXPECT_FALSE(attackButton->interactable());
    // The panel reads the reload before the gun counts down in the frame.
    EXPECT_NEAR(gauge->fillAmount(), (gunA.mortar->CurrentCoolDown + 1.0f / 60.0f) / gunA.mortar->MaxCoolDown(), 1e-4f);
    EXPECT_LT(gauge->fillAmount(), 1.0f);
    EXPECT_GT(gauge->fillAmount(), 0.0f);
    Click(attackButtonAt); // ignored while reloading
    EXPECT_EQ(gunA.mortar->State(), WeaponState::Reloading);

    Frames(70);
    ASSERT_EQ(gunA.mortar->State(), WeaponState::Ready);
    EXPECT_TRUE(attackButton->interactable());

    stock->ChangeQuantityItemInGame(Cat::Bullet, Item::Bullet_Mortar_60mm, -3);
    Click(attackButtonAt); // nothing left to pay a shot
    EXPECT_EQ(gunA.mortar->State(), WeaponState::Ready);

    attack->inventory = nullptr; // a practice field without a stock fires unchecked
    Click(attackButtonAt);
    EXPECT_NE(gunA.mortar->State(), WeaponState::Ready);
}

TEST_F(AimControlsTest, ADestroyedPickedGunClearsThePickEveryFrameUntilAnotherIsPicked) {
    Tap(ScreenAt({2, 0}));
    auto* container = gunA.root->GetComponent<Ammo::WeaponRayCatching>()->pickedMarkContainer.get();
    Heard<PickWeaponPayload> picks;
    gunA.mortar->Destroyed();
    EXPECT_FALSE(container->activeSelf());
    Frames(3);
    EXPECT_EQ(picks.payloads.size(), 3u);
    for (const auto& p : picks.payloads) EXPECT_EQ(p.Weapon.get(), nullptr);
    EXPECT_FALSE(AttackShown());

    Tap(ScreenAt({2, 0})); // a destroyed gun shows no panel and no mark
    EXPECT_FALSE(AttackShown());
    EXPECT_FALSE(AngleShown());
    EXPECT_FALSE(MarkShown(gunA));

    Tap(ScreenAt({-2, 0}));
    picks.payloads.clear();
    Frames(3);
    EXPECT_TRUE(picks.payloads.empty());
    EXPECT_TRUE(AttackShown());
}

TEST_F(AimControlsTest, TheAngleDragMovesTheSliderWithinTheBarrelLimitsAndTurnsTheBarrel) {
    Tap(ScreenAt({2, 0}));
    ASSERT_TRUE(AngleShown());
    EXPECT_FLOAT_EQ(slider->minValue(), 45.0f);
    EXPECT_FLOAT_EQ(slider->maxValue(), 85.0f);
    EXPECT_FLOAT_EQ(slider->value(), 45.0f);

    DragAngle({100}); // 100 px x 0.01 x 40 degrees
    EXPECT_FLOAT_EQ(slider->value(), 85.0f);
    EXPECT_NEAR(gunA.rotate->CurrentAngle(), 85.0f, 1e-4f);
    EXPECT_NEAR(gunA.mortar->BarrelAngle(), 85.0f, 1e-3f);
    DragAngle({50});
    EXPECT_FLOAT_EQ(slider->value(), 85.0f);
    DragAngle({-25});
    EXPECT_NEAR(slider->value(), 75.0f, 1e-4f);
    EXPECT_NEAR(gunA.rotate->CurrentAngle(), 75.0f, 1e-4f);

    // Another gun's pick reads its own angle.
    Tap(ScreenAt({-2, 0}));
    EXPECT_FLOAT_EQ(slider->value(), 45.0f);
}

TEST_F(AimControlsTest, TheAngleSoundPlaysOncePerChangeThresholdFromTheRememberedAngle) {
    Tap(ScreenAt({2, 0}));
    barrel->ratio = 0.025f; // one degree per pixel over 45..85
    DragAngle({-20, -4}); // the slider stays at its minimum: no change, no sound
    EXPECT_EQ(Plays("angle_tick"), 0);
    DragAngle({12, 4}); // 57 (12 from 45: sound, 57 remembered), then 61 (4 from 57: none)
    EXPECT_EQ(Plays("angle_tick"), 1);
    DragAngle({-11, 1}); // 50 (7 from 57: sound), then 51 (1 from 50: none)
    EXPECT_EQ(Plays("angle_tick"), 2);
    DragAngle({-10, 14, 1}); // 45 at the minimum (5 from 50: sound), 59 (14: sound), 60 (1: none)
    EXPECT_EQ(Plays("angle_tick"), 4);
}

TEST_F(AimControlsTest, TheRangeLabelShowsTheMortarRangeInWholeMetres) {
    gunA.mortar->gravity = 9.81f;
    gunA.mortar->initialVelocity = std::sqrt(20.95f * 9.81f); // range 20.95 at 45 degrees
    Tap(ScreenAt({2, 0}));
    EXPECT_EQ(rangeLabel->text(), "104m");
}

} // namespace

namespace {

TEST_F(AimControlsTest, AGunWithoutBarrelControlHidesTheAngleControlAndLeavesItsGunHeld) {
    Tap(ScreenAt({2, 0}));
    gunB.controller->rotateController = nullptr;
    Tap(ScreenAt({-2, 0}));
    EXPECT_TRUE(AttackShown());
    EXPECT_EQ(attack->CurrentWeapon(), gunB.controller);
    EXPECT_FALSE(AngleShown());
    EXPECT_EQ(barrel->CurrentWeapon(), gunA.controller);
    DragAngle({40}); // the hidden handle takes no drag
    EXPECT_FLOAT_EQ(gunA.rotate->CurrentAngle(), 45.0f);
}

} // namespace
