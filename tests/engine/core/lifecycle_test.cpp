// Activation, Start timing, execution order, deferred destroy and copying of hierarchies.
#include "engine/assets/Assets.h"
#include "engine/core/Delegate.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

// Steps a real engine and compares the order of component callbacks with an expected list. `Probe`
// sends its callbacks through `Record` into the fixture's `calls`, reached by this pointer because
// components have no link to the test. Tests usually build a hierarchy, clear the log, perform one
// operation and compare what it logged, before and after a `Frame()`, to tell immediate effects
// from deferred ones. Later tests use small local components and cover copying, lookup, pause
// messages and instance ids.
std::vector<std::string>* g_calls = nullptr;

// Does nothing while no log is attached, so callbacks that fire outside a test body's lifetime are
// dropped.
void Record(const std::string& s) {
    if (g_calls) g_calls->push_back(s);
}

class Probe : public Behaviour {
public:
    std::string id;
    int updates = 0;
    int fixedUpdates = 0;
    // -1 means Start has not run yet. The first stepped frame counts as 1, so a probe started in
    // it holds 1.
    int startFrame = -1;
    bool deactivateInStart = false;

protected:
    void Awake() override { Record(id + ".Awake"); }
    void OnEnable() override { Record(id + ".OnEnable"); }
    // Logs on both sides of the optional deactivation, so a test can see whether OnDisable runs
    // nested inside Start or after it.
    void Start() override {
        startFrame = Time::frameCount();
        Record(id + ".Start");
        if (deactivateInStart) gameObject().SetActive(false);
        Record(id + ".StartEnd");
    }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { Record(id + ".OnDisable"); }
    void OnDestroy() override { Record(id + ".OnDestroy"); }
};

class EarlyProbe : public Probe {
public:
    // Lower values go first: -100 here comes before a plain `Probe`, and 100 in `LateProbe` after
    // it.
    int ExecutionOrder() const override { return -100; }
};

class LateProbe : public Probe {
public:
    int ExecutionOrder() const override { return 100; }
};

// A component that points at a sibling, a child and something outside its hierarchy.
class Linker : public Behaviour {
public:
    Ref<Probe> sibling;
    Ref<GameObject> child;
    Ref<GameObject> outside;
    std::vector<Ref<Transform>> list;
};

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override { g_calls = &calls; }
    // `calls` belongs to this fixture and is destroyed before the base part, so a callback fired
    // later must not find a pointer to it.
    void TearDown() override { g_calls = nullptr; }

    // The object is active, so AddComponent wakes the probe before `id` is set and the log gets
    // ".Awake" and ".OnEnable" without a name. Tests that compare the whole log clear it after
    // calling this.
    Probe* MakeProbe(const std::string& id, Transform* parent = nullptr) {
        auto* go = GameObject::Create(id, parent);
        auto* p = go->AddComponent<Probe>();
        p->id = id;
        return p;
    }

    std::vector<std::string> calls;
};

} // namespace

TEST_F(LifecycleTest, AddComponentOnActiveObjectWakesInsideTheCall) {
    auto* go = GameObject::Create("a");
    calls.clear();
    auto* p = go->AddComponent<Probe>();
    // Awake ran before id was assigned; the pair happened inside AddComponent.
    EXPECT_EQ(calls, (std::vector<std::string>{".Awake", ".OnEnable"}));
    EXPECT_EQ(p->startFrame, -1);
    Frame();
    EXPECT_EQ(p->startFrame, 1);
    EXPECT_EQ(p->updates, 1);
}

// "off" was switched off by itself before the log was cleared, so toggling the root gives it
// neither callback. The child keeps its own active flag and loses only its state in the hierarchy,
// which is why it comes back with the root.
TEST_F(LifecycleTest, DisableCascadesThroughActiveDescendantsOnly) {
    auto* root = MakeProbe("root");
    auto* child = MakeProbe("child", &root->transform());
    auto* inactive = MakeProbe("off", &root->transform());
    inactive->gameObject().SetActive(false);
    Frame();
    calls.clear();

    root->gameObject().SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"root.OnDisable", "child.OnDisable"}));
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    EXPECT_TRUE(child->gameObject().activeSelf());

    calls.clear();
    root->gameObject().SetActive(false); // same value: nothing
    EXPECT_TRUE(calls.empty());

    root->gameObject().SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"root.OnEnable", "child.OnEnable"}));
}

