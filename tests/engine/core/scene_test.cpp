// Scene loading: timing, teardown order, objects kept across loads, the start-up hook.
#include "engine/assets/Assets.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

// Probes append "id.Hook" to this shared log, and the tests compare it with exact sequences to pin
// down when a load tears objects down and wakes new ones. The two scene builders are registered
// once for the suite and add one probe each, while SetUp clears the log for each test. A load is
// only requested by LoadSceneAsync and happens in a following frame, so the tests step a frame
// before they check its result. The start-up hook test stands apart and steps an Engine of its
// own.
std::vector<std::string> g_sceneCalls;

class SceneProbe : public Behaviour {
public:
    std::string id;
    void Awake() override { g_sceneCalls.push_back(id + ".Awake"); }
    void OnDisable() override { g_sceneCalls.push_back(id + ".OnDisable"); }
    void OnDestroy() override {
        g_sceneCalls.push_back(id + ".OnDestroy");
        // A destroy issued during teardown still runs before the new scene wakes.
        if (spawnOnDestroy) Destroy(spawnOnDestroy.get());
    }
    // Empty unless a test sets it, and OnDestroy then only logs.
    Ref<GameObject> spawnOnDestroy;
};

// The id is set after AddComponent returns, yet the tests expect "A.Awake". This works because
// objects made inside a scene builder wake only after the builder is done; an immediate Awake
// would log ".Awake".
void AddProbe(const std::string& name, const std::string& id) {
    auto* go = GameObject::Create(name);
    go->AddComponent<SceneProbe>()->id = id;
}

class SceneTest : public EngineTest {
protected:
    static void SetUpTestSuite() {
        SceneManager::RegisterScene("TestA", [](Scene&) { AddProbe("a", "A"); });
        SceneManager::RegisterScene("TestB", [](Scene&) { AddProbe("b", "B"); });
    }
    void SetUp() override { g_sceneCalls.clear(); }
};

} // namespace

TEST_F(SceneTest, LoadRunsInALaterFrameAndCompletesAfterTheNewSceneWakes) {
    auto handle = SceneManager::LoadSceneAsync("TestA");
    EXPECT_FALSE(handle.IsDone());
    EXPECT_TRUE(g_sceneCalls.empty()); // never inside the call
    Frame();
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(g_sceneCalls, (std::vector<std::string>{"A.Awake"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "TestA");
}

TEST_F(SceneTest, SingleLoadTearsDownTheOldSceneBeforeTheNewOneWakes) {
    SceneManager::LoadSceneAsync("TestA").task.Forget();
    Frame();
    auto* extra = GameObject::Create("extra");
    auto* doomed = GameObject::Create("doomed");
    auto* p = extra->AddComponent<SceneProbe>();
    p->id = "X";
    p->spawnOnDestroy = doomed;
    doomed->AddComponent<SceneProbe>()->id = "D";
    // Drops A.Awake and also the ".Awake" entries of X and D, which woke inside AddComponent
    // before their ids were set.
    g_sceneCalls.clear();

    SceneManager::LoadSceneAsync("TestB").task.Forget();
    Frame();
    // Teardown goes in two passes, every OnDisable and then every OnDestroy. X destroys doomed
    // from its own OnDestroy, but D still logs each hook just once, and all six entries come
    // before B.Awake.
    EXPECT_EQ(g_sceneCalls, (std::vector<std::string>{"A.OnDisable", "X.OnDisable", "D.OnDisable", "A.OnDestroy",
                                                      "X.OnDestroy", "D.OnDestroy", "B.Awake"}));
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneTest, DontDestroyOnLoadKeepsTheRootAndWarnsForAChild) {
    auto* root = GameObject::Create("keeper");
    auto* child = GameObject::Create("child", &root->transform());
    child->AddComponent<SceneProbe>()->id = "K";
    DontDestroyOnLoad(child);
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    SceneManager::LoadSceneAsync("TestA").task.Forget();
    Frame();
    // Only the child was passed to DontDestroyOnLoad, so the root surviving shows that the call
    // took effect on the whole hierarchy despite the warning.
    Ref<GameObject> kept(root);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(child->activeInHierarchy());
    // The child's own Awake was logged without an id, so an entry starting with "K." could only
    // come from a teardown or a second wake.
    for (auto& c : g_sceneCalls) EXPECT_EQ(c.find("K."), std::string::npos);
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveSceneAndUnloadRemovesOnlyThatScene) {
    SceneManager::LoadSceneAsync("TestA").task.Forget();
    Frame();
    SceneManager::LoadSceneAsync("TestB", LoadSceneMode::Additive).task.Forget();
    Frame();
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "TestA");
    // Objects made without a parent go to the active scene.
    EXPECT_EQ(GameObject::Create("new")->scene()->name(), "TestA");

    auto unload = SceneManager::UnloadSceneAsync("TestB");
    Frame();
    EXPECT_TRUE(unload.IsCompletedSuccessfully());
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneByName("TestB"), nullptr);
}

