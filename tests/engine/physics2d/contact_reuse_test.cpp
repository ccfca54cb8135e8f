// Pooled objects end and begin contacts all the time: a pair that ended leaves nothing behind
// for the next pair, and each collision reports its own contact points.
#include "engine/physics2d/Physics2D.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

constexpr float kStep = 0.02f;

// Records trigger events as "enter X" or "exit X" in the order they arrive, so one comparison
// checks both which collider each event named and its place in the sequence.
class TriggerLog : public Behaviour {
public:
    std::vector<std::string> events;
    void OnTriggerEnter2D(Collider2D& other) override { events.push_back("enter " + other.gameObject().name()); }
    void OnTriggerExit2D(Collider2D& other) override { events.push_back("exit " + other.gameObject().name()); }
};

class CollisionLog : public Behaviour {
public:
    std::vector<std::string> hits; // the other object's name and the contact count
    void OnCollisionEnter2D(const Collision2D& c) override {
        hits.push_back(c.gameObject().name() + " " + std::to_string(c.contactCount()));
        // Each point must name the same own-side collider as the collision that carries it; points
        // left over from a different pair could fail here.
        for (const auto& p : c.contacts) EXPECT_EQ(p.otherCollider, c.otherCollider);
    }
};

class ContactReuseTest : public EngineTest {
protected:
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
    // Makes a solid circle without gravity, so it stays where the test puts it unless gravity is
    // switched back on.
    static GameObject* Shell(const std::string& name, Vec2 pos) {
        auto* go = GameObject::Create(name);
        go->transform().SetPosition({pos.x, pos.y, 0});
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0.0f);
        go->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
        return go;
    }
};

TEST_F(ContactReuseTest, EachNewPairReportsItsOwnColliders) {
    auto* zone = GameObject::Create("Zone");
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->SetSize({2, 2});
    box->SetIsTrigger(true);
    auto* log = zone->AddComponent<TriggerLog>();
    auto* a = Shell("A", {0, 0});
    // The zone reaches only 1 unit from the origin, so B waits well outside it.
    auto* b = Shell("B", {10, 0});
    Steps(2);
    a->SetActive(false); // back to the pool
    Steps(2);
    b->transform().SetPosition({0, 0, 0}); // the next shell arrives
    Steps(2);
    // B leaves and A returns before the same step, and the log must still show B's exit ahead of
    // A's second enter.
    b->SetActive(false);
    a->SetActive(true); // taken from the pool again
    Steps(2);
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter A", "exit A", "enter B", "exit B", "enter A"}));
}

TEST_F(ContactReuseTest, EveryCollisionCarriesItsOwnContactPoints) {
    auto* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, -1, 0});
    ground->AddComponent<BoxCollider2D>()->SetSize({40, 1});
    auto* log = ground->AddComponent<CollisionLog>();
    std::vector<GameObject*> shells;
    // Shells stand 4 units apart with a radius of 0.25, so they meet the ground but not each
    // other.
    for (int i = 0; i < 3; ++i) {
        auto* s = Shell("S" + std::to_string(i), {static_cast<float>(i) * 4.0f, 2.0f});
        s->GetComponent<Rigidbody2D>()->SetGravityScale(1.0f);
        shells.push_back(s);
    }
    // The centres fall from 2 to about -0.25, which takes roughly 34 steps, so 100 leave ample
    // time to land.
    Steps(100);
    ASSERT_EQ(log->hits.size(), 3u);
    // A circle on a flat box touches at one point, hence the count of 1 after each name.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(log->hits[static_cast<size_t>(i)], "S" + std::to_string(i) + " 1");
}

} // namespace
