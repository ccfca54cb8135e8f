// 2D physics: contacts dispatched after the step, the layer matrix, queries, mirrored geometry,
// transform sync both ways, constraints, the area effector and changes made inside callbacks.
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

// Seconds per step, so 50 steps simulate one second. The step counts and expected distances below
// rest on this value.
constexpr float kStep = 0.02f;

// Counts the physics callbacks its object receives; optional reactions run inside them.
class ContactLog : public Behaviour {
public:
    int collisionEnters = 0, collisionStays = 0, collisionExits = 0;
    int triggerEnters = 0, triggerStays = 0, triggerExits = 0;
    // A copy of the most recent enter, so a test can look at it after the step has finished.
    Collision2D lastCollision;
    std::vector<Collider2D*> triggerOthers;
    // The hooks run after the counter and the record are updated, so a handler that deactivates or
    // destroys its own object does not lose the event being counted.
    std::function<void(ContactLog&, Collider2D&)> onTriggerEnter;
    std::function<void(ContactLog&, const Collision2D&)> onCollisionEnter;

    void OnCollisionEnter2D(const Collision2D& c) override {
        ++collisionEnters;
        lastCollision = c;
        if (onCollisionEnter) onCollisionEnter(*this, c);
    }
    void OnCollisionStay2D(const Collision2D&) override { ++collisionStays; }
    void OnCollisionExit2D(const Collision2D&) override { ++collisionExits; }
    void OnTriggerEnter2D(Collider2D& other) override {
        ++triggerEnters;
        triggerOthers.push_back(&other);
        if (onTriggerEnter) onTriggerEnter(*this, other);
    }
    void OnTriggerStay2D(Collider2D&) override { ++triggerStays; }
    void OnTriggerExit2D(Collider2D&) override { ++triggerExits; }
};

class Physics2DTest : public EngineTest {
protected:
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }

    // Writes a world position with z at 0, even when a parent is given; tests that want a child
    // offset set the local position afterwards.
    static GameObject* Make(const std::string& name, Vec2 pos, int layer = 0, Transform* parent = nullptr) {
        auto* go = GameObject::Create(name, parent);
        go->SetLayer(layer);
        go->transform().SetPosition({pos.x, pos.y, 0.0f});
        return go;
    }
    static BoxCollider2D* AddBox(GameObject* go, Vec2 size, bool trigger = false) {
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }
    static CircleCollider2D* AddCircle(GameObject* go, float radius, bool trigger = false) {
        auto* c = go->AddComponent<CircleCollider2D>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return c;
    }
    // Defaults to a dynamic body under full gravity. Tests that need a body to hover or move at
    // constant speed pass a gravity scale of 0.
    static Rigidbody2D* AddBody(GameObject* go, RigidbodyType2D type = RigidbodyType2D::Dynamic, float gravityScale = 1) {
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        rb->SetGravityScale(gravityScale);
        return rb;
    }
};

// Maps a null collider to "none", so a table can expect "nothing found" with the same string
// comparison as a hit.
std::string NameOf(const Collider2D* c) { return c ? c->gameObject().name() : "none"; }

} // namespace

TEST_F(Physics2DTest, FallingBoxLandsOnTheGroundAndReportsOneCollisionEnter) {
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, -9.81f));
    auto* ground = Make("Ground", {0, 0});
    auto* groundBox = AddBox(ground, {20, 1});
    auto* groundLog = ground->AddComponent<ContactLog>();
    auto* crate = Make("Crate", {0, 3});
    crate->transform().SetPosition({0, 3, 5}); // z is the renderer's, physics keeps it
    auto* rb = AddBody(crate);
    auto* crateBox = AddBox(crate, {1, 1});
    auto* log = crate->AddComponent<ContactLog>();

    // The crate falls 2 units, from y 3 to its resting height of 1, in about 32 steps. The rest of
    // the 100 steps let it settle and collect stay callbacks.
    Steps(100);

    EXPECT_EQ(log->collisionEnters, 1);
    EXPECT_EQ(groundLog->collisionEnters, 1);
    EXPECT_EQ(log->collisionExits, 0);
    EXPECT_GT(log->collisionStays, 0);
    const Vec3 p = crate->transform().position();
    // The ground's top is at 0.5 and the crate's half height is 0.5, so its centre rests at 1.
    EXPECT_NEAR(p.y, 1.0f, 0.02f);
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(p.z, 5.0f);

    const Collision2D& c = log->lastCollision;
    // A collision is told from the receiver's side: collider and rigidbody belong to the object
    // that was hit, otherCollider and otherRigidbody to the receiver. The ground has no
    // Rigidbody2D, so rigidbody is null here.
    EXPECT_EQ(c.collider, groundBox);
    EXPECT_EQ(c.otherCollider, crateBox);
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.otherRigidbody, rb);
    ASSERT_GE(c.contactCount(), 1);
    EXPECT_NEAR(c.GetContact(0).normal.x, 0.0f, 1e-4f);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-4f); // from the ground towards the crate
    EXPECT_NEAR(c.contactPoint.y, 0.5f, 0.05f);
    // After a 2 unit fall the crate moves at about 6.3 units per second, so 3 leaves a wide margin
    // while still fixing the sign.
    EXPECT_GT(c.relativeVelocity.y, 3.0f); // the ground rushes up at the falling crate

    // The ground receives the same contact with the roles swapped, so the colliders trade places
    // and both the normal and the relative velocity change sign.
    const Collision2D& g = groundLog->lastCollision;
    EXPECT_EQ(g.collider, crateBox);
    EXPECT_EQ(g.rigidbody, rb);
    ASSERT_GE(g.contactCount(), 1);
    EXPECT_NEAR(g.GetContact(0).normal.y, -1.0f, 1e-4f);
    EXPECT_LT(g.relativeVelocity.y, -3.0f);
}