TEST_F(LifecycleTest, ObjectActivatedLaterWakesThenAndStartsOnce) {
    auto* go = GameObject::Create("late");
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    p->id = "late";
    Frame();
    EXPECT_TRUE(calls.empty()); // never active: no Awake
    go->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    Frames(2);
    go->SetActive(false);
    go->SetActive(true);
    Frame();
    int starts = 0;
    // The comparison adds 1 for each match. Switching the object off and on logs a second
    // OnEnable, but Start must appear once.
    for (auto& c : calls) starts += c == "late.Start";
    EXPECT_EQ(starts, 1);
}

TEST_F(LifecycleTest, StartRunsBeforeFirstFixedUpdateAndUpdate) {
    auto* p = MakeProbe("p");
    // One step is long enough for two fixed updates but gives a single Update, all within frame 1,
    // the frame recorded by Start.
    engine.Step(0.05f); // two fixed steps
    EXPECT_EQ(p->startFrame, 1);
    EXPECT_EQ(p->fixedUpdates, 2);
    EXPECT_EQ(p->updates, 1);
}

// SetActive(false) calls OnDisable before it returns, so that entry lands between Start and
// StartEnd. The object is then inactive, and the Update of the same frame is skipped.
TEST_F(LifecycleTest, DeactivatingItselfInStartFinishesThatStart) {
    auto* p = MakeProbe("p");
    p->deactivateInStart = true;
    calls.clear();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Start", "p.OnDisable", "p.StartEnd"}));
    EXPECT_EQ(p->updates, 0);
}

// The pending Start is held back, not lost: frame 1 passes while the probe is disabled, and Start
// runs in frame 2.
TEST_F(LifecycleTest, ComponentDisabledBeforeStartStartsWhenEnabledAgain) {
    auto* p = MakeProbe("p");
    p->SetEnabled(false);
    Frame();
    EXPECT_EQ(p->startFrame, -1);
    p->SetEnabled(true);
    Frame();
    EXPECT_EQ(p->startFrame, 2);
}

// Components are added as late, normal, early, so the expected order can come only from sorting,
// even across parent and child. Building on a template lets the ids be set before anything wakes;
// the copies carry them and wake as one batch. Awake and OnEnable run as a pair for each
// component, not as two passes.
TEST_F(LifecycleTest, ExecutionOrderSortsWakeAndStartWithinABatch) {
    GameObject* tmpl = Assets::CreateTemplate("batch");
    auto* late = tmpl->AddComponent<LateProbe>();
    late->id = "late";
    auto* normal = tmpl->AddComponent<Probe>();
    normal->id = "normal";
    auto* child = GameObject::Create("child", &tmpl->transform());
    auto* early = child->AddComponent<EarlyProbe>();
    early->id = "early";
    EXPECT_TRUE(calls.empty()); // templates never wake

    Instantiate(*tmpl);
    EXPECT_EQ(calls, (std::vector<std::string>{"early.Awake", "early.OnEnable", "normal.Awake", "normal.OnEnable",
                                               "late.Awake", "late.OnEnable"}));
    calls.clear();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"early.Start", "early.StartEnd", "normal.Start", "normal.StartEnd",
                                               "late.Start", "late.StartEnd"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndRefsEmptyAtOnce) {
    auto* parent = MakeProbe("parent");
    auto* child = MakeProbe("child", &parent->transform());
    Ref<Probe> parentRef(parent);
    Ref<GameObject> childGo(&child->gameObject());
    Frame();
    calls.clear();
    int updatesBefore = parent->updates;

    // References to the object and to its descendants turn empty inside this call, though the
    // callbacks run later. In the destroy phase the whole hierarchy is disabled first, parent
    // before child, and only then gets OnDestroy.
    Destroy(parent->gameObject());
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childGo);
    EXPECT_TRUE(calls.empty()); // callbacks wait for the destroy phase

    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"parent.OnDisable", "child.OnDisable", "parent.OnDestroy",
                                               "child.OnDestroy"}));
    EXPECT_EQ(parentRef.get(), nullptr);
    EXPECT_EQ(updatesBefore, 1); // no update after the request
}

// Both update in frame 1. In frame 2 the pending destroy already keeps `b` from updating, so it
// stays at 1 while `a` reaches 2.
TEST_F(LifecycleTest, DestroyedObjectStopsGettingUpdatesInTheSameFrame) {
    auto* a = MakeProbe("a");
    auto* b = MakeProbe("b");
    Frame();
    Destroy(b);
    Frame();
    EXPECT_EQ(a->updates, 2);
    EXPECT_EQ(b->updates, 1);
}

