// The battle's entity loop: walk order, removals during a walk, pause, the manager's reset,
// and the remaining-time asset.
#include "src/battle/control/GameDataSO.h"
#include "src/battle/control/GameState.h"
#include "src/battle/entity_system/EntityBehaviour.h"
#include "src/battle/entity_system/EntityDataSO.h"
#include "src/battle/entity_system/UpdateSystemManager.h"

#include "engine/core/Engine.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace MorvaGames::EntitySystem;

namespace {

// Drives real frames over a registry of scripted entities and compares who was called, and in what
// order, with lists of names. Each entity appends its id to one call list per kind of walk, and
// may then run an action that changes the registry in the middle of that walk. The kind values
// index both the call lists and kKindName and are the keys of the scripted actions, so all of them
// must change together. A last test, which needs no scene, covers the remaining time and its whole
// seconds.
enum Kind { kFixed = 0, kUpdate = 1, kLate = 2 };
const char* const kKindName[] = {"fixed", "update", "late"};

// An entity that logs its calls and may run one scripted action on its first call of a kind.
class ScriptedEntity : public EntityBehaviour {
public:
    std::string id;
    // Points to the first of the fixture's three lists, not to a single list. The fixture owns
    // them; null turns logging off.
    std::vector<std::string>* log = nullptr; // indexed per kind by the fixture
    // Keyed by Kind. An entry is erased when it runs, so a second frame shows the walk without the
    // action.
    std::map<int, std::function<void()>> actions;

    void OnUpdate() override { Hit(kUpdate); }
    void OnFixedUpdate() override { Hit(kFixed); }
    void OnLateUpdate() override { Hit(kLate); }

private:
    void Hit(int kind) {
        // Logged before the action runs, so an entity that removes itself still counts as called
        // in this walk.
        if (log) log[kind].push_back(id);
        auto it = actions.find(kind);
        if (it == actions.end()) return;
        // The action is taken out of the map before it runs. It may disable this entity or change
        // the registry, and nothing here is touched after it returns.
        auto action = std::move(it->second);
        actions.erase(it);
        action();
    }
};

class EntityLoopTest : public TestSupport::EngineTest {
public:
    void SetUp() override { Build(); }

    // A registry and its scene manager.
    void Build() {
        registry = EntityDataSO::Create();
        auto* go = Eng::GameObject::Create("UpdateSystemManager");
        // Inactive until the registry is assigned, so the manager never becomes active without
        // one.
        go->SetActive(false);
        manager = go->AddComponent<UpdateSystemManager>();
        manager->entityDataSO = registry;
        go->SetActive(true);
    }

    // Destroys every object made so far and builds a fresh registry and manager.
    void Rebuild() {
        // A reference to an object that is already destroyed tests false and is skipped.
        for (auto& go : objects)
            if (go) Eng::Destroy(go.get());
        Eng::Destroy(manager->gameObject());
        // Destroy is deferred; flushing completes it now, so nothing from the last case lives on
        // into the next case's frames. The raw pointers in entities are dropped only after that.
        engine.FlushDestroys();
        entities.clear();
        objects.clear();
        ClearCalls();
        Build();
    }

    // An active entity, registered at creation (its enable hook runs with the registry set).
    ScriptedEntity* Make(const std::string& id, bool active = true, Eng::Transform* parent = nullptr) {
        auto* go = Eng::GameObject::Create(id, parent);
        objects.emplace_back(go);
        // Inactive while the fields are filled in, because the enable hook registers the entity
        // with whatever registry is set by then.
        go->SetActive(false);
        auto* e = go->AddComponent<ScriptedEntity>();
        e->id = id;
        e->log = calls;
        e->entityDataSO = registry;
        // With active set to false the entity stays unregistered, and a test that wants it listed
        // must call Register itself.
        if (active) go->SetActive(true);
        // Ids must be unique within a case: a repeated one would replace the earlier pointer.
        entities[id] = e;
        return e;
    }