// A trigger bullet overlapping two colliders in one step: when its first handler deactivates it,
// the second contact reaches nobody, and only the collider that heard the enter hears an exit.
TEST_F(Physics2DTest, BulletTouchingTwoCollidersStartsOneHitWhenTheFirstHandlerDeactivatesIt) {
    struct Case {
        bool deactivate;
        int bulletEnters;
        int targetEnters; // summed over both targets
        int targetExits;
    };
    // When the bullet stays active it enters both targets and nothing ends, giving 2, 2 and 0.
    // When it deactivates itself in the first handler, one enter reaches each side and the touched
    // target hears one exit.
    const Case cases[] = {{true, 1, 1, 1}, {false, 2, 2, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.deactivate ? "deactivating" : "staying");
        auto* a = Make("TargetA", {0, 0});
        AddBox(a, {1, 1});
        auto* logA = a->AddComponent<ContactLog>();
        auto* b = Make("TargetB", {0.5f, 0});
        AddBox(b, {1, 1});
        auto* logB = b->AddComponent<ContactLog>();
        // With radius 0.2 the bullet covers x from 0.05 to 0.45. TargetA ends at 0.5 and TargetB
        // starts at 0, so it overlaps both in the first step.
        auto* bullet = Make("Bullet", {0.25f, 0});
        AddBody(bullet, RigidbodyType2D::Dynamic, 0.0f);
        AddCircle(bullet, 0.2f, true);
        auto* log = bullet->AddComponent<ContactLog>();
        if (k.deactivate) log->onTriggerEnter = [](ContactLog& self, Collider2D&) { self.gameObject().SetActive(false); };

        Steps(1);
        EXPECT_EQ(log->triggerEnters, k.bulletEnters);
        EXPECT_EQ(logA->triggerEnters + logB->triggerEnters, k.targetEnters);
        Steps(2);
        EXPECT_EQ(logA->triggerExits + logB->triggerExits, k.targetExits);
        // Compares exits with enters on the same target, because the test does not fix which
        // target is served first. A target that heard no enter must not hear an exit.
        EXPECT_EQ(logA->triggerExits, k.deactivate ? logA->triggerEnters : 0);
        // The bullet hears no exit in either case: it is inactive in one and still touching in the
        // other.
        EXPECT_EQ(log->triggerExits, 0);

        // Each case cleans up after itself, and the extra step lets the pending destruction finish
        // before the next case builds objects in the same place.
        Destroy(a);
        Destroy(b);
        Destroy(bullet);
        Steps(1);
    }
}

TEST_F(Physics2DTest, LayerMatrixDecidesWhetherTheCrateLands) {
    constexpr int kGround = 6, kCrate = 11;
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "ignored" : "colliding");
        Physics2D::IgnoreLayerCollision(kGround, kCrate, ignore);
        // The layers are passed in the opposite order from the line above, which checks that the
        // setting is symmetric.
        EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(kCrate, kGround), ignore);
        auto* ground = Make("Ground", {0, 0}, kGround);
        AddBox(ground, {20, 1});
        auto* crate = Make("Crate", {0, 2}, kCrate);
        AddBody(crate);
        AddBox(crate, {1, 1});
        // In 1.5 seconds a free fall covers about 11 units, so an ignored crate ends far below -2,
        // while a colliding one has landed and settled at 1.
        Steps(75);
        if (ignore) {
            EXPECT_LT(crate->transform().position().y, -2.0f);
        } else {
            EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.02f);
        }
        Destroy(ground);
        Destroy(crate);
        Steps(1);
    }
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(40, 1)); // out of range: no crash
}

// Changing the matrix or an object's layer re-filters contacts that already touch, also of a
// body that has fallen asleep, and the pair reports its exit.
TEST_F(Physics2DTest, MatrixOrLayerChangeEndsATouchingContact) {
    constexpr int kGround = 6, kCrate = 11, kGhost = 12;
    // This pair is ignored from the start, so the layer change case can free the crate just by
    // moving it to kGhost.
    Physics2D::IgnoreLayerCollision(kGround, kGhost, true);
    for (bool byLayer : {false, true}) {
        SCOPED_TRACE(byLayer ? "layer change" : "matrix change");
        // The matrix case leaves this pair ignored, so it has to be restored or the crate of the
        // next case would never land.
        Physics2D::IgnoreLayerCollision(kGround, kCrate, false);
        auto* ground = Make("Ground", {0, 0}, kGround);
        AddBox(ground, {20, 1});
        auto* crate = Make("Crate", {0, 1.2f}, kCrate);
        auto* rb = AddBody(crate);
        AddBox(crate, {1, 1});
        auto* log = crate->AddComponent<ContactLog>();
        // The crate drops only 0.2 units and then has most of three seconds to come to rest and
        // fall asleep, which the test relies on below.
        Steps(150);
        ASSERT_EQ(log->collisionEnters, 1);
        EXPECT_TRUE(rb->IsSleeping());

        // The body is asleep at this point. The change has to wake it as well as end the contact,
        // otherwise the crate would hang in the air.
        if (byLayer) crate->SetLayer(kGhost);
        else Physics2D::IgnoreLayerCollision(kGround, kCrate, true);
        // One second of free fall is nearly 5 units, enough to take the crate from 1 to well below
        // -1.
        Steps(50);
        EXPECT_LT(crate->transform().position().y, -1.0f);
        EXPECT_EQ(log->collisionExits, 1);
        Destroy(ground);
        Destroy(crate);
        Steps(1);
    }
}

