// Per-difficulty tuning: each picker applies its difficulty's entry once and leaves the scene's
// own value without one; a projectile template's effect override does not outlive its battle.
#include "src/battle/ammunition/Ballistic.h"
#include "src/battle/ammunition/ExplodeEffect.h"
#include "src/battle/control/BallisticEffectDiffController.h"
#include "src/battle/control/EnableDiffController.h"
#include "src/battle/control/EnemyCallArtilleryDiffController.h"
#include "src/battle/control/GameDiffView.h"
#include "src/core/language/LocaleHelper.h"
#include "tests/support/ArtilleryFixture.h"

#include "engine/assets/Assets.h"
#include "engine/di/Container.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace Ctl = Velk21::GameBattleController;
namespace Ammo = MorvaGames::Velk43::Ammunition;

// Checks the per-difficulty pickers by playing one difficulty at a time. A test sets the
// difficulty through Play, adds an injected but inactive picker, fills in its entries and target,
// then activates its object and compares the target with the entry. That order matters, because a
// picker does its work once its object goes active. Objects without an entry for the difficulty
// must come out exactly as the test placed them.
class DifficultyTest : public TestSupport::ArtilleryTest {
protected:
    void SetUp() override {
        ArtilleryTest::SetUp();
        // Play writes through this pointer, so it has to be set before any test body runs.
        holder.data = std::make_shared<MapBattleDataRuntime>();
        Eng::DI::ContainerBuilder builder;
        builder.RegisterInstance(holder);
        root = builder.Build();
    }
    void Play(BattleDiffType diff) { holder.data->currentDiffType = diff; }
    // Adds a picker to a new inactive object and injects it, as the battle scope would.
    template <class T>
    T* Picker(const char* name) {
        auto* go = Eng::GameObject::Create(name);
        // Kept inactive so the test can still set the entries and the target; the caller activates
        // the object when they are complete.
        go->SetActive(false);
        T* picker = go->AddComponent<T>();
        // Injection comes before activation, so whatever the picker does on activation can already
        // read the difficulty.
        root->Inject(static_cast<Eng::Component&>(*picker));
        return picker;
    }

    MapBattleDataHolder holder;
    std::shared_ptr<Eng::DI::Container> root;
};

TEST_F(DifficultyTest, EnemyCallsAreTunedToTheDifficultyBeingPlayed) {
    struct Case {
        BattleDiffType diff;
        float interval, startDelay, timer;
    };
    // The Hard row shows that the delay field keeps the raw -1 while the timer is held at 0, so
    // the two are checked apart.
    const Case cases[] = {
        {BattleDiffType::Normal, 12.0f, 20.0f, 20.0f},
        {BattleDiffType::Hard, 9.0f, -1.0f, 0.0f},    // a negative first delay starts the timer at 0
        {BattleDiffType::VeryHard, 3.0f, 8.0f, 8.0f}, // no entry: the scene's own values stay
    };
    for (const Case& c : cases) {
        Play(c.diff);
        auto* go = Eng::GameObject::Create("EnemyCall");
        go->SetActive(false);
        auto* command = go->AddComponent<MorvaGames::Velk21::GameBattleController::EnemyCallArtilleryCommand>();
        command->entityDataSO = registry;
        // Plays the part of the scene's own delay. The interval is not set here, so the 3.0
        // expected for VeryHard is what the component starts with.
        command->startDelay = 8.0f;
        // The command goes active before its picker exists, so the picker has to retune a command
        // that is already live, its timer included.
        go->SetActive(true);
        auto* picker = Picker<Ctl::EnemyCallArtilleryDiffController>("EnemyCallDiff");
        picker->diffData = {{BattleDiffType::Normal, {12.0f, 20.0f}}, {BattleDiffType::Hard, {9.0f, -1.0f}}};
        picker->enemyCallArtillery = command;
        picker->gameObject().SetActive(true);
        command->enabledAutoCall = false; // keep the timer as set
        Frame();
        // The difficulty's number is printed on a failure, since all the cases share these lines.
        EXPECT_FLOAT_EQ(command->intervalSeconds, c.interval) << static_cast<int>(c.diff);
        EXPECT_FLOAT_EQ(command->startDelay, c.startDelay);
        EXPECT_FLOAT_EQ(command->Timer(), c.timer);
    }
}

