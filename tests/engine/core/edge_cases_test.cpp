// Edge cases of the core: destroys within destroys, teardown that creates objects, wake order
// on ties, copies under parents, awaiters of one task.
#include "engine/assets/Assets.h"
#include "tests/support/EngineFixture.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

std::vector<std::string> g_calls;

class EdgeProbe : public Behaviour {
public:
    std::string id;
    int updates = 0;
    bool spawnOnDestroy = false;
    bool addOnDestroy = false;

protected:
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void Update() override { ++updates; g_calls.push_back(id + ".Update"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override;
};

class Spawned : public Behaviour {
public:
    static inline int updates = 0;
    static inline int starts = 0;
    static inline bool lastActive = false;

protected:
    void Start() override { ++starts; }
    void Update() override {
        ++updates;
        lastActive = gameObject().activeInHierarchy(); // reads the object's scene
    }
};

void EdgeProbe::OnDestroy() {
    g_calls.push_back(id + ".OnDestroy");
    if (spawnOnDestroy) GameObject::Create("spawned-in-teardown")->AddComponent<Spawned>();
    if (addOnDestroy) gameObject().AddComponent<Spawned>();
}

EdgeProbe* Make(const std::string& id, Transform* parent = nullptr) {
    auto* go = GameObject::Create(id, parent);
    auto* p = go->AddComponent<EdgeProbe>();
    p->id = id;
    return p;
}

int Count(const std::string& what) {
    int n = 0;
    for (auto& s : g_calls) n += s == what;
    return n;
}

class CoreEdgeCases : public EngineTest {
protected:
    void SetUp() override {
        g_calls.clear();
        Spawned::updates = Spawned::starts = 0;
    }
};

} // namespace

// Destroying a child and then its parent in the same frame runs the child's OnDestroy once.
TEST_F(CoreEdgeCases, ChildThenParentDestroyedInOneFrameGetsOneOnDestroy) {
    auto* parent = Make("parent");
    auto* child = Make("child", &parent->transform());
    Frame();
    Destroy(child->gameObject());
    Destroy(parent->gameObject());
    Frame();
    EXPECT_EQ(Count("child.OnDisable"), 1);
    EXPECT_EQ(Count("child.OnDestroy"), 1);
    EXPECT_EQ(Count("parent.OnDestroy"), 1);
}

// An object created by a teardown callback of a single-mode load is torn down with its scene.
TEST_F(CoreEdgeCases, ObjectCreatedDuringSceneTeardownDoesNotOutliveItsScene) {
    SceneManager::RegisterScene("EdgeOld", [](Scene&) { Make("old")->spawnOnDestroy = true; });
    SceneManager::RegisterScene("EdgeNew", [](Scene&) { Make("new"); });
    SceneManager::LoadSceneAsync("EdgeOld").task.Forget();
    Frame();
    SceneManager::LoadSceneAsync("EdgeNew").task.Forget();
    Frame();
    Frames(2);
    // Either it was torn down with its scene or it lives in a loaded scene; it must not run
    // as an orphan whose scene memory is gone.
    EXPECT_EQ(Spawned::updates, 0) << "a component of an object in an unloaded scene keeps updating";
    EXPECT_EQ(GameObject::Find("spawned-in-teardown"), nullptr);
}

// Coroutines awaiting one Task resume in the order they started waiting.
namespace {
Task<void> Producer(CompletionSource<void>* src) { co_await src->GetTask(); }
Task<void> Waiter(Task<void> t, std::vector<int>* out, int id) {
    co_await t;
    out->push_back(id);
}
} // namespace
TEST_F(CoreEdgeCases, AwaitersOfACoroutineTaskResumeInWaitOrder) {
    CompletionSource<void> src;
    auto producer = Producer(&src);
    std::vector<int> order;
    auto w1 = Waiter(producer, &order, 1);
    auto w2 = Waiter(producer, &order, 2);
    auto w3 = Waiter(producer, &order, 3);
    src.TrySetResult();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    // Same through a CompletionSource directly, for comparison.
    CompletionSource<void> src2;
    std::vector<int> order2;
    auto v1 = Waiter(src2.GetTask(), &order2, 1);
    auto v2 = Waiter(src2.GetTask(), &order2, 2);
    auto v3 = Waiter(src2.GetTask(), &order2, 3);
    src2.TrySetResult();
    EXPECT_EQ(order2, (std::vector<int>{1, 2, 3}));
}

// A copy instantiated under a parent: its children know their scene.
TEST_F(CoreEdgeCases, ChildrenOfACopyUnderAParentAreInTheParentsScene) {
    GameObject* tmpl = Assets::CreateTemplate("edge-tree");
    GameObject::Create("kid", &tmpl->transform());
    auto* host = GameObject::Create("host");
    auto* copy = Instantiate(*tmpl, &host->transform());
    ASSERT_NE(copy->scene(), nullptr);
    auto* kid = copy->transform().GetChild(0);
    EXPECT_EQ(kid->gameObject().scene(), copy->scene());
    // and the copy's children are scene objects, not template objects
    EXPECT_FALSE(kid->gameObject().isTemplate());
    // a copy made under a template parent: its children are template objects too
    GameObject* tmpl2 = Assets::CreateTemplate("edge-holder");
    auto* inner = Instantiate(*tmpl, &tmpl2->transform());
    EXPECT_TRUE(inner->transform().GetChild(0)->gameObject().isTemplate());
}

// A component added to a dying object inside its OnDestroy never starts or updates.
TEST_F(CoreEdgeCases, ComponentAddedInOnDestroyDoesNotRunAfterItsObjectIsGone) {
    auto* p = Make("dying");
    p->addOnDestroy = true;
    Frame();
    Destroy(p->gameObject());
    Frame();
    Frames(3);
    EXPECT_EQ(Spawned::starts, 0);
    EXPECT_EQ(Spawned::updates, 0);
}

// Awake/OnEnable within one activation batch: creation order breaks ties before pre-order.
TEST_F(CoreEdgeCases, SceneLoadWakesInCreationOrderOnTies) {
    SceneManager::RegisterScene("EdgeOrder", [](Scene&) {
        auto* a = Make("A");
        Make("B");
        Make("C", &a->transform()); // created last, under the first root
    });
    SceneManager::LoadSceneAsync("EdgeOrder").task.Forget();
    Frame();
    std::vector<std::string> awakes;
    for (auto& s : g_calls)
        if (s.ends_with(".Awake")) awakes.push_back(s);
    EXPECT_EQ(awakes, (std::vector<std::string>{"A.Awake", "B.Awake", "C.Awake"}));
}

// DontDestroyOnLoad called while a scene is being built: the kept object still wakes.
TEST_F(CoreEdgeCases, DontDestroyOnLoadDuringBuildStillWakes) {
    SceneManager::RegisterScene("EdgeKeep", [](Scene&) {
        auto* k = Make("kept");
        DontDestroyOnLoad(&k->gameObject());
    });
    SceneManager::LoadSceneAsync("EdgeKeep").task.Forget();
    Frame();
    EXPECT_EQ(Count("kept.Awake"), 1);
}

// A child taken out from under an object whose destroy is pending still goes with it at the
// end of the frame, instead of staying behind half-destroyed.
TEST_F(CoreEdgeCases, ChildMovedOutOfADyingParentIsStillTornDown) {
    auto* parent = Make("parent");
    auto* child = Make("child", &parent->transform());
    auto* elsewhere = GameObject::Create("elsewhere");
    Frame();
    Destroy(parent->gameObject());
    child->transform().SetParent(&elsewhere->transform());
    Frame();
    EXPECT_EQ(Count("child.OnDestroy"), 1);
    EXPECT_EQ(elsewhere->transform().childCount(), 0);
}

// With every scene unloaded, new objects go to a fresh empty scene instead of failing.
TEST_F(CoreEdgeCases, ObjectsCanBeMadeAfterTheLastSceneIsUnloaded) {
    SceneManager::RegisterScene("EdgeOnly", [](Scene&) { Make("only"); });
    SceneManager::LoadSceneAsync("EdgeOnly").task.Forget();
    Frame();
    auto unload = SceneManager::UnloadSceneAsync("EdgeOnly");
    Frame();
    ASSERT_TRUE(unload.IsCompletedSuccessfully());
    GameObject* go = nullptr;
    EXPECT_NO_THROW(go = GameObject::Create("after"));
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->activeInHierarchy());
}