TEST_F(Physics2DTest, QueriesTable) {
    constexpr int kZone = 6, kCrate = 7, kFar = 8;
    // Layout along the x axis: Zone covers -1 to 1, Crate 4 to 6, the disabled Hidden 9 to 11, and
    // Far 99 to 101. The table's expected distances follow from these edges.
    auto* zone = Make("Zone", {0, 0}, kZone);
    AddCircle(zone, 1.0f, true);
    auto* crate = Make("Crate", {5, 0}, kCrate);
    AddBody(crate, RigidbodyType2D::Dynamic, 0.0f);
    AddBox(crate, {2, 2});
    auto* hidden = Make("Hidden", {10, 0}, kCrate);
    AddBox(hidden, {2, 2})->SetEnabled(false);
    auto* far = Make("Far", {100, 0}, kFar);
    AddBox(far, {2, 2});
    Steps(1);

    const uint32_t all = Physics2D::AllLayers;
    const float inf = Physics2D::Infinity;
    enum Kind { Circle, Point, Ray };
    struct Case {
        const char* name;
        Kind kind;
        Vec2 origin;
        Vec2 dir;
        // Circle cases read this as the radius and ray cases as the maximum distance; point cases
        // ignore it.
        float value; // radius or distance
        uint32_t mask;
        const char* expect;
        float distance;
    };
    // Distances run from the origin to the first face hit. From x 2 the crate's face at 4 is 2
    // away and Far's at 99 is 97 away; from x 50 backwards the crate's face at 6 is 44 away. The
    // direction {7, 0} must still give 2, so its length must not scale the result.
    const Case cases[] = {
        {"overlap sees a trigger", Circle, {0.5f, 0}, {}, 0.1f, all, "Zone", 0},
        {"overlap filtered by mask", Circle, {0.5f, 0}, {}, 0.1f, LayerMask::GetMask({kCrate}), "none", 0},
        {"overlap touching the box edge", Circle, {3.5f, 0}, {}, 0.6f, all, "Crate", 0},
        {"disabled collider skipped", Circle, {10, 0}, {}, 0.5f, all, "none", 0},
        {"zero radius is a point query", Circle, {5.5f, 0.5f}, {}, 0.0f, all, "Crate", 0},
        {"point in the box", Point, {5.5f, 0.5f}, {}, 0, all, "Crate", 0},
        {"point outside everything", Point, {3, 3}, {}, 0, all, "none", 0},
        {"ray from inside a collider", Ray, {0, 0}, {1, 0}, 10, all, "Zone", 0},
        {"ray hits the box face", Ray, {2, 0}, {1, 0}, 10, all, "Crate", 2},
        {"ray too short", Ray, {2, 0}, {1, 0}, 1.5f, all, "none", 0},
        {"ray mask passes over the box", Ray, {2, 0}, {1, 0}, inf, LayerMask::GetMask({kFar}), "Far", 97},
        {"infinite ray backwards", Ray, {50, 0}, {-1, 0}, inf, all, "Crate", 44},
        {"ray through a disabled collider", Ray, {7, 0}, {1, 0}, 10, all, "none", 0},
        {"zero direction is a point query", Ray, {5, 0}, {0, 0}, 10, all, "Crate", 0},
        {"zero distance is a point query", Ray, {5, 0}, {1, 0}, 0, all, "Crate", 0},
        {"zero-length ray on empty space", Ray, {3, 3}, {0, 0}, inf, all, "none", 0},
        {"non-unit direction", Ray, {2, 0}, {7, 0}, 10, all, "Crate", 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        switch (k.kind) {
        case Circle: EXPECT_EQ(NameOf(Physics2D::OverlapCircle(k.origin, k.value, k.mask)), k.expect); break;
        case Point: EXPECT_EQ(NameOf(Physics2D::OverlapPoint(k.origin, k.mask)), k.expect); break;
        case Ray: {
            RaycastHit2D hit = Physics2D::Raycast(k.origin, k.dir, k.value, k.mask);
            EXPECT_EQ(NameOf(hit.collider), k.expect);
            // The hit's own bool conversion must agree with whether a collider was found, since
            // callers can test either.
            EXPECT_EQ(static_cast<bool>(hit), std::string(k.expect) != "none");
            // The distance is compared only for a hit, as cases that expect "none" have no
            // meaningful value to check.
            if (hit) {
                EXPECT_NEAR(hit.distance, k.distance, 1e-3f);
            }
            break;
        }
        }
    }

    // The radius of 200 reaches past Far at x 100, so only the disabled collider can be missing
    // from the result.
    auto overlaps = Physics2D::OverlapCircleAll({0, 0}, 200.0f);
    ASSERT_EQ(overlaps.size(), 3u); // creation order, the disabled one left out
    EXPECT_EQ(NameOf(overlaps[0]), "Zone");
    EXPECT_EQ(NameOf(overlaps[1]), "Crate");
    EXPECT_EQ(NameOf(overlaps[2]), "Far");

    auto hits = Physics2D::RaycastAll({-5, 0}, {1, 0});
    ASSERT_EQ(hits.size(), 3u); // nearest first
    EXPECT_EQ(NameOf(hits[0].collider), "Zone");
    // The ray starts at -5 and meets the circle's near side at -1, so the distance is 4 and the
    // normal points back along the ray.
    EXPECT_NEAR(hits[0].distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-4f);
    EXPECT_EQ(NameOf(hits[1].collider), "Crate");
    // The crate's face at x 4 is 9 units from the start at -5.
    EXPECT_NEAR(hits[1].distance, 9.0f, 1e-3f);
    EXPECT_EQ(hits[1].rigidbody, crate->GetComponent<Rigidbody2D>());
    EXPECT_EQ(NameOf(hits[2].collider), "Far");
    EXPECT_NEAR(hits[2].point.x, 99.0f, 1e-3f);

    // Bad input answers nothing.
    EXPECT_FALSE(Physics2D::Raycast({NAN, 0}, {1, 0}));
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, NAN), nullptr);
}

