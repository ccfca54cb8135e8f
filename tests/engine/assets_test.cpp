// Loads, instantiations and scene loads by key: never inside the call, failures that name the
// key, tracked instances.
#include "EngineFixture.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <stdexcept>
#include <string>

using namespace Eng;

namespace {

// Tests register templates or scenes under keys, start asynchronous requests, step Frame() and
// only then read the results. Failure is reported in two ways: an asset load completes with a
// Failed status and an error text, while an instantiation or a scene load faults its task, which
// throws from GetResult. In both cases the message has to contain the quoted key.
class AssetsTest : public TestSupport::EngineTest {};

// Turns the exception of a faulted task into its message. A task that does not throw gives an
// empty string, in which no key can be found, so the caller's check fails.
std::string FailureOf(const Task<GameObject*>& task) {
    try {
        task.GetResult();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

TEST_F(AssetsTest, LoadByKeyAnswersWithAStatusInALaterFrame) {
    Assets::RegisterTemplate("assets_test_ok", [](GameObject&) {});
    // Static so that the builder lambda can count without a capture, and reset because the value
    // outlives one run of the test.
    static int builds = 0;
    builds = 0;
    Assets::RegisterTemplate("assets_test_broken", [](GameObject&) {
        ++builds;
        throw std::runtime_error("broken builder");
    });
    auto ok = Assets::LoadAssetAsync("assets_test_ok");
    auto unknown = Assets::LoadAssetAsync("assets_test_nowhere");
    auto broken = Assets::LoadAssetAsync("assets_test_broken");
    EXPECT_FALSE(ok.IsCompleted());
    EXPECT_FALSE(unknown.IsCompleted());
    Frame();
    // For the broken key only completion is required here; its outcome is read from the status
    // below.
    ASSERT_TRUE(ok.IsCompletedSuccessfully() && unknown.IsCompletedSuccessfully() && broken.IsCompleted());
    auto good = ok.GetResult();
    EXPECT_EQ(good.status, AsyncOperationStatus::Succeeded);
    EXPECT_EQ(good.asset, Assets::GetTemplate("assets_test_ok"));
    auto missing = unknown.GetResult();
    EXPECT_EQ(missing.status, AsyncOperationStatus::Failed);
    EXPECT_EQ(missing.asset, nullptr);
    EXPECT_NE(missing.error.find("'assets_test_nowhere'"), std::string::npos) << missing.error;
    auto failed = broken.GetResult();
    EXPECT_EQ(failed.status, AsyncOperationStatus::Failed);
    EXPECT_NE(failed.error.find("'assets_test_broken'"), std::string::npos) << failed.error;
    // A failed build is not kept: the next load tries again.
    auto again = Assets::LoadAssetAsync("assets_test_broken");
    Frame();
    // One build for each load: the first threw and left nothing to reuse, so the second load runs
    // the builder again.
    EXPECT_EQ(builds, 2);
}

TEST_F(AssetsTest, InstantiatingAnUnknownKeyFailsNamingItAndTrackedInstancesReleaseOnce) {
    Assets::RegisterTemplate("assets_test_view", [](GameObject&) {});
    auto* parent = GameObject::Create("parent");
    auto unknown = Assets::InstantiateAsync("assets_test_none", &parent->transform());
    auto view = Assets::InstantiateAsync("assets_test_view", &parent->transform());
    Frame();
    EXPECT_TRUE(unknown.IsFaulted());
    EXPECT_NE(FailureOf(unknown).find("'assets_test_none'"), std::string::npos);
    ASSERT_TRUE(view.IsCompletedSuccessfully());
    // Only the known key added a child; the failed request left nothing under the parent.
    EXPECT_EQ(parent->transform().childCount(), 1);
    GameObject* copy = view.GetResult();
    // The template is not a tracked instance, so releasing it is refused. The copy is accepted
    // once and refused the second time.
    EXPECT_FALSE(Assets::ReleaseInstance(Assets::GetTemplate("assets_test_view")));
    EXPECT_TRUE(Assets::ReleaseInstance(copy));
    EXPECT_FALSE(Assets::ReleaseInstance(copy));
    Frame();
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST_F(AssetsTest, SceneLoadsByKeyReportProgressAndNameAnUnknownKey) {
    SceneManager::RegisterScene("AssetsTestScene", [](Scene&) { GameObject::Create("placed"); });
    GameObject::Create("old");
    auto additive = Assets::LoadSceneAsync("AssetsTestScene", LoadSceneMode::Additive);
    EXPECT_FALSE(additive.IsDone());
    EXPECT_FLOAT_EQ(additive.PercentComplete(), 0.0f);
    Frame();
    EXPECT_TRUE(additive.IsDone());
    EXPECT_FLOAT_EQ(additive.PercentComplete(), 1.0f);
    EXPECT_NE(GameObject::Find("old"), nullptr);
    EXPECT_NE(GameObject::Find("placed"), nullptr);

    auto single = Assets::LoadSceneAsync("AssetsTestScene", LoadSceneMode::Single, true, 100);
    Frame();
    EXPECT_TRUE(single.task.IsCompletedSuccessfully());
    // The additive load kept "old"; the single load replaces what was there.
    EXPECT_EQ(GameObject::Find("old"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "AssetsTestScene");

    auto unknown = Assets::LoadSceneAsync("AssetsTestNowhere");
    Frame();
    // This assertion matters because the message is checked only inside the catch: without a
    // fault, the try block would pass in silence.
    ASSERT_TRUE(unknown.task.IsFaulted());
    try {
        unknown.task.GetResult();
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("'AssetsTestNowhere'"), std::string::npos);
    }
}

} // namespace