// A copy of a nested live object placed at a point keeps the original's world scale.
TEST_F(CoreEdgeCases, PositionedCopyWithoutAParentKeepsTheWorldScale) {
    auto* holder = GameObject::Create("holder");
    holder->transform().SetLocalScale({2, 2, 1});
    auto* inner = GameObject::Create("inner", &holder->transform());
    inner->transform().SetLocalScale({1.5f, 1.5f, 1});
    GameObject* copy = Instantiate(*inner, Vec3{5, 0, 0}, Quat::identity());
    EXPECT_EQ(copy->transform().lossyScale(), (Vec3{3, 3, 1}));
    EXPECT_EQ(copy->transform().position(), (Vec3{5, 0, 0}));
}

// Work handed to the thread pool under one engine never resumes in the next engine's frames.
TEST(CoreEngineLifetime, ThreadPoolAnswersDoNotCrossIntoTheNextEngine) {
    std::atomic<bool> release{false};
    bool resumed = false;
    auto start = [](std::atomic<bool>* gate, bool* flag) -> Task<void> {
        co_await Tasks::RunOnThreadPool([gate] {
            while (!gate->load()) std::this_thread::yield();
        });
        *flag = true;
    };
    {
        Engine first;
        start(&release, &resumed).Forget();
        first.Step(0.016f);
    }
    Engine second;
    release = true;
    for (int i = 0; i < 200; ++i) {
        second.Step(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(resumed);
}