TEST_F(Physics2DTest, QuerySeesATransformWriteWithoutAStep) {
    auto* crate = Make("Crate", {5, 0});
    AddBody(crate, RigidbodyType2D::Dynamic, 0.0f);
    AddBox(crate, {1, 1});
    // This step settles the body at its first position, so the query below has an old pose to get
    // wrong if the transform write were not picked up.
    Steps(1);
    crate->transform().SetPosition({-20, 7, 0});
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({-20, 7})), "Crate");
    // The old place must be empty as well, otherwise the collider would be found at both
    // positions.
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), nullptr);
    // A new collider is found before any step too.
    auto* fresh = Make("Fresh", {30, 30});
    AddCircle(fresh, 0.5f);
    // The ray goes up from y 20 and meets the circle's lower edge at 29.5.
    EXPECT_EQ(NameOf(Physics2D::Raycast({30, 20}, {0, 1}).collider), "Fresh");
}

// The child collider's offset lands on the mirrored side under a 180 degree Y turn or a
// negative x scale of the body's object.
TEST_F(Physics2DTest, MirroredChildColliderOffsetLandsOnTheMirroredSide) {
    struct Case {
        const char* name;
        Vec3 euler;
        Vec3 scale;
        float expectX;
    };
    const Case cases[] = {
        {"plain", {0, 0, 0}, {1, 1, 1}, 2.0f},
        {"turned 180 about Y", {0, 180, 0}, {1, 1, 1}, -2.0f},
        {"negative x scale", {0, 0, 0}, {-1, 1, 1}, -2.0f},
        {"both (mirror twice)", {0, 180, 0}, {-1, 1, 1}, 2.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* gun = Make("Gun", {0, 0});
        gun->transform().SetEulerAngles(k.euler);
        gun->transform().SetLocalScale(k.scale);
        // A kinematic body is not pulled by gravity, so the step further down leaves the geometry
        // in place.
        auto* rb = AddBody(gun, RigidbodyType2D::Kinematic);
        auto* barrel = Make("Barrel", {0, 0}, 0, &gun->transform());
        // The barrel sits 1 unit along the gun's x axis and its collider another 1 unit further,
        // so the box centre is at 2, or at -2 when the gun is mirrored once.
        barrel->transform().SetLocalPosition({1, 0, 0});
        auto* box = AddBox(barrel, {0.5f, 0.5f});
        box->SetOffset({1, 0});

        EXPECT_EQ(box->attachedRigidbody(), rb);
        // Queried before any step, so the mirrored placement has to come from the transforms and
        // not from a simulation result.
        EXPECT_EQ(Physics2D::OverlapPoint({k.expectX, 0}), box);
        EXPECT_EQ(Physics2D::OverlapPoint({-k.expectX, 0}), nullptr);
        const Rect b = box->bounds();
        EXPECT_NEAR(b.center().x, k.expectX, 1e-4f);
        // A negative scale must flip the position only; the width has to remain a positive 0.5.
        EXPECT_NEAR(b.width, 0.5f, 1e-4f);
        Steps(1); // a kinematic body at rest stays where it is
        EXPECT_EQ(Physics2D::OverlapPoint({k.expectX, 0}), box);
        Destroy(gun);
        Steps(1);
    }
}

TEST_F(Physics2DTest, ShapeKindsTable) {
    struct Probe {
        Vec2 point;
        bool inside;
    };
    struct Case {
        const char* name;
        std::function<void(GameObject*)> build;
        // Probes sit just inside and just outside the outline. For the box with edge radius 0.2
        // the side lies at 0.7, so 0.65 is in and 0.75 is out. The point {0.65, 0.65} is about
        // 0.21 from the square's corner, which is out because the corner is rounded.
        std::vector<Probe> probes;
    };
    // Twelve points on the unit circle, 30 degrees apart. Edge middles lie about 0.966 from the
    // centre, so {-0.65, -0.65} at 0.92 is inside and {-0.7, -0.7} at 0.99 is outside, although a
    // true circle would contain it.
    std::vector<Vec2> dodecagon;
    for (int i = 0; i < 12; ++i) {
        // 5 and 12 share no factor, so this visits each of the twelve positions once: 0, 5, 10, 3,
        // 8 and so on. The collider therefore cannot rely on receiving its points in outline
        // order.
        const int k = (i * 5) % 12; // shuffled order
        dodecagon.push_back({std::cos(k * Mathf::PI / 6), std::sin(k * Mathf::PI / 6)});
    }
    dodecagon.push_back({0.3f, 0.0f}); // inside the hull: dropped
    const std::vector<Case> cases = {
        {"box", [](GameObject* go) { AddBox(go, {2, 1}); }, {{{0.9f, 0.4f}, true}, {{1.1f, 0}, false}}},
        {"box with edge radius",
         [](GameObject* go) { AddBox(go, {1, 1})->SetEdgeRadius(0.2f); },
         {{{0.65f, 0}, true}, {{0.75f, 0}, false}, {{0.65f, 0.65f}, false}}},
        {"circle scales with the larger axis",
         [](GameObject* go) {
             // The radius follows the larger absolute scale: 0.5 times 3 gives 1.5 in both
             // directions, and the negative y scale must not shrink or invert it.
             go->transform().SetLocalScale({3, -1, 1});
             AddCircle(go, 0.5f);
         },
         {{{1.4f, 0}, true}, {{0, 1.4f}, true}, {{0, 1.6f}, false}}},
        {"polygon of twelve points",
         [&](GameObject* go) { go->AddComponent<PolygonCollider2D>()->SetPoints(dodecagon); },
         {{{0.95f, 0}, true}, {{0, 0}, true}, {{0, 0.95f}, true}, {{1.05f, 0}, false}, {{-0.65f, -0.65f}, true},
          {{-0.7f, -0.7f}, false}}},
        {"vertical capsule",
         [](GameObject* go) { go->AddComponent<CapsuleCollider2D>()->SetSize({1, 3}); },
         {{{0, 1.4f}, true}, {{0.45f, 1.4f}, false}, {{0.45f, 0}, true}, {{0, 1.6f}, false}}},
        {"horizontal capsule",
         [](GameObject* go) {
             // Size {3, 1} gives end caps of radius 0.5 centred at x 1 and -1. The point {1.4,
             // 0.45} is about 0.6 from the cap's centre, so it is outside although a 3 by 1 box
             // would contain it.
             auto* c = go->AddComponent<CapsuleCollider2D>();
             c->SetSize({3, 1});
             c->SetDirection(CapsuleDirection2D::Horizontal);
         },
         {{{1.4f, 0}, true}, {{1.4f, 0.45f}, false}, {{0, 0.45f}, true}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* go = Make("Shape", {0, 0});
        // The shape is probed right after it is built, with no step in between.
        k.build(go);
        for (const Probe& p : k.probes) {
            SCOPED_TRACE(::testing::Message() << "at " << p.point);
            EXPECT_EQ(Physics2D::OverlapPoint(p.point) != nullptr, p.inside);
        }
        // Several pieces, still one collider in every result.
        EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 5.0f).size(), 1u);
        EXPECT_EQ(Physics2D::RaycastAll({-4, 0.1f}, {1, 0}).size(), 1u);
        Destroy(go);
        Steps(1);
    }

    // A shape without area is left out with a warning, and nothing breaks.
    auto* flat = Make("Flat", {0, 0});
    AddBody(flat);
    // A width of zero leaves the box without area.
    AddBox(flat, {0, 1});
    Steps(2);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    // The fixture's log covers the whole test, so the count of 1 also says that none of the shapes
    // above warned and that the flat box did not warn again on the second step.
    EXPECT_EQ(log.Count(LogType::Warning), 1);
}

TEST_F(Physics2DTest, TransformWriteTeleportsTheBodyAndKeepsItsVelocity) {
    auto* crate = Make("Crate", {0, 0});
    auto* rb = AddBody(crate);
    AddBox(crate, {1, 1});
    Steps(10);
    // Ten steps of gravity give about -1.96, enough to tell a kept velocity from one reset to
    // zero.
    const float vy = rb->velocity().y;
    ASSERT_LT(vy, -1.0f);
    crate->transform().SetPosition({10, 20, 0});
    Steps(1);
    const Vec3 p = crate->transform().position();
    EXPECT_FLOAT_EQ(p.x, 10.0f);
    EXPECT_LT(p.y, 20.0f);
    // One step at a little over 2 units per second moves the crate about 0.04, so it must be just
    // under 20. A much lower value would mean it did not start from the written position.
    EXPECT_GT(p.y, 19.9f);
    EXPECT_LT(rb->velocity().y, vy); // still falling, a little faster
    EXPECT_NEAR(rb->position().x, 10.0f, 1e-5f);
}

TEST_F(Physics2DTest, FreezePositionXHoldsTheAxisThroughEveryStep) {
    auto* slope = Make("Slope", {0, -3});
    slope->transform().SetEulerAngles({0, 0, 30});
    AddBox(slope, {20, 1});
    auto* crate = Make("Crate", {1, 0});
    auto* rb = AddBody(crate);
    AddCircle(crate, 0.5f);
    rb->SetConstraints(RigidbodyConstraints2D::FreezePositionX);
    // Set after the constraint on purpose: the sideways velocity must be dropped and not carry the
    // crate along the frozen axis.
    rb->SetVelocity({5, 0});
    Steps(100); // falls onto the slope, which would roll it sideways
    const Vec3 p = crate->transform().position();
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    // At x 1 the tilted surface holds the circle's centre at about -1.27, so being below -1 shows
    // that the crate really came down to the slope.
    EXPECT_LT(p.y, -1.0f);
    EXPECT_EQ(rb->velocity().x, 0.0f);
}

// Write-back changes x, y and the z angle only: the z position stays, and a body turned 180
// degrees about Y keeps that turn (its right() keeps pointing the mirrored way) while its
// shapes stay where the transform says they are.
TEST_F(Physics2DTest, WriteBackKeepsTheMirrorAndTheZPosition) {
    struct Case {
        const char* name;
        float yaw;
        Vec3 right; // after a quarter turn counter-clockwise
        float eulerZ;
    };
    // A quarter turn counter-clockwise takes a right() of +x to +y, and a mirrored right() of -x
    // to -y. With the Y turn kept at 180, pointing to -y needs a z angle of 270, not 90.
    const Case cases[] = {{"plain", 0, {0, 1, 0}, 90}, {"mirrored", 180, {0, -1, 0}, 270}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* shell = Make("Shell", {0, 0});
        shell->transform().SetPosition({0, 0, 3});
        shell->transform().SetEulerAngles({0, k.yaw, 0});
        auto* rb = AddBody(shell, RigidbodyType2D::Dynamic, 0.0f);
        // Without drag, 90 degrees per second over 50 steps gives exactly the quarter turn the
        // table expects.
        rb->SetAngularDrag(0);
        AddBox(shell, {0.5f, 0.5f});
        auto* tip = AddBox(shell, {0.2f, 0.2f});
        tip->SetOffset({1, 0});
        tip->SetDensity(0); // keeps the centre of mass at the origin
        rb->SetVelocity({-5, 0});
        rb->SetAngularVelocity(90);
        Steps(50);
        const Transform& t = shell->transform();
        // Moving at -5 units per second for one second ends at x -5, turning or not.
        EXPECT_NEAR(t.position().x, -5.0f, 1e-3f);
        EXPECT_FLOAT_EQ(t.position().z, 3.0f);
        const Vec3 e = t.eulerAngles();
        EXPECT_NEAR(e.x, 0.0f, 1e-3f);
        EXPECT_NEAR(e.y, k.yaw, 1e-3f);
        EXPECT_NEAR(e.z, k.eulerZ, 0.05f);
        EXPECT_NEAR(t.right().x, k.right.x, 1e-3f);
        EXPECT_NEAR(t.right().y, k.right.y, 1e-3f);
        // The body's own rotation is 90 in both cases; only the transform's z angle differs
        // between plain and mirrored.
        EXPECT_NEAR(rb->rotation(), 90.0f, 0.05f);
        // The tip is offset by 1 along the local x axis, so it ends near {-5, 1} in the plain case
        // and {-5, -1} in the mirrored one. The query must find it where the transform puts it.
        const Vec3 tipWorld = t.TransformPoint({1, 0, 0});
        EXPECT_EQ(Physics2D::OverlapPoint(tipWorld.xy()), tip);
        Destroy(shell);
        Steps(1);
    }
}

TEST_F(Physics2DTest, AreaEffectorPushesOnlyMaskedBodiesInsideIt) {
    struct Case {
        const char* name;
        float magnitude;
        float angle;
        float effectorYaw;
        Vec2 direction;
    };
    const Case cases[] = {
        {"along +x", 10, 0, 0, {1, 0}},
        {"negative magnitude", -10, 0, 0, {-1, 0}},
        {"angle 90", 10, 90, 0, {0, 1}},
        {"angle in the mirrored effector's frame", 10, 0, 180, {-1, 0}},
    };
    constexpr int kShell = 8, kSoldier = 9;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* wind = Make("Wind", {0, 0});
        wind->transform().SetEulerAngles({0, k.effectorYaw, 0});
        // The area covers -20 to 20 on both axes. The shell travels only about 5 units in the
        // test, so it is pushed the whole time, while the body at x 60 is never inside.
        AddBox(wind, {40, 40}, true);
        auto* effector = wind->AddComponent<AreaEffector2D>();
        effector->SetForceMagnitude(k.magnitude);
        effector->SetForceAngle(k.angle);
        // The soldier is inside the area but on a layer left out of this mask, so it must stay
        // still; the outside body has the right layer but the wrong place.
        effector->SetColliderMask(LayerMask::GetMask({kShell}));
        auto makeBody = [&](const char* name, Vec2 at, int layer) {
            auto* go = Make(name, at, layer);
            auto* rb = AddBody(go, RigidbodyType2D::Dynamic, 0.0f);
            AddCircle(go, 0.25f);
            return rb;
        };
        auto* shell = makeBody("Shell", {0, 0}, kShell);
        auto* soldier = makeBody("Soldier", {3, -3}, kSoldier); // off the shell's path
        auto* outside = makeBody("Outside", {60, 0}, kShell);
        Steps(50);
        const Vec2 v = shell->velocity();
        EXPECT_GT(v.magnitude(), 5.0f); // about 10 m/s^2 for ~1 s on a 1 kg body
        // The vector is normalized so that direction is checked apart from strength, which only
        // has the loose lower bound above.
        EXPECT_NEAR(v.normalized().x, k.direction.x, 1e-3f);
        EXPECT_NEAR(v.normalized().y, k.direction.y, 1e-3f);
        EXPECT_EQ(soldier->velocity(), Vec2(0, 0));
        EXPECT_EQ(outside->velocity(), Vec2(0, 0));
        Destroy(wind);
        Destroy(shell->gameObject());
        Destroy(soldier->gameObject());
        Destroy(outside->gameObject());
        Steps(1);
    }
}

