// Components that set up the application: the target frame rate and objects kept across loads.
#include "src/core/app/DontDestroyOnLoadObj.h"
#include "src/core/app/RefreshRateManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <string>

using namespace MorvaGames;

namespace {

// Checks components that act on the engine when they wake or are called, by reading the engine's
// state and the objects' lifetimes afterwards. The table-driven test puts a target in force, wakes
// a component with one rate and compares the target it leaves. The last test loads another scene
// and sees which objects outlive it. Each test has an engine of its own, made before its first
// object.
struct RefreshCase {
    float refreshRate;
    int currentTarget;
    int expectedTarget;
};

class RefreshRateManagerTest : public ::testing::TestWithParam<RefreshCase> {
protected:
    Eng::Engine engine;
};

// The component wakes with the editor value already set, as a placed component does.
TEST_P(RefreshRateManagerTest, WakingSetsHalfTheRateUnlessTheTargetIsAlreadyHigh) {
    const auto& c = GetParam();
    engine.SetTargetFrameRate(c.currentTarget);
    auto* go = Eng::GameObject::Create("refresh");
    go->SetActive(false);
    go->AddComponent<RefreshRateManager>()->refreshRate = c.refreshRate;
    go->SetActive(true);
    EXPECT_EQ(engine.targetFrameRate(), c.expectedTarget);
}

// Halves round to the even neighbour: 91 gives 45.5 and so 46, 93 gives 46.5 and also 46, 89 gives
// 44.5 and so 44. A target of 119 is still replaced, while 120 and 144 end at -1.
INSTANTIATE_TEST_SUITE_P(Table, RefreshRateManagerTest,
                         ::testing::Values(RefreshCase{90, -1, 45}, RefreshCase{91, 60, 46}, RefreshCase{93, 60, 46},
                                           RefreshCase{89, 30, 44}, RefreshCase{95, 119, 48},
                                           RefreshCase{90, 120, -1}, RefreshCase{90, 144, -1}),
                         [](const ::testing::TestParamInfo<RefreshCase>& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so -1 is written as a word: Rate90From120ToDefault.
                             auto target = [](int t) { return t < 0 ? std::string("Default") : std::to_string(t); };
                             return "Rate" + std::to_string(static_cast<int>(info.param.refreshRate)) + "From" +
                                    target(info.param.currentTarget) + "To" + target(info.param.expectedTarget);
                         });

TEST(RefreshRateManagerIOS, SetsVSyncThenTheTarget) {
    Eng::Engine engine;
    engine.SetTargetFrameRate(144);
    auto* manager = Eng::GameObject::Create("refresh")->AddComponent<RefreshRateManager>();
    // The 60 is used whole here, not halved, and it replaces the 144 in force.
    manager->SetIOSRefreshRate(60);
    EXPECT_EQ(engine.vSyncCount(), 2);
    EXPECT_EQ(engine.targetFrameRate(), 60);
}

TEST(RefreshAndPersistence, AMarkedRootAndItsChildrenSurviveASingleLoad) {
    Eng::Engine engine;
    auto* kept = Eng::GameObject::Create("services");
    auto* child = Eng::GameObject::Create("child", &kept->transform());
    kept->AddComponent<DontDestroyOnLoadObj>();
    auto* other = Eng::GameObject::Create("scene object");
    // Holds the object's memory, so that IsAlive can still be asked after the load has destroyed
    // it.
    auto otherMemory = other->shared_from_this();

    Eng::SceneManager::RegisterScene("AppComponentsNext", [](Eng::Scene&) {});
    Eng::SceneManager::LoadSceneAsync("AppComponentsNext").task.Forget();
    engine.StepFrames(2);
    ASSERT_EQ(Eng::SceneManager::GetActiveScene()->name(), "AppComponentsNext");
    EXPECT_TRUE(kept->IsAlive());
    EXPECT_TRUE(child->IsAlive());
    EXPECT_FALSE(other->IsAlive());
}

} // namespace