TEST_F(LifecycleTest, OperationsOnADestroyedObjectThrow) {
    auto* go = GameObject::Create("x");
    auto keep = go->shared_from_this(); // keep the memory to call into it
    Destroy(go);
    Frame();
    EXPECT_THROW(go->SetActive(false), MissingObjectError);
    EXPECT_THROW(go->AddComponent<Probe>(), MissingObjectError);
    // Making a Ref from a destroyed object is allowed; the throw comes when the object is used
    // through it.
    Ref<GameObject> empty(go);
    EXPECT_THROW(empty->name(), MissingObjectError);
}

TEST_F(LifecycleTest, DestroyListenersAllRunAndLateOnesRunAtOnce) {
    auto* p = MakeProbe("p");
    int a = 0, b = 0, late = 0;
    p->AddDestroyListener([&] { ++a; });
    p->AddDestroyListener([&] { ++b; });
    // Holds the component's memory past the frame that destroys it, so a listener can still be
    // added. That one runs inside AddDestroyListener, with no further frame needed.
    auto keep = p->shared_from_this();
    Destroy(p->gameObject());
    Frame();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    p->AddDestroyListener([&] { ++late; });
    EXPECT_EQ(late, 1);
}

// Awake runs inside AddComponent, so the destroy is requested before the call returns. The
// returned pointer is still valid at that point, and `keep` holds the memory so the counters can
// be read two frames later.
TEST_F(LifecycleTest, ComponentDestroyedInItsOwnAwakeGetsNoEnableOrStart) {
    struct SelfDestroying : Behaviour {
        int enables = 0, starts = 0;
        void Awake() override { Destroy(this); }
        void OnEnable() override { ++enables; }
        void Start() override { ++starts; }
    };
    auto* go = GameObject::Create("s");
    auto* c = go->AddComponent<SelfDestroying>();
    auto keep = c->shared_from_this();
    Frames(2);
    EXPECT_EQ(c->enables, 0);
    EXPECT_EQ(c->starts, 0);
    EXPECT_EQ(go->GetComponent<SelfDestroying>(), nullptr);
}

// The throwing component is not switched off: it throws in both frames and is logged twice, while
// `p`, created after it, still gets both updates.
TEST_F(LifecycleTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom in update"); }
    };
    GameObject::Create("t")->AddComponent<Thrower>();
    auto* p = MakeProbe("p");
    Frames(2);
    EXPECT_EQ(p->updates, 2);
    EXPECT_EQ(log.CountContaining("boom in update"), 2);
    EXPECT_GE(log.Count(LogType::Error), 2);
}

// A Ref to something inside the copied hierarchy must point at its counterpart in the copy, while
// one to an outside object stays as it is. The list mixes both kinds to show that each element is
// decided on its own.
TEST_F(LifecycleTest, InstantiateRemapsInternalRefsAndKeepsOutsideOnes) {
    auto* outside = GameObject::Create("outside");
    GameObject* tmpl = Assets::CreateTemplate("gun");
    auto* probe = tmpl->AddComponent<Probe>();
    auto* childGo = GameObject::Create("barrel", &tmpl->transform());
    auto* linker = tmpl->AddComponent<Linker>();
    linker->sibling = probe;
    linker->child = childGo;
    linker->outside = outside;
    linker->list = {Ref<Transform>(&childGo->transform()), Ref<Transform>(&outside->transform())};

    GameObject* copy = Instantiate(*tmpl);
    auto* l2 = copy->GetComponent<Linker>();
    ASSERT_NE(l2, nullptr);
    EXPECT_EQ(l2->sibling.get(), copy->GetComponent<Probe>());
    EXPECT_EQ(l2->child.get(), &copy->transform().GetChild(0)->gameObject());
    EXPECT_NE(l2->child.get(), childGo);
    EXPECT_EQ(l2->outside.get(), outside);
    ASSERT_EQ(l2->list.size(), 2u);
    EXPECT_EQ(l2->list[0].get(), copy->transform().GetChild(0));
    EXPECT_EQ(l2->list[1].get(), &outside->transform());
    // The template itself is untouched.
    EXPECT_EQ(linker->child.get(), childGo);
}