TEST_F(Physics2DTest, ForcesMoveOnlyDynamicBodies) {
    for (auto type : {RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic, RigidbodyType2D::Static}) {
        SCOPED_TRACE(static_cast<int>(type));
        auto* go = Make("Body", {0, 0});
        auto* rb = AddBody(go, type, 0.0f);
        AddCircle(go, 0.5f);
        rb->AddForce({1, 0}, ForceMode2D::Impulse);
        rb->AddForce({50, 0});
        // The force points along y and is applied straight above the body's centre, so it pushes
        // without adding any spin.
        rb->AddForceAtPosition({0, 50}, {0, 1});
        Steps(1);
        if (type == RigidbodyType2D::Dynamic) {
            // The impulse gives 1 at once on a body of mass 1, and the force of 50 adds 50 * 0.02
            // = 1 over the step, so x ends at 2.
            EXPECT_NEAR(rb->velocity().x, 1.0f + 50 * kStep, 1e-4f);
            EXPECT_NEAR(rb->velocity().y, 50 * kStep, 1e-4f);
        } else {
            // Kinematic and static bodies must take neither the impulse nor the forces, and so
            // must not move either.
            EXPECT_EQ(rb->velocity(), Vec2(0, 0));
            EXPECT_EQ(go->transform().position(), Vec3(0, 0, 0));
        }
        Destroy(go);
        Steps(1);
    }
}

