// A shell's graphic faces its flight: the turn it is given matches the angle of the velocity
// plus the offset, in every direction and for any offset, under a parent turned or not.
#include "src/battle/ammunition/FaceVelocity2D.h"
#include "src/battle/entity_system/EntityDataSO.h"
#include "src/battle/entity_system/UpdateSystemManager.h"

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "tests/support/EntityRegistryFixture.h"

#include <cmath>
#include <memory>

namespace Ammo = MorvaGames::Velk43::Ammunition;
using namespace MorvaGames::EntitySystem;

namespace {

// Velocities go in through AngleAfter, which runs one frame of zero length and reads back the
// graphic's world angle. The first test compares that angle with atan2 of the velocity plus the
// offset; the second checks that a very slow body leaves the last angle alone. Shell and graphic
// keep their turn from one call to the next, and the second test relies on this.
class FaceVelocityTest : public TestSupport::EntityRegistryTest {
protected:
    void SetUp() override {
        EntityRegistryTest::SetUp();
        shell = Eng::GameObject::Create("Shell");
        // Off while the fields are filled in, so the component is first enabled with its registry,
        // body and graphic in place.
        shell->SetActive(false);
        body = shell->AddComponent<Eng::Rigidbody2D>();
        body->SetGravityScale(0.0f);
        graphic = Eng::GameObject::Create("Graphic", &shell->transform());
        face = shell->AddComponent<Ammo::FaceVelocity2D>();
        face->entityDataSO = registry;
        face->rb = body;
        face->graphic = &graphic->transform();
        shell->SetActive(true);
    }

    // The graphic's world turn about z after one frame flying at `v`.
    float AngleAfter(Eng::Vec2 v) {
        body->SetVelocity(v);
        Frame(0.0f); // no fixed step: the velocity stays as set
        // World rather than local angle, since the shell may be turned. It may differ from the
        // wanted angle by full turns, so the tests compare through DeltaAngle.
        return graphic->transform().rotation().eulerAngles().z;
    }

    Eng::GameObject* shell = nullptr;
    Eng::GameObject* graphic = nullptr;
    Eng::Rigidbody2D* body = nullptr;
    Ammo::FaceVelocity2D* face = nullptr;
};

TEST_F(FaceVelocityTest, TheGraphicFacesTheFlightInEveryDirection) {
    const Eng::Vec2 flights[] = {{3, 0},    {3, 3},     {0, 3},        {-3, 3},      {-3, 0},  {-3, -3},
                                 {0, -3},   {3, -3},    {-3, 1e-6f},   {-3, -1e-6f}, {1, -40}, {-0.05f, 0.01f},
                                 {25, 0.3f}, {-25, 0.3f}, {-25, -0.3f}};
    for (float offset : {-90.0f, 0.0f, 37.5f, 180.0f, -450.0f}) {
        for (bool turnedParent : {false, true}) {
            face->rotationOffset = offset;
            // With the shell at 70, flight (0, 3) and offset -90 want world angle 0, so the
            // graphic needs a local turn of -70.
            shell->transform().SetRotation(Eng::Quat::Euler(0.0f, 0.0f, turnedParent ? 70.0f : 0.0f));
            for (const Eng::Vec2& v : flights) {
                SCOPED_TRACE(testing::Message() << "v (" << v.x << ", " << v.y << ") offset " << offset
                                                << (turnedParent ? " under a turned parent" : ""));
                const float wanted = std::atan2(v.y, v.x) * Eng::Mathf::Rad2Deg + offset;
                EXPECT_NEAR(Eng::Mathf::DeltaAngle(wanted, AngleAfter(v)), 0.0f, 0.01f);
            }
        }
    }
}

TEST_F(FaceVelocityTest, AStillBodyKeepsTheGraphicsAngle) {
    face->rotationOffset = 0.0f;
    const float before = AngleAfter({0.0f, -5.0f});
    EXPECT_NEAR(Eng::Mathf::DeltaAngle(-90.0f, before), 0.0f, 0.01f);
    // A speed of about 0.028 must not turn the graphic, while the first test's slowest flight,
    // about 0.051, still must.
    EXPECT_NEAR(Eng::Mathf::DeltaAngle(before, AngleAfter({0.02f, 0.02f})), 0.0f, 1e-4f);
}

} // namespace