TEST_F(LifecycleTest, EventListenersBoundInATemplateAreRemappedToTheCopy) {
    struct Counter : Behaviour {
        int hits = 0;
        void Hit(int n) { hits += n; }
    };
    struct Emitter : Behaviour {
        Event<int> onFire;
    };
    GameObject* tmpl = Assets::CreateTemplate("emitter");
    auto* counter = GameObject::Create("counter", &tmpl->transform())->AddComponent<Counter>();
    auto* emitter = tmpl->AddComponent<Emitter>();
    // Bind keeps the receiver and method apart, which lets the copy swap in its own Counter.
    // Invoke(3) then gives that one 3 hits and leaves the template's at 0.
    emitter->onFire.AddListener(Delegate<void(int)>::Bind(counter, &Counter::Hit));

    GameObject* copy = Instantiate(*tmpl);
    copy->GetComponent<Emitter>()->onFire.Invoke(3);
    EXPECT_EQ(copy->transform().GetChild(0)->gameObject().GetComponent<Counter>()->hits, 3);
    EXPECT_EQ(counter->hits, 0);
}

// A copy takes the values of the moment it is made: `a` keeps "first" after the template changes,
// and only `b` sees "second".
TEST_F(LifecycleTest, TemplatesAreMutableAndLaterCopiesCarryTheChange) {
    GameObject* tmpl = Assets::CreateTemplate("shell");
    auto* p = tmpl->AddComponent<Probe>();
    p->id = "first";
    auto* a = Instantiate(*tmpl)->GetComponent<Probe>();
    p->id = "second";
    auto* b = Instantiate(*tmpl)->GetComponent<Probe>();
    EXPECT_EQ(a->id, "first");
    EXPECT_EQ(b->id, "second");
}

TEST_F(LifecycleTest, CopyUnderAParentBecomesItsLastChildAndKeepsLocalPlacement) {
    auto* parent = GameObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    GameObject::Create("first", &parent->transform());
    GameObject* tmpl = Assets::CreateTemplate("t");
    tmpl->transform().SetLocalPosition({1, 2, 0});
    GameObject* copy = Instantiate(*tmpl, &parent->transform());
    EXPECT_EQ(copy->transform().GetSiblingIndex(), 1);
    // The template's position is taken as local to the new parent: (1, 2, 0) under (10, 0, 0)
    // gives (11, 2, 0) in the world.
    EXPECT_EQ(copy->transform().position(), (Vec3{11, 2, 0}));
}

// Moving an object can change whether it is active in the hierarchy, and the callbacks then run
// inside SetParent, without waiting for a frame.
TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisablesAndBackEnables) {
    auto* off = GameObject::Create("off");
    off->SetActive(false);
    auto* p = MakeProbe("p");
    Frame();
    calls.clear();
    p->transform().SetParent(&off->transform());
    EXPECT_EQ(calls, (std::vector<std::string>{"p.OnDisable"}));
    p->transform().SetParent(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.OnDisable", "p.OnEnable"}));
}

TEST_F(LifecycleTest, FindAnyObjectByTypeSkipsInactiveAndDestroyed) {
    auto* a = MakeProbe("a");
    a->gameObject().SetActive(false);
    EXPECT_EQ(FindAnyObjectByType<Probe>(), nullptr);
    auto* b = MakeProbe("b");
    EXPECT_EQ(FindAnyObjectByType<Probe>(), b);
    Destroy(b);
    // No frame is stepped after Destroy: the lookup leaves out `b` as soon as the destroy is
    // requested.
    EXPECT_EQ(FindAnyObjectByType<Probe>(), nullptr);
}

TEST_F(LifecycleTest, ApplicationPauseReachesEnabledComponents) {
    struct Pausable : Behaviour {
        std::vector<bool> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p); }
    };
    auto* c = GameObject::Create("x")->AddComponent<Pausable>();
    auto* off = GameObject::Create("y")->AddComponent<Pausable>();
    off->SetEnabled(false);
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    EXPECT_EQ(c->seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(off->seen.empty());
}

// Each object is fully destroyed before the next is made, giving an id the chance to come back.
// Sorting puts equal ids side by side, so 5, 3, 5 would become 3, 5, 5 and adjacent_find would
// stop at the pair.
TEST_F(LifecycleTest, InstanceIdsAreNeverReused) {
    std::vector<int32_t> ids;
    for (int i = 0; i < 50; ++i) {
        auto* go = GameObject::Create("g");
        ids.push_back(go->GetInstanceID());
        Destroy(go);
        Frame();
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}
