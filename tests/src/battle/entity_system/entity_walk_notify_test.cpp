// The entity loop trusts an entity's own disable and destroy notifications: an entry left listed
// past its entity's disable, or an entity destroyed during a walk, is still handled as a dead or
// inactive entry must be, and a destroyed entity's memory outlives the call that destroyed it.
#include "src/battle/entity_system/EntityBehaviour.h"
#include "src/battle/entity_system/EntityDataSO.h"
#include "src/battle/entity_system/UpdateSystemManager.h"

#include "engine/core/Engine.h"
#include "tests/support/EntityRegistryFixture.h"

#include <functional>
#include <string>
#include <vector>

using namespace MorvaGames::EntitySystem;

namespace {

using Names = std::vector<std::string>;

// Logs its updates and runs a scripted action in each of them while one is set.
class Scripted : public EntityBehaviour {
public:
    std::string id;
    Names* log = nullptr;
    std::function<void(Scripted&)> onUpdate;
    int updates = 0;

    void OnUpdate() override {
        log->push_back(id);
        if (onUpdate) onUpdate(*this);
        ++updates; // after the action: the entity may have been torn down inside it
    }
};

class EntityWalkNotifyTest : public TestSupport::EntityRegistryTest {
protected:
    Scripted* Make(const std::string& id) {
        auto* go = Eng::GameObject::Create(id);
        go->SetActive(false);
        auto* e = go->AddComponent<Scripted>();
        e->id = id;
        e->log = &log;
        e->entityDataSO = registry;
        go->SetActive(true);
        objects.emplace_back(go);
        return e;
    }

    // Destroys every entity made so far and empties the registry.
    void Clear() {
        for (auto& go : objects)
            if (go) Eng::Destroy(go.get());
        engine.FlushDestroys();
        objects.clear();
        registry->ResetData();
        log.clear();
    }

    std::vector<Eng::Ref<Eng::GameObject>> objects;
    Names log;
};

TEST_F(EntityWalkNotifyTest, AnEntryLeftPastItsEntitysDisableIsJudgedAfresh) {
    struct Case {
        const char* name;
        std::function<void(Scripted&)> leave; // what takes the twice-listed entity out
        Names calledAfter;
        int listedAfter;
    };
    const std::vector<Case> cases = {
        {"its object deactivated: the second entry is dropped, not called",
         [](Scripted& a) { a.gameObject().SetActive(false); }, {"B"}, 1},
        {"the component disabled on an active object: the second entry is still called",
         [](Scripted& a) { a.SetEnabled(false); }, {"B", "A"}, 2},
        {"deactivated, then enabled again on an inactive object: still dropped",
         [](Scripted& a) {
             a.gameObject().SetActive(false);
             a.SetEnabled(false);
             a.SetEnabled(true);
         },
         {"B"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        Scripted* a = Make("A");
        registry->Register(a); // listed twice while enabled: A, A
        Make("B");             // A, A, B
        Frame();
        EXPECT_EQ(log, (Names{"B", "A", "A"}));
        c.leave(*a);
        log.clear();
        Frame();
        EXPECT_EQ(log, c.calledAfter);
        EXPECT_EQ(registry->Count(), c.listedAfter);
        log.clear();
    }
}

TEST_F(EntityWalkNotifyTest, AnEntityDestroyedDuringTheWalkIsNotCalledAndOutlivesItsCall) {
    // D destroys A below it and then tears itself down on the spot, as a scene teardown would
    // (first leaving the list, or not): its own call goes on and touches it afterwards.
    for (bool leavesFirst : {false, true}) {
        SCOPED_TRACE(leavesFirst ? "deactivated before its destroy" : "destroyed while listed");
        Clear();
        Scripted* a = Make("A");
        Make("B");
        Scripted* c = Make("C");
        Scripted* d = Make("D");
        d->onUpdate = [a, leavesFirst](Scripted& self) {
            Eng::Destroy(a);
            if (leavesFirst) self.gameObject().SetActive(false);
            Eng::Destroy(self.gameObject());
            Eng::Engine::Current().FlushDestroys();
        };
        c->onUpdate = [](Scripted& self) { self.onUpdate = nullptr; };
        Frame();
        EXPECT_EQ(log, (Names{"D", "C", "B"}));
        EXPECT_EQ(registry->Count(), 2);
        log.clear();
        Frame();
        EXPECT_EQ(log, (Names{"C", "B"}));
    }
}

} // namespace
