// The entity loop with entities that leave OnFixedUpdate or OnLateUpdate at the default: the
// walks of that kind pass them by, without changing who is called in what order, and a destroyed
// or inactive one still leaves the list within the frame.
#include "src/battle/entity_system/EntityBehaviour.h"
#include "src/battle/entity_system/EntityDataSO.h"
#include "src/battle/entity_system/UpdateSystemManager.h"

#include "engine/core/Engine.h"
#include "tests/support/EntityRegistryFixture.h"

#include <map>
#include <string>
#include <vector>

using namespace MorvaGames::EntitySystem;

namespace {

using Names = std::vector<std::string>;

struct Calls {
    Names fixed, update, late;
    void Clear() { fixed.clear(), update.clear(), late.clear(); }
};

// Per-frame work only.
class UpdateOnly : public EntityBehaviour {
public:
    std::string id;
    Calls* calls = nullptr;
    void OnUpdate() override { calls->update.push_back(id); }
};

// Work in all three walks.
class AllHooks : public UpdateOnly {
public:
    void OnFixedUpdate() override { calls->fixed.push_back(id); }
    void OnLateUpdate() override { calls->late.push_back(id); }
};

class EntityWalkHooksTest : public TestSupport::EntityRegistryTest {
protected:
    template <class T>
    T* Make(const std::string& id, bool active = true) {
        auto* go = Eng::GameObject::Create(id);
        go->SetActive(false);
        auto* e = go->AddComponent<T>();
        e->id = id;
        e->calls = &calls;
        e->entityDataSO = registry;
        if (active) go->SetActive(true);
        made[id] = e;
        return e;
    }

    Names Listed() const {
        Names out;
        for (auto& r : registry->Entities())
            out.push_back(r ? static_cast<UpdateOnly*>(r.get())->id : std::string("<gone>"));
        return out;
    }

    // One frame of exactly one fixed step.
    void OneFrame() { Frame(0.02f); }

    std::map<std::string, UpdateOnly*> made;
    Calls calls;
};

TEST_F(EntityWalkHooksTest, EntitiesWithoutFixedOrLateWorkKeepTheOrderOfTheOthers) {
    Make<UpdateOnly>("A");
    Make<AllHooks>("B");
    Make<UpdateOnly>("C");
    Make<AllHooks>("D");
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        calls.Clear();
        OneFrame();
        EXPECT_EQ(calls.fixed, (Names{"D", "B"}));
        EXPECT_EQ(calls.update, (Names{"D", "C", "B", "A"}));
        EXPECT_EQ(calls.late, (Names{"D", "B"}));
    }
    // Taken out and put back (as the pool does): still called for its updates, at the end.
    made["C"]->gameObject().SetActive(false);
    made["C"]->gameObject().SetActive(true);
    calls.Clear();
    OneFrame();
    EXPECT_EQ(calls.update, (Names{"C", "D", "B", "A"}));
    EXPECT_EQ(calls.fixed, (Names{"D", "B"}));
    EXPECT_EQ(Listed(), (Names{"A", "B", "D", "C"}));
}

TEST_F(EntityWalkHooksTest, ADeadEntryWithoutFixedOrLateWorkLeavesTheListWithinTheFrame) {
    Make<UpdateOnly>("A");
    Make<AllHooks>("B");
    Make<UpdateOnly>("C");
    OneFrame(); // every walk has called everyone once
    // Destroyed without its disable having run yet, and listed while its own object is inactive.
    Eng::Destroy(made["A"]);
    auto* x = Make<UpdateOnly>("X", false);
    registry->Register(x);
    EXPECT_EQ(registry->Count(), 4);
    calls.Clear();
    OneFrame();
    EXPECT_EQ(calls.update, (Names{"C", "B"}));
    EXPECT_EQ(calls.fixed, (Names{"B"}));
    EXPECT_EQ(Listed(), (Names{"B", "C"}));
    EXPECT_EQ(registry->CountOf(x), 0);
}

} // namespace