    std::vector<std::string> Listed() const {
        std::vector<std::string> out;
        // Oldest registration first, the reverse of the call order. An entry whose component is
        // destroyed is shown as a marker instead of being dereferenced. The cast holds because the
        // tests register only ScriptedEntity objects.
        for (auto& r : registry->Entities()) out.push_back(r ? static_cast<ScriptedEntity*>(r.get())->id : std::string("<gone>"));
        return out;
    }

    void ClearCalls() {
        for (auto& c : calls) c.clear();
    }

    // One frame of exactly one fixed step.
    void OneFrameOneFixedStep() { Frame(0.02f); }

    std::shared_ptr<EntityDataSO> registry;
    UpdateSystemManager* manager = nullptr;
    std::map<std::string, ScriptedEntity*> entities;
    std::vector<Eng::Ref<Eng::GameObject>> objects; // everything to clean up between cases
    std::vector<std::string> calls[3];
};

using Names = std::vector<std::string>;

TEST_F(EntityLoopTest, EachFrameWalksFixedThenUpdateThenLateFromLastToFirst) {
    for (auto id : {"A", "B", "C"}) Make(id);
    OneFrameOneFixedStep();
    EXPECT_EQ(calls[kFixed], (Names{"C", "B", "A"}));
    EXPECT_EQ(calls[kUpdate], (Names{"C", "B", "A"}));
    EXPECT_EQ(calls[kLate], (Names{"C", "B", "A"}));
    // The engine itself never calls the entities: one frame, one call of each kind.
    ClearCalls();
    // No time passes, so no fixed step is due, yet the update walk still runs once for each
    // entity.
    Frame(0.0f);
    EXPECT_TRUE(calls[kFixed].empty());
    EXPECT_EQ(calls[kUpdate].size(), 3u);
}

// What one entity does inside its call, in whichever walk is being tested.
struct WalkCase {
    const char* name;
    Names registered;                                        // in registration order
    std::function<void(EntityLoopTest&)> before;             // before the frame (may be empty)
    // Null when nobody acts and the case is made by the before step alone.
    const char* actor;                                       // who acts in its first call
    std::function<void(std::map<std::string, ScriptedEntity*>&, EntityLoopTest&)> action;
    Names calledThisWalk;                                    // call order of the walk
    Names calledNextWalk;
    Names listedAfter;                                       // the registry after the walk
};

// Switches off the component but leaves its object active; the entity leaves the registry at once,
// even in the middle of a walk.
void Disable(ScriptedEntity* e) { e->SetEnabled(false); }

class EntityLoopWalkTest : public EntityLoopTest {
public:
    // Runs two frames: the first contains the action, the second shows that the registry it left
    // behind is walked normally.
    void RunCase(const WalkCase& c, Kind kind) {
        SCOPED_TRACE(std::string(c.name) + " / " + kKindName[kind] + " walk");
        for (auto& id : c.registered) Make(id);
        if (c.before) c.before(*this);
        if (c.actor) {
            auto* self = this;
            // The case is captured by reference, which holds because the action runs inside the
            // frame below, while the case is still alive.
            entities[c.actor]->actions[kind] = [self, &c] { c.action(self->entities, *self); };
        }
        // One fixed step per frame gives each kind exactly one walk, so the same expected names
        // serve all three.
        OneFrameOneFixedStep();
        EXPECT_EQ(calls[kind], c.calledThisWalk);
        EXPECT_EQ(Listed(), c.listedAfter);
        ClearCalls();
        OneFrameOneFixedStep();
        EXPECT_EQ(calls[kind], c.calledNextWalk);
    }
};

// Removing a lower entry shifts the higher ones down. With A to E listed, D acts at index 3 and
// removes A and B, leaving C, D, E. A plain countdown would go on to index 2 and call E a second
// time; the expected calls are E, D, C. When C removes A, B and itself from A to D, only D is
// left: index 1 is past the end, and D, now at index 0, must not be called again.
TEST_F(EntityLoopWalkTest, RemovalsAndAdditionsDuringAWalk) {
    const std::vector<WalkCase> cases = {
        {"an entity disables a lower one: removed at once, not called",
         {"A", "B", "C"}, nullptr, "C",
         [](auto& e, auto&) { Disable(e["A"]); },
         {"C", "B"}, {"C", "B"}, {"B", "C"}},
        {"an entity deactivates its own object: the walk goes on downwards",
         {"A", "B", "C"}, nullptr, "B",
         [](auto& e, auto&) { e["B"]->gameObject().SetActive(false); },
         {"C", "B", "A"}, {"C", "A"}, {"A", "C"}},
        {"removing one entry below does not call the remover again",
         {"A", "B", "C", "D"}, nullptr, "C",
         [](auto& e, auto&) { Disable(e["A"]); },
         {"D", "C", "B"}, {"D", "C", "B"}, {"B", "C", "D"}},
        {"removing two entries below does not call higher entries again",
         {"A", "B", "C", "D", "E"}, nullptr, "D",
         [](auto& e, auto&) { Disable(e["A"]); Disable(e["B"]); },
         {"E", "D", "C"}, {"E", "D", "C"}, {"C", "D", "E"}},
        {"an entity removes itself and one below",
         {"A", "B", "C", "D"}, nullptr, "C",
         [](auto& e, auto&) { Disable(e["C"]); Disable(e["A"]); },
         {"D", "C", "B"}, {"D", "B"}, {"B", "D"}},
        {"an index left past the end by the removals is skipped",
         {"A", "B", "C", "D"}, nullptr, "C",
         [](auto& e, auto&) { Disable(e["A"]); Disable(e["B"]); Disable(e["C"]); },
         {"D", "C"}, {"D"}, {"D"}},
        {"an entity registered during the walk is first called by the next walk",
         {"A", "B"}, nullptr, "B",
         [](auto&, EntityLoopTest& t) { t.Make("N"); },
         {"B", "A"}, {"N", "B", "A"}, {"A", "B", "N"}},
        {"a new entity plus removals below cannot slip into the walk",
         {"A", "B", "C"}, nullptr, "C",
         [](auto& e, EntityLoopTest& t) { t.Make("N"); Disable(e["A"]); Disable(e["B"]); },
         {"C"}, {"N", "C"}, {"C", "N"}},
        {"a destroyed component is dropped without being called",
         {"A", "B", "C"}, [](EntityLoopTest& t) { Eng::Destroy(t.entities["B"]); }, nullptr, nullptr,
         {"C", "A"}, {"C", "A"}, {"A", "C"}},
        {"an entry whose own object is inactive is dropped without being called",
         {"A", "B"},
         [](EntityLoopTest& t) {
             auto* x = t.Make("X", false);
             // Made inactive, X did not register itself, so it is listed by hand.
             t.registry->Register(x); // listed although its object is inactive
         },
         nullptr, nullptr,
         {"B", "A"}, {"B", "A"}, {"A", "B"}},
        {"an entry under an inactive parent with its own flag on is still called",
         {"A"},
         [](EntityLoopTest& t) {
             auto* parent = Eng::GameObject::Create("parent");
             // Kept in the fixture's list so that Rebuild destroys the parent too.
             t.objects.emplace_back(parent);
             parent->SetActive(false);
             auto* x = t.Make("X", true, &parent->transform());
             // X has its own flag on, but the inactive parent keeps its enable hook from running,
             // so it must be registered by hand. It is then listed once, after A.
             t.registry->Register(x);
         },
         nullptr, nullptr,
         {"X", "A"}, {"X", "A"}, {"A", "X"}},
    };
    for (const auto& c : cases) {
        for (Kind kind : {kFixed, kUpdate, kLate}) {
            // Fresh objects and registry per case and walk kind.
            Rebuild();
            RunCase(c, kind);
        }
    }
}

TEST_F(EntityLoopTest, PauseStopsAllThreeWalksUntilResumed) {
    for (auto id : {"A", "B"}) Make(id);
    registry->SetPause(true);
    OneFrameOneFixedStep();
    OneFrameOneFixedStep();
    for (auto& c : calls) EXPECT_TRUE(c.empty());
    registry->SetPause(false);
    OneFrameOneFixedStep();
    // One call of each kind, not three: the walks missed during the pause are not made up for.
    for (auto& c : calls) EXPECT_EQ(c, (Names{"B", "A"}));
}

TEST_F(EntityLoopTest, DestroyingTheManagerEmptiesTheSharedRegistry) {
    for (auto id : {"A", "B"}) Make(id);
    // The list is now A, B, A, so one walk calls A twice, once for each entry.
    registry->Register(entities["A"]); // duplicates are kept
    EXPECT_EQ(registry->CountOf(entities["A"]), 2);
    Frame();
    EXPECT_EQ(calls[kUpdate], (Names{"A", "B", "A"}));

    Eng::Destroy(manager->gameObject());
    // The destruction takes effect in this frame, and the manager empties the registry as it goes.
    Frame();
    EXPECT_EQ(registry->Count(), 0);
    // The entities leaving later unregister from an empty list: nothing happens.
    Eng::Destroy(entities["A"]->gameObject());
    Eng::Destroy(entities["B"]->gameObject());
    Frame();
    EXPECT_EQ(registry->Count(), 0);
    // The asset outlives the scene: a new manager drives the same registry again.
    auto* go = Eng::GameObject::Create("next scene manager");
    go->SetActive(false);
    // The registry is assigned while the object is still inactive, as in Build.
    go->AddComponent<UpdateSystemManager>()->entityDataSO = registry;
    go->SetActive(true);
    ClearCalls();
    Make("N");
    Frame();
    EXPECT_EQ(calls[kUpdate], (Names{"N"}));
}

TEST_F(EntityLoopTest, UnRegisterTakesTheFirstOccurrenceOnly) {
    auto* a = Make("A");
    Make("B");
    registry->Register(a); // A, B, A
    registry->UnRegister(a);
    // Had the last occurrence gone instead, the list would read A, B.
    EXPECT_EQ(Listed(), (Names{"B", "A"}));
    // Null matches no entry and leaves both in place.
    registry->UnRegister(nullptr);
    EXPECT_EQ(registry->Count(), 2);
}

TEST(GameDataSOTest, RemainingTimeAndItsWholeSeconds) {
    struct Row {
        float time;
        int32_t whole;
    };
    // Whole seconds are cut towards zero: -3.99 gives -3, where rounding down would give -4.
    // Values beyond the int32 range stop at its limits and NaN gives 0, cases in which a bare cast
    // from float would be undefined.
    const Row rows[] = {
        {187.9f, 187},
        {-0.5f, 0},
        {-3.99f, -3},
        {0.0f, 0},
        {1e10f, std::numeric_limits<int32_t>::max()},
        {-1e10f, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    auto data = GameDataSO::Create();
    for (const auto& r : rows) {
        data->TimeRunning(r.time);
        // NaN is not equal to itself, so that row needs the second test.
        EXPECT_TRUE(data->TimeBattle() == r.time || (std::isnan(r.time) && std::isnan(data->TimeBattle())));
        EXPECT_EQ(data->TimeBattleInt(), r.whole) << r.time;
    }
    // Fixes the number itself, so a state inserted ahead of Lose fails here.
    EXPECT_EQ(static_cast<int32_t>(GameState::Lose), 4);
    EXPECT_EQ(GameStatePayload{}.gameState, GameState::Ready);
}

} // namespace
