// Movement: the speed formula, the joystick's sign-only run and the facing, the AI's direct run,
// and the jump with its single landing, all on a real body over real ground.
#include "tests/support/BattleWorld.h"
#include "content/battle/BattleContent.h"
#include "src/battle/entity_system/Entity2DHorizontalMovement.h"
#include "src/battle/entity_system/Entity2DTopDownMovement.h"
#include "src/battle/entity_system/Entity3DMovement.h"
#include "src/battle/entity_system/EntityDataSO.h"
#include "src/battle/entity_system/UpdateSystemManager.h"
#include "tests/support/EngineFixture.h"

#include "engine/physics2d/Physics2D.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace EB = MorvaGames::EntityBehaviours;
using MorvaGames::EntitySystem::EntityBehaviour;
using MorvaGames::InputControl::JoystickBase;

// Runs a callback in its entity update; it registers after the movement, so the walk (last to
// first) reaches it first, as a button press reaches the soldier before its own update.
class FrameHook : public EntityBehaviour {
public:
    std::function<void()> onUpdate;
    void OnUpdate() override {
        if (onUpdate) onUpdate();
    }
};

class MovementTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        registry = MorvaGames::EntitySystem::EntityDataSO::Create();
        Eng::GameObject::Create("Systems")->AddComponent<MorvaGames::EntitySystem::UpdateSystemManager>()->entityDataSO =
            registry;
        Content::ApplyBattlePhysicsSettings();
        TestSupport::AddBattleGround(0, 200);

        soldier = Eng::GameObject::Create("Soldier");
        soldier->SetActive(false);
        soldier->SetLayer(Content::BattleLayers::AllyUnit);
        soldier->transform().SetPosition({0, 0.5f, 0});
        body = soldier->AddComponent<Eng::Rigidbody2D>();
        body->SetFreezeRotation(true);
        auto* box = soldier->AddComponent<Eng::BoxCollider2D>();
        box->SetSize({0.5f, 1.0f});
        Eng::PhysicsMaterial2D slick;
        slick.friction = 0.0f; // soldiers slide: a run keeps its speed
        box->SetMaterial(slick);
        auto* feet = Eng::GameObject::Create("Feet", &soldier->transform());
        feet->transform().SetLocalPosition({0, -0.5f, 0});
        graphic = Eng::GameObject::Create("Graphic", &soldier->transform());
        move = soldier->AddComponent<EB::Entity2DHorizontalMovement>();
        move->entityDataSO = registry;
        move->defaultStatsDataMovement = {3.0f, 3.0f, 1};
        move->groundCheck = &feet->transform();
        move->groundLayer = Content::BattleLayers::Bit(Content::BattleLayers::Ground);
        move->graphicRotate = &graphic->transform();
        soldier->SetActive(true);
        Frames(10); // settle on the ground
    }
    JoystickBase* Stick(float x) {
        if (!stick) stick = Eng::GameObject::Create("Joystick")->AddComponent<JoystickBase>();
        stick->input = {x, 0.0f};
        return stick;
    }
    // One fixed step per frame, so each frame runs the movement's fixed step once.
    void Frame(float dt = 0.02f) { engine.Step(dt); }
    void Frames(int n, float dt = 0.02f) { engine.StepFrames(n, dt); }
    float FacingY() const { return graphic->transform().localEulerAngles().y; }

    std::shared_ptr<MorvaGames::EntitySystem::EntityDataSO> registry;
    Eng::GameObject* soldier = nullptr;
    Eng::GameObject* graphic = nullptr;
    Eng::Rigidbody2D* body = nullptr;
    EB::Entity2DHorizontalMovement* move = nullptr;
    JoystickBase* stick = nullptr;
};

TEST(StatsDataMovementTest, SpeedIsTheProductClampedToZeroAndTheCap) {
    struct Case {
        float speed, maxSpeed;
        int percentage;
        float expected;
    } cases[] = {{2, 5, 3, 5}, {2, 5, -3, 0}, {1, 5, 1, 1}, {-2, 5, 1, 0}, {4, 0, 1, 0}};
    for (auto& c : cases)
        EXPECT_FLOAT_EQ((EB::StatsDataMovement{c.speed, c.maxSpeed, c.percentage}).GetSpeed(), c.expected)
            << c.speed << " x " << c.percentage;
}

