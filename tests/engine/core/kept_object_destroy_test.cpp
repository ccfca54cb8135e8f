// A kept object destroyed earlier in the frame is destroyed in the frame's deferred-destroy
// phase, not during another scene's teardown.
#include "engine/tasks/MainThread.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

std::vector<std::string> g_order;

class Logs : public Behaviour {
protected:
    void Awake() override { g_order.push_back(gameObject().name() + ".Awake"); }
    void OnDestroy() override { g_order.push_back(gameObject().name() + ".OnDestroy"); }
};

class KeptObjectDestroy : public EngineTest {
protected:
    void SetUp() override {
        g_order.clear();
        SceneManager::RegisterScene("next-scene", [](Scene&) { GameObject::Create("next")->AddComponent<Logs>(); });
    }
};

} // namespace

TEST_F(KeptObjectDestroy, DestroyedBeforeASingleLoadItGoesAtTheEndOfTheFrame) {
    GameObject::Create("old")->AddComponent<Logs>();
    auto* kept = GameObject::Create("kept");
    kept->AddComponent<Logs>();
    SceneManager::DontDestroyOnLoad(kept);
    Frame();
    g_order.clear();

    // In the same task pass: first the destroy, then the load that tears the old scene down.
    MainThread::Post([kept] { Destroy(kept); });
    auto load = SceneManager::LoadSceneAsync("next-scene");
    Frame();
    ASSERT_TRUE(load.IsDone());
    EXPECT_EQ(g_order, (std::vector<std::string>{"old.OnDestroy", "next.Awake", "kept.OnDestroy"}));
}
