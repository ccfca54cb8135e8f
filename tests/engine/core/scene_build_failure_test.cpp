// A scene builder that throws leaves no half-built scene behind.
#include "tests/support/EngineFixture.h"

#include <stdexcept>
#include <string>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

// The registered builder creates two objects, asks for one to be kept across loads and then
// throws, so the load faults when objects already exist. The test runs that load once in each load
// mode and checks the task's error, the scene list, the Awake count and an object kept from
// earlier. All Wakes components share this counter, so SetUp zeroes it and the test compares
// against a snapshot.
int g_awakes = 0;

class Wakes : public Behaviour {
protected:
    void Awake() override { ++g_awakes; }
};

class SceneBuildFailure : public EngineTest {
protected:
    void SetUp() override {
        g_awakes = 0;
        SceneManager::RegisterScene("broken-battle", [](Scene&) {
            GameObject::Create("half")->AddComponent<Wakes>();
            auto* kept = GameObject::Create("kept by the build");
            kept->AddComponent<Wakes>();
            // Marked before the throw, so the cleanup has to cover even an object the build asked
            // to keep.
            SceneManager::DontDestroyOnLoad(kept);
            throw std::runtime_error("missing battle data");
        });
    }
};

} // namespace

TEST_F(SceneBuildFailure, TheSceneIsUnloadedTheErrorNamesItAndLaterObjectsGoElsewhere) {
    for (LoadSceneMode mode : {LoadSceneMode::Single, LoadSceneMode::Additive}) {
        SCOPED_TRACE(mode == LoadSceneMode::Single ? "single" : "additive");
        auto* keptBefore = GameObject::Create("kept before");
        keptBefore->AddComponent<Wakes>();
        SceneManager::DontDestroyOnLoad(keptBefore);
        // Taken after keptBefore woke, so that Awake is included: 1 in the first pass, 2 in the
        // second.
        const int awakesBefore = g_awakes;

        auto handle = SceneManager::LoadSceneAsync("broken-battle", mode);
        Frames(2);
        ASSERT_TRUE(handle.task.IsFaulted());
        try {
            handle.task.GetResult();
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("'broken-battle'"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("missing battle data"), std::string::npos) << e.what();
        }
        EXPECT_EQ(SceneManager::GetSceneByName("broken-battle"), nullptr);
        for (int i = 0; i < SceneManager::sceneCount(); ++i)
            EXPECT_NE(SceneManager::GetSceneAt(i)->name(), "broken-battle");
        EXPECT_EQ(g_awakes, awakesBefore); // nothing of the build woke
        EXPECT_EQ(GameObject::Find("kept by the build"), nullptr);
        EXPECT_TRUE(keptBefore->IsAlive());

        // Made without a parent, so it would land in the broken scene if that were still the
        // active one.
        auto* later = GameObject::Create("later");
        ASSERT_NE(later->scene(), nullptr);
        EXPECT_NE(later->scene()->name(), "broken-battle");
        EXPECT_TRUE(later->activeInHierarchy());
        Destroy(later);
        Destroy(keptBefore);
        Frame();
    }
}