TEST_F(DifficultyTest, ObjectsAndTheBadgeFollowTheirDifficultysEntry) {
    auto* normalIcon = Eng::Sprite::MakeRect("diff_icon_1", {1, 1});
    auto* hardIcon = Eng::Sprite::MakeRect("diff_icon_2", {1, 1});
    struct Case {
        BattleDiffType diff;
        bool active;
        Eng::Sprite* icon;
        const char* key; // nullptr: the badge keeps its text
    };
    const Case cases[] = {
        {BattleDiffType::Normal, false, normalIcon, "diff_1_str"},
        {BattleDiffType::Hard, true, hardIcon, "diff_2_str"},
        {BattleDiffType::VeryHard, true, nullptr, nullptr}, // no entries: as placed
    };
    for (const Case& c : cases) {
        Play(c.diff);
        // A new object starts active, so only the Normal entry makes a visible change here; Hard
        // asks for the state the object already has.
        auto* target = Eng::GameObject::Create("Bunker");
        auto* enable = Picker<Ctl::EnableDiffController>("EnableDiff");
        enable->diffData = {{BattleDiffType::Normal, {false}}, {BattleDiffType::Hard, {true}}};
        enable->objEnable = target;
        enable->gameObject().SetActive(true);

        auto* badge = Picker<Ctl::GameDiffView>("Badge");
        // The new image has no sprite, so a null sprite after the VeryHard round means the badge
        // left it alone.
        badge->icon = Eng::GameObject::Create("Icon")->AddComponent<Eng::Image>();
        badge->txtDiff = Eng::GameObject::Create("Text")->AddComponent<Eng::Text>();
        // A marker text, so that a badge without an entry can be told from one that wrote
        // something.
        badge->txtDiff->SetText("placed");
        badge->diffData = {{BattleDiffType::Normal, {normalIcon}}, {BattleDiffType::Hard, {hardIcon}}};
        badge->gameObject().SetActive(true);
        Frame();

        EXPECT_EQ(target->activeSelf(), c.active) << static_cast<int>(c.diff);
        EXPECT_EQ(badge->icon->sprite(), c.icon);
        // The expected text goes through the same lookup as the badge, so this holds the badge to
        // its key and not to the wording of one language.
        EXPECT_EQ(badge->txtDiff->text(), c.key ? MorvaGames::LocaleHelper::GetLocale(c.key) : std::string("placed"));
    }
}

TEST_F(DifficultyTest, AProjectileTemplatesEffectOverrideEndsWithItsBattle) {
    auto makeEffect = [this](const char* name) {
        auto* tpl = Eng::Assets::CreateTemplate(name);
        auto* fx = tpl->AddComponent<Ammo::ExplodeEffect>();
        fx->entityDataSO = registry;
        return fx;
    };
    Ammo::Effect* plain = makeEffect("Blast");
    Ammo::Effect* heavy = makeEffect("HeavyBlast");
    auto* shellTpl = Eng::Assets::CreateTemplate("Shell");
    auto* shell = shellTpl->AddComponent<Ammo::Bullet>();
    shell->entityDataSO = registry;
    shell->effectUsing = plain;

    // A VeryHard battle swaps in the heavy blast on the shared template...
    Play(BattleDiffType::VeryHard);
    auto* picker = Picker<Ctl::BallisticEffectDiffController>("ShellDiff");
    picker->ballistic = shell;
    picker->diffData = {{BattleDiffType::VeryHard, {heavy}}};
    picker->gameObject().SetActive(true);
    // Checked without a frame in between: activation alone must have swapped the effect.
    EXPECT_EQ(shell->effectUsing.get(), heavy);

    // ...and its end gives the template back its own blast, so a Normal battle without an entry
    // fires the plain one.
    Eng::Object::Destroy(&picker->gameObject());
    // Destroy is deferred, so the picker gives the blast back only once this frame has run.
    Frame();
    EXPECT_EQ(shell->effectUsing.get(), plain);
    Play(BattleDiffType::Normal);
    auto* next = Picker<Ctl::BallisticEffectDiffController>("ShellDiff");
    next->ballistic = shell;
    // The only entry is for another difficulty, so this picker changes nothing. An override left
    // over from the first battle would still show as the heavy blast below.
    next->diffData = {{BattleDiffType::VeryHard, {heavy}}};
    next->gameObject().SetActive(true);
    Frame();
    EXPECT_EQ(shell->effectUsing.get(), plain);
}

} // namespace