TEST_F(SceneTest, FailuresAreReportedThroughTheTask) {
    // Unloading a scene that is not loaded faults inside the call, while the unknown scene name is
    // checked after a frame, when the load has been tried.
    auto unload = SceneManager::UnloadSceneAsync("NotLoaded");
    EXPECT_TRUE(unload.IsFaulted());
    auto load = SceneManager::LoadSceneAsync("NoSuchScene");
    Frame();
    EXPECT_TRUE(load.task.IsFaulted());
    EXPECT_THROW(load.task.GetResult(), std::runtime_error);
    EXPECT_THROW(unload.GetResult(), std::runtime_error);
}

TEST_F(SceneTest, InstantiateAsyncNeverCompletesInTheCallFrameAndFailsWhenItsParentDies) {
    Assets::RegisterTemplate("test_view", [](GameObject& root) { root.AddComponent<SceneProbe>()->id = "V"; });
    auto* parent = GameObject::Create("parent");
    auto ok = Assets::InstantiateAsync("test_view", &parent->transform());
    EXPECT_FALSE(ok.IsCompleted());
    auto orphan = Assets::InstantiateAsync("test_view", &GameObject::Create("dies")->transform());
    // The parent goes after the request but before the frame that would complete it, so the
    // request has to notice the loss by itself.
    Destroy(GameObject::Find("dies"));
    Frame();
    ASSERT_TRUE(ok.IsCompletedSuccessfully());
    GameObject* view = ok.GetResult();
    EXPECT_EQ(view->transform().parent(), &parent->transform());
    EXPECT_TRUE(orphan.IsFaulted());
    // A single entry shows that the orphan's copy never woke. It carries the id because the
    // template function finished before the copy's Awake.
    EXPECT_EQ(g_sceneCalls, (std::vector<std::string>{"V.Awake"}));
    EXPECT_TRUE(Assets::ReleaseInstance(view));
    // The parent came from GameObject::Create and not from Assets, so it is refused.
    EXPECT_FALSE(Assets::ReleaseInstance(parent));
}

TEST(EngineStartupHook, RunsOnceAfterTheFirstSceneLoad) {
    // Hooks are process-wide: register this one once and count from here.
    static int runs = 0;
    static std::string sceneAtRun;
    static bool registered = false;
    if (!registered) {
        registered = true;
        Engine::AddStartupHook([] {
            ++runs;
            sceneAtRun = SceneManager::GetActiveScene()->name();
        });
        SceneManager::RegisterScene("HookScene", [](Scene&) {});
    }
    // The counter outlives the test body. If the test is repeated in one process, this is 1 on the
    // second run and the expected total is 2.
    const int before = runs;
    Engine engine;
    EXPECT_EQ(runs, before); // not before a scene has loaded
    SceneManager::LoadSceneAsync("HookScene").task.Forget();
    engine.Step(0.016f);
    SceneManager::LoadSceneAsync("HookScene").task.Forget();
    engine.Step(0.016f);
    // Two loads ran, but the hook fires only after the first load of this engine.
    EXPECT_EQ(runs, before + 1);
    EXPECT_EQ(sceneAtRun, "HookScene");
}