TEST_F(Physics2DTest, MovePositionReachesTheTargetInOneStepAndKeepsTheVelocity) {
    for (auto type : {RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic}) {
        SCOPED_TRACE(static_cast<int>(type));
        auto* lift = Make("Lift", {0, 0});
        auto* rb = AddBody(lift, type, 0.0f);
        AddBox(lift, {1, 1});
        rb->SetVelocity({0, 0.5f});
        // Covering this distance in one step means moving at 75 units per second along x. That
        // speed must not show up as the body's velocity afterwards.
        rb->MovePosition({1.5f, -1});
        Steps(1);
        EXPECT_NEAR(lift->transform().position().x, 1.5f, 1e-4f);
        EXPECT_NEAR(lift->transform().position().y, -1.0f, 1e-4f);
        EXPECT_EQ(rb->velocity(), Vec2(0, 0.5f));
        Steps(1); // then it carries on with its own velocity
        // The move lasts one step only; the next one adds 0.5 * 0.02 = 0.01 to y, giving -0.99.
        EXPECT_NEAR(lift->transform().position().y, -1.0f + 0.5f * kStep, 1e-4f);
        Destroy(lift);
        Steps(1);
    }
}

// Changes made inside contact callbacks (body type, velocity, shape size, simulated) are
// applied without tripping Box2D, and the world keeps running.
TEST_F(Physics2DTest, BodyChangesInsideContactCallbacksAreSafe) {
    auto* ground = Make("Ground", {0, 0});
    AddBox(ground, {20, 1});
    auto* groundLog = ground->AddComponent<ContactLog>();
    auto* crate = Make("Crate", {0, 2});
    auto* rb = AddBody(crate);
    auto* box = AddBox(crate, {1, 1});
    auto* log = crate->AddComponent<ContactLog>();
    // Starts at y 6 so that it is still falling when the crate lands; by then it has dropped about
    // 1 unit and is nowhere near the ground.
    auto* other = Make("Other", {5, 6});
    auto* otherRb = AddBody(other);
    AddBox(other, {1, 1});
    // Runs while contacts are being dispatched. The velocity and the force come after the switch
    // to a static body, so neither may move the crate.
    log->onCollisionEnter = [&](ContactLog&, const Collision2D&) {
        rb->SetBodyType(RigidbodyType2D::Static);
        rb->SetVelocity({3, 3});
        rb->AddForce({100, 0});
        otherRb->SetSimulated(false);
        (void)Physics2D::OverlapCircleAll({0, 0}, 3.0f);
    };
    // The ground's handler resizes the crate's box, so the shape of the touching pair is replaced
    // while that same contact is being reported.
    groundLog->onCollisionEnter = [&](ContactLog&, const Collision2D&) { box->SetSize({1.2f, 1.2f}); };

    Steps(60);
    EXPECT_EQ(log->collisionEnters, 1);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Static);
    const float landed = crate->transform().position().y;
    const float hanging = other->transform().position().y;
    EXPECT_GT(landed, 0.9f);
    EXPECT_GT(hanging, 3.0f); // stopped in the air when it left the simulation
    Steps(30);
    // Thirty more steps must change neither height: the crate is static now and the other body is
    // out of the simulation.
    EXPECT_FLOAT_EQ(crate->transform().position().y, landed);
    EXPECT_FLOAT_EQ(other->transform().position().y, hanging);
    EXPECT_EQ(Physics2D::OverlapPoint({5, hanging}), nullptr); // not simulated: out of the queries
    // The box grew from a half height of 0.5 to 0.6, so a point 0.55 above the centre is inside
    // only if the new size was applied.
    EXPECT_EQ(Physics2D::OverlapPoint({0, landed + 0.55f}), box); // the grown box
    // The local variable log hides the fixture's member of the same name, so this-> is needed to
    // reach the engine log.
    EXPECT_EQ(this->log.Count(LogType::Error), 0);
}

