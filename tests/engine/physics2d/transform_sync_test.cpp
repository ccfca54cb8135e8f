// When a transform write reaches the physics: the write itself queues the body or collider for
// the next step or query, whoever wrote it and whoever reads Transform::hasChanged afterwards.
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "tests/support/EngineFixture.h"

#include <functional>
#include <string>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

constexpr float kStep = 0.02f;

// Runs `onEnter` inside its object's trigger enter.
class EnterHook : public Behaviour {
public:
    std::function<void()> onEnter;
    int enters = 0;
    void OnTriggerEnter2D(Collider2D&) override {
        ++enters;
        if (onEnter) onEnter();
    }
};

class TransformSyncTest : public EngineTest {
protected:
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
    static GameObject* Make(const std::string& name, Vec2 pos, Transform* parent = nullptr) {
        auto* go = GameObject::Create(name, parent);
        go->transform().SetPosition({pos.x, pos.y, 0.0f});
        return go;
    }
    static Rigidbody2D* Body(GameObject* go, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        rb->SetGravityScale(0.0f);
        return rb;
    }
    static BoxCollider2D* Box(GameObject* go, Vec2 size = {1, 1}) {
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        return box;
    }
};

} // namespace

// Each way a pose can change under a body or a collider: the physics sees the new pose at the
// next query and the next step, and nothing is left at the old one.
TEST_F(TransformSyncTest, EveryWayAPoseChangesReachesThePhysics) {
    enum Way { ParentMoved, HasChangedClearedByAnother, ReenabledAfterMovingWhileDisabled,
               ChildColliderMovedOnItsBody, StaticColliderParentTurned, Reparented };
    struct Case {
        const char* name;
        Way way;
        Vec2 expect; // where the collider is afterwards
    };
    const Case cases[] = {
        {"parent moved", ParentMoved, {40, 5}},
        {"hasChanged cleared by another reader", HasChangedClearedByAnother, {-30, 2}},
        {"re-enabled after moving while disabled", ReenabledAfterMovingWhileDisabled, {12, -8}},
        {"child collider moved on its body", ChildColliderMovedOnItsBody, {3, 4}},
        {"static collider's parent turned", StaticColliderParentTurned, {0, 6}},
        {"re-parented under a moved object", Reparented, {25, 25}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* holder = Make("Holder", {0, 0});
        auto* thing = Make("Thing", {0, 0}, &holder->transform());
        Rigidbody2D* rb = nullptr;
        BoxCollider2D* box = nullptr;
        switch (k.way) {
        case ParentMoved:
            rb = Body(thing);
            box = Box(thing);
            Steps(1);
            holder->transform().SetPosition({40, 5, 0});
            break;
        case HasChangedClearedByAnother:
            rb = Body(thing);
            box = Box(thing);
            Steps(1);
            thing->transform().SetPosition({-30, 2, 0});
            thing->transform().hasChanged = false;
            break;
        case ReenabledAfterMovingWhileDisabled:
            rb = Body(thing);
            box = Box(thing);
            Steps(1);
            thing->SetActive(false);
            Steps(1);
            thing->transform().SetPosition({12, -8, 0});
            Steps(1);
            thing->SetActive(true);
            break;
        case ChildColliderMovedOnItsBody: {
            rb = Body(holder, RigidbodyType2D::Kinematic);
            box = Box(thing);
            Steps(1);
            thing->transform().SetLocalPosition({3, 4, 0});
            break;
        }
        case StaticColliderParentTurned:
            thing->transform().SetLocalPosition({6, 0, 0});
            box = Box(thing);
            Steps(1);
            holder->transform().SetEulerAngles({0, 0, 90});
            break;
        case Reparented: {
            box = Box(thing);
            rb = Body(thing, RigidbodyType2D::Kinematic);
            auto* other = Make("Other", {25, 25});
            thing->transform().SetLocalPosition({0, 0, 0});
            Steps(1);
            thing->transform().SetParent(&other->transform(), false);
            break;
        }
        }
        // Seen by a query before any step, and still there after steps.
        EXPECT_EQ(Physics2D::OverlapPoint(k.expect), box);
        EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
        Steps(2);
        EXPECT_EQ(Physics2D::OverlapPoint(k.expect), box);
        if (rb && rb->gameObject().transform().position().xy() == thing->transform().position().xy()) {
            EXPECT_NEAR(rb->position().x, k.expect.x, 1e-4f);
            EXPECT_NEAR(rb->position().y, k.expect.y, 1e-4f);
        }
        Destroy(holder);
        if (k.way == Reparented) Destroy(thing);
        Steps(1);
    }
    EXPECT_EQ(PhysicsWorld2D::Get().colliderCount(), 0);
}

// A write made inside a contact callback (after the step, before the write-back of the next one)
// teleports the body before the next step; the write-back of the step after it starts from there.
TEST_F(TransformSyncTest, AWriteInsideAContactCallbackTeleportsBeforeTheNextStep) {
    auto* zone = Make("Zone", {0, 0});
    auto* area = Box(zone, {2, 2});
    area->SetIsTrigger(true);
    auto* runner = Make("Runner", {-3, 0});
    auto* rb = Body(runner);
    Box(runner, {0.5f, 0.5f});
    auto* hook = runner->AddComponent<EnterHook>();
    hook->onEnter = [&] { runner->transform().SetPosition({50, 10, 0}); };
    rb->SetVelocity({10, 0});
    for (int i = 0; i < 30 && hook->enters == 0; ++i) Steps(1);
    ASSERT_EQ(hook->enters, 1);
    // Not yet stepped: a query finds the body where the callback put it.
    EXPECT_EQ(Physics2D::OverlapPoint({50, 10}), runner->GetComponent<BoxCollider2D>());
    EXPECT_NEAR(rb->position().x, 50.0f, 1e-4f);
    Steps(1);
    EXPECT_NEAR(runner->transform().position().x, 50.0f + 10.0f * kStep, 1e-3f);
    EXPECT_NEAR(runner->transform().position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 10.0f, 1e-4f);
    EXPECT_FALSE(runner->GetComponent<BoxCollider2D>()->IsTouching(*area));
}