TEST_F(MovementTest, JoystickRunsAtFullSpeedByItsSignAndReleaseKeepsTheFacing) {
    EXPECT_TRUE(move->IsGrounding());
    move->SetJoystick(Stick(0.5f)); // half way right
    Frame();
    EXPECT_FLOAT_EQ(body->velocity().x, 3.0f);
    EXPECT_TRUE(move->IsMovingX());
    EXPECT_TRUE(move->isRightDir);
    Stick(-0.2f);
    Frame();
    EXPECT_FLOAT_EQ(body->velocity().x, -3.0f);
    EXPECT_NEAR(FacingY(), 180.0f, 1e-3f);
    Stick(0.0f);
    Frame();
    EXPECT_FLOAT_EQ(body->velocity().x, 0.0f);
    EXPECT_FALSE(move->isRightDir); // the last push still decides the facing
    EXPECT_NEAR(FacingY(), 180.0f, 1e-3f);
}

TEST_F(MovementTest, AiRunIsKeptWithoutJoystickAndStopsWhenMovingIsNotAllowed) {
    move->Moving(1.0f);
    Frames(5);
    EXPECT_NEAR(body->velocity().x, 3.0f, 1e-3f); // the fixed-step Moving() leaves it alone
    move->Moving(-1.0f);
    EXPECT_NEAR(FacingY(), 180.0f, 1e-3f);
    move->SetCanMove(false);
    EXPECT_FLOAT_EQ(body->velocity().x, 0.0f);
    // Our reading: the AI's run honours canMove too, so a soldier frozen for a throw or for the
    // end of the battle does not walk on.
    move->Moving(1.0f);
    Frame();
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-3f);
    move->SetCanMove(true);
    move->Moving(1.0f);
    Frame();
    move->SetCanMove(true); // allowing again also stops the body for that instant
    EXPECT_FLOAT_EQ(body->velocity().x, 0.0f);
}

TEST_F(MovementTest, JumpLeavesTheGroundAndLandsOnceNotInItsTakeOffFrame) {
    int landings = 0;
    move->OnJumpEnd = [&] { ++landings; };
    auto* hookObject = Eng::GameObject::Create("Button");
    hookObject->SetActive(false);
    auto* hook = hookObject->AddComponent<FrameHook>();
    hook->entityDataSO = registry;
    hookObject->SetActive(true);
    bool jumpNow = true;
    hook->onUpdate = [&] {
        if (jumpNow) move->Jumping();
        jumpNow = false;
    };
    Frame(); // the take-off frame: its ground check still finds the feet on the ground
    EXPECT_EQ(landings, 0);
    EXPECT_FALSE(move->IsGrounding());
    Frames(5);
    EXPECT_GT(soldier->transform().position().y, 0.8f);
    move->Jumping(); // in the air: nothing
    Frame();
    EXPECT_LT(body->velocity().y, 5.0f);
    Frames(90);
    EXPECT_EQ(landings, 1);
    EXPECT_TRUE(move->IsGrounding());
}

TEST_F(MovementTest, TopDownAndCharacterMovementsFollowTheStickDirection) {
    auto* top = Eng::GameObject::Create("TopDown");
    top->SetActive(false);
    auto* topBody = top->AddComponent<Eng::Rigidbody2D>();
    topBody->SetGravityScale(0.0f);
    auto* topMove = top->AddComponent<EB::Entity2DTopDownMovement>();
    topMove->entityDataSO = registry;
    topMove->defaultStatsDataMovement = {2.0f, 10.0f, 1};
    top->SetActive(true);
    auto* walker = Eng::GameObject::Create("Walker");
    walker->SetActive(false);
    walker->AddComponent<Eng::CharacterController>();
    auto* walk = walker->AddComponent<EB::Entity3DMovement>();
    walk->entityDataSO = registry;
    walk->defaultStatsDataMovement = {2.0f, 10.0f, 1};
    walker->SetActive(true);
    Frame();
    EXPECT_FLOAT_EQ(topBody->velocity().x, 0.0f); // no joystick: still
    auto* s = Stick(0.6f);
    s->input = {0.6f, 0.8f};
    topMove->SetJoystick(s);
    walk->SetJoystick(s);
    Frame(0.25f);
    EXPECT_NEAR(topBody->velocity().x, 1.2f, 1e-4f);
    EXPECT_NEAR(topBody->velocity().y, 1.6f, 1e-4f);
    EXPECT_NEAR(walker->transform().position().x, 0.3f, 1e-4f);
    EXPECT_NEAR(walker->transform().position().y, 0.4f, 1e-4f);
}

} // namespace