// Destroying objects inside a callback: the destroyed receiver hears nothing more, the events
// of its collider are dropped, and nothing dangles.
TEST_F(Physics2DTest, DestroyingObjectsInsideAContactCallbackIsSafe) {
    auto* target = Make("Target", {0, 0});
    auto* targetBox = AddBox(target, {2, 2}, true);
    auto* targetLog = target->AddComponent<ContactLog>();
    // Both bullets start inside the target's 2 by 2 area, at x -0.5 and 0.5, so their two enter
    // events belong to the same step.
    auto makeBullet = [&](const char* name, Vec2 at) {
        auto* go = Make(name, at);
        AddBody(go, RigidbodyType2D::Dynamic, 0.0f);
        AddCircle(go, 0.2f);
        return go->AddComponent<ContactLog>();
    };
    // Ref turns false once its object is destroyed, so the checks below can ask which objects are
    // left without touching a dead pointer.
    Ref<ContactLog> first = makeBullet("First", {-0.5f, 0});
    Ref<ContactLog> second = makeBullet("Second", {0.5f, 0});
    Ref<BoxCollider2D> box = targetBox;
    int targetEnters = 0;
    // Destroys both sides of the pair during the first event. The second bullet's event is still
    // waiting then, and it must be dropped because its target is going away.
    targetLog->onTriggerEnter = [&](ContactLog& self, Collider2D& other) {
        ++targetEnters;
        Destroy(other.gameObject());
        Destroy(self.gameObject());
        // Destruction pending: out of the queries at once.
        EXPECT_EQ(Physics2D::OverlapPoint(self.transform().position().xy()), nullptr);
    };
    // Starts at -1 so that even a single call would change it; it must still be -1 at the end,
    // meaning that neither bullet heard an enter.
    int survivorEnters = -1;
    first->onTriggerEnter = second->onTriggerEnter = [&](ContactLog&, Collider2D&) { ++survivorEnters; };

    Steps(1);
    EXPECT_EQ(targetEnters, 1);
    EXPECT_FALSE(box);
    // Which bullet is handled first is left open. Exactly one of the two must survive, and the
    // checks below pick whichever it is.
    ASSERT_TRUE(static_cast<bool>(first) != static_cast<bool>(second)); // one bullet left
    EXPECT_EQ((first ? first : second)->triggerEnters, 0); // its event was dropped with the target
    Steps(5);
    EXPECT_EQ(survivorEnters, -1);
    EXPECT_EQ((first ? first : second)->triggerExits, 0);
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 5.0f).size(), 1u); // the surviving bullet
    // The destroyed target and bullet must not leave a pair behind in the world's own bookkeeping.
    EXPECT_EQ(PhysicsWorld2D::Get().touchingPairCount(), 0);
}

// Leaving the simulation sends the exits; coming back starts at the transform's pose and
// enters again.
TEST_F(Physics2DTest, LeavingTheSimulationSendsTriggerExits) {
    enum Way { DisableCollider, Deactivate, NotSimulated, DestroyObject };
    struct Case {
        const char* name;
        Way way;
        // An inactive object hears nothing, so deactivation expects 0. Disabling the collider or
        // the simulation leaves the object's components active, so they expect 1.
        int bodyExits; // heard by the leaving object's own components
    };
    const Case cases[] = {
        {"collider disabled", DisableCollider, 1},
        {"object deactivated", Deactivate, 0},
        {"body not simulated", NotSimulated, 1},
        {"object destroyed", DestroyObject, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* zone = Make("Zone", {0, 0});
        AddBox(zone, {4, 4}, true);
        auto* zoneLog = zone->AddComponent<ContactLog>();
        auto* body = Make("Body", {0, 0});
        auto* rb = AddBody(body, RigidbodyType2D::Dynamic, 0.0f);
        auto* circle = AddCircle(body, 0.5f);
        auto* bodyLog = body->AddComponent<ContactLog>();
        Steps(2);
        ASSERT_EQ(zoneLog->triggerEnters, 1);
        ASSERT_EQ(bodyLog->triggerEnters, 1);

        switch (k.way) {
        case DisableCollider: circle->SetEnabled(false); break;
        case Deactivate: body->SetActive(false); break;
        case NotSimulated: rb->SetSimulated(false); break;
        case DestroyObject: Destroy(body); break;
        }
        // The zone must hear exactly one exit whichever way the body left.
        Steps(2);
        EXPECT_EQ(zoneLog->triggerExits, 1);
        // After DestroyObject the body and its log are gone, so bodyLog must not be read.
        if (k.way != DestroyObject) {
            EXPECT_EQ(bodyLog->triggerExits, k.bodyExits);
        }

        if (k.way != DestroyObject) {
            // The body is moved while it is out of the simulation. {1, 1} is still inside the
            // zone, which reaches 2 units each way, so its return must count as a new enter.
            body->transform().SetPosition({1, 1, 0});
            switch (k.way) {
            case DisableCollider: circle->SetEnabled(true); break;
            case Deactivate: body->SetActive(true); break;
            case NotSimulated: rb->SetSimulated(true); break;
            case DestroyObject: break;
            }
            Steps(2);
            EXPECT_EQ(zoneLog->triggerEnters, 2);
            // The body must come back at the transform's new position, not at the one it had when
            // it left.
            EXPECT_NEAR(rb->position().x, 1.0f, 1e-5f);
            EXPECT_NEAR(rb->position().y, 1.0f, 1e-5f);
            EXPECT_EQ(zoneLog->triggerExits, 1);
            // Destroyed here and not beside the zone, because in the DestroyObject case the body
            // is already gone.
            Destroy(body);
        }
        Destroy(zone);
        Steps(1);
    }
}

// Rebuilding a shape (a size change, an offset change) while it touches reports nothing:
// the pair still touches after the step.
TEST_F(Physics2DTest, ShapeChangesWhileTouchingSendNoExitAndEnter) {
    auto* zone = Make("Zone", {0, 0});
    auto* area = AddBox(zone, {4, 4}, true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    auto* body = Make("Body", {0, 0});
    AddBody(body, RigidbodyType2D::Dynamic, 0.0f);
    auto* circle = AddCircle(body, 0.5f);
    Steps(2);
    ASSERT_EQ(zoneLog->triggerEnters, 1);
    // Changes the zone's size, the circle's offset and the zone's scale before each step. The
    // circle shifts by at most 0.45, far from the zone's edge at 2 or more, so the overlap never
    // really ends.
    for (int i = 0; i < 10; ++i) {
        area->SetSize({4.0f + 0.1f * static_cast<float>(i), 4.0f});
        circle->SetOffset({0.05f * static_cast<float>(i), 0});
        zone->transform().SetLocalScale({1.0f + 0.01f * static_cast<float>(i), 1, 1});
        Steps(1);
    }
    // Still the first enter from before the loop: a rebuilt shape must not look like a new
    // contact.
    EXPECT_EQ(zoneLog->triggerEnters, 1);
    EXPECT_EQ(zoneLog->triggerExits, 0);
    EXPECT_GT(zoneLog->triggerStays, 0);
    EXPECT_TRUE(circle->IsTouching(*area));
    // A change that really moves it out does end the pair.
    circle->SetOffset({10, 0});
    Steps(2);
    EXPECT_EQ(zoneLog->triggerExits, 1);
    EXPECT_FALSE(circle->IsTouching(*area));
}

// A collider joins the nearest Rigidbody2D up its hierarchy and moves with it; a body added or
// removed nearer to it takes it over or gives it back.
TEST_F(Physics2DTest, ColliderJoinsTheNearestBody) {
    auto* tank = Make("Tank", {0, 0});
    auto* hull = AddBody(tank, RigidbodyType2D::Dynamic, 0.0f);
    auto* turret = Make("Turret", {0, 0}, 0, &tank->transform());
    turret->transform().SetLocalPosition({0, 1, 0});
    auto* box = AddBox(turret, {0.5f, 0.5f});
    // The attachment is already known before the first step.
    EXPECT_EQ(box->attachedRigidbody(), hull);
    hull->SetVelocity({5, 0});
    Steps(50);
    // The turret has no body of its own yet, so it moves as a child of the tank: 5 units per
    // second for one second.
    EXPECT_NEAR(turret->transform().position().x, 5.0f, 1e-3f);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 1}), box);
    EXPECT_EQ(hull->GetAttachedColliders().size(), 1u);

    // A body on the turret itself is nearer to the box than the tank's, so the box changes owner
    // and the hull's list of colliders becomes empty.
    auto* own = AddBody(turret, RigidbodyType2D::Kinematic);
    Steps(1);
    EXPECT_EQ(box->attachedRigidbody(), own);
    EXPECT_TRUE(hull->GetAttachedColliders().empty());
    // Destroys only the component, not the turret, so the box stays and has to go back to the
    // hull.
    Destroy(own);
    Steps(2);
    EXPECT_EQ(box->attachedRigidbody(), hull);
    // The probe takes the turret's current position instead of a fixed one, as the hull was moving
    // when the owner changed.
    EXPECT_EQ(Physics2D::OverlapPoint(turret->transform().position().xy()), box);
}
