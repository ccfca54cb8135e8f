// Spawning by key: the template cache, failed keys, the container's places and the scene
// transition component.
#include "tests/game/ui/UiFixture.h"

#include "src/ui/spawning/SpawnGOHelper.h"
#include "src/ui/spawning/TransitionSceneAddressable.h"
#include "src/ui/spawning/UIContainer.h"

#include "engine/core/Scene.h"

#include <stdexcept>

using namespace UiTestSupport;
using namespace MorvaGames::Core::UINavigator;

namespace {

// Adds nothing to UIContainer, so whatever the tests read from it is the base class's own
// behaviour.
class PlainContainer : public UIContainer {};

class SpawningTest : public UiTest {
protected:
    // Asks the task for its result so that the stored exception is thrown again and its message
    // can be read. A task that succeeded gives an empty string, in which a search for a key finds
    // nothing, so the caller's check fails.
    static std::string FailureOf(const Eng::Task<Eng::GameObject*>& task) {
        try {
            task.GetResult();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
};

TEST_F(SpawningTest, ASecondSpawnOfAKeyCopiesTheCachedTemplateInsideTheCall) {
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>("spawn_test_screen", [](Eng::GameObject& root) {
        root.transformAs<Eng::RectTransform>()->SetAnchoredPosition({12, 34});
    });
    auto* parent = MakeArea("parent");
    auto first = UIContainer::SpawnGO("spawn_test_screen", &parent->transform());
    EXPECT_FALSE(first.IsCompleted());
    Frame();
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    // No frame runs between this call and the check below it, so the copy can only come from the
    // template that the first spawn left in the cache.
    auto second = UIContainer::SpawnGO("spawn_test_screen", &parent->transform());
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    Eng::GameObject* copy = second.GetResult();
    EXPECT_NE(copy, first.GetResult());
    EXPECT_EQ(copy->transform().parent(), &parent->transform());
    // Copies are appended in spawn order: the first spawn is child 0 and this one is child 1.
    EXPECT_EQ(parent->transform().GetChild(1), &copy->transform());
    EXPECT_EQ(copy->transformAs<Eng::RectTransform>()->anchoredPosition(), (Eng::Vec2{12, 34}));

    // The helper hands out the template itself and ignores the parent.
    auto fetched = SpawnGOHelper::Spawn("spawn_test_screen", &parent->transform());
    ASSERT_TRUE(fetched.IsCompletedSuccessfully());
    EXPECT_EQ(fetched.GetResult(), Eng::Assets::GetTemplate("spawn_test_screen"));
    // Still the two spawned copies; fetching through the helper added no third child.
    EXPECT_EQ(parent->transform().childCount(), 2);
}

TEST_F(SpawningTest, AKeyThatFailsIsNotCachedAndTheSpawnFailsNamingIt) {
    static int attempts = 0;
    // The static keeps its value between runs in one process, so it is reset here. Otherwise a
    // repeated run would start past 1 and the first build would not throw.
    attempts = 0;
    Eng::Assets::RegisterTemplate("spawn_test_flaky", [](Eng::GameObject&) {
        if (++attempts == 1) throw std::runtime_error("not ready");
    });
    auto* parent = MakeArea("parent");
    // Both spawns are pending together and fail in the same frame, each with a message that quotes
    // its own key.
    auto failed = UIContainer::SpawnGO("spawn_test_flaky", &parent->transform());
    auto unknown = UIContainer::SpawnGO("spawn_test_unknown", &parent->transform());
    Frame();
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_NE(FailureOf(failed).find("'spawn_test_flaky'"), std::string::npos);
    EXPECT_NE(FailureOf(unknown).find("'spawn_test_unknown'"), std::string::npos);
    EXPECT_EQ(AddressableHelper<Eng::GameObject>::Cached("spawn_test_flaky"), nullptr);

    auto retry = UIContainer::SpawnGO("spawn_test_flaky", &parent->transform());
    EXPECT_FALSE(retry.IsCompleted()) << "a failure is not cached: the key loads again";
    Frame();
    EXPECT_TRUE(retry.IsCompletedSuccessfully());
    // One build threw and the retry made the second; the unknown key has no builder to run.
    EXPECT_EQ(attempts, 2);
    // Only the retry placed a copy; neither failed spawn left a child behind.
    EXPECT_EQ(parent->transform().childCount(), 1);
}

TEST_F(SpawningTest, OverlappingLoadsOfOneKeyBothLoadAndBothAnswer) {
    Eng::Assets::RegisterTemplate("spawn_test_twice", [](Eng::GameObject&) {});
    auto a = AddressableHelper<Eng::GameObject>::GetAsync("spawn_test_twice");
    // Asked for before the first load has cached anything, so this request cannot be answered
    // inside the call. Both still end with the same template pointer.
    auto b = AddressableHelper<Eng::GameObject>::GetAsync("spawn_test_twice");
    EXPECT_FALSE(a.IsCompleted());
    EXPECT_FALSE(b.IsCompleted());
    Frame();
    ASSERT_TRUE(a.IsCompletedSuccessfully() && b.IsCompletedSuccessfully());
    EXPECT_EQ(a.GetResult(), Eng::Assets::GetTemplate("spawn_test_twice"));
    EXPECT_EQ(b.GetResult(), a.GetResult());
    // With the template now cached, a third request completes without a frame.
    EXPECT_TRUE(AddressableHelper<Eng::GameObject>::GetAsync("spawn_test_twice").IsCompleted());
}

TEST_F(SpawningTest, ASpawnUnderAParentThatDiesWhileLoadingFailsAndLeavesNoCopy) {
    Eng::Assets::RegisterTemplate("spawn_test_orphan", [](Eng::GameObject& root) { root.SetName("orphan"); });
    auto* parent = MakeArea("doomed");
    auto spawn = UIContainer::SpawnGO("spawn_test_orphan", &parent->transform());
    // The parent goes while the load is still pending, so the spawn finds it gone only after the
    // template arrives.
    Eng::Destroy(parent);
    Frame();
    EXPECT_TRUE(spawn.IsFaulted());
    EXPECT_EQ(Eng::GameObject::Find("orphan"), nullptr);
}

TEST_F(SpawningTest, AContainerRecordsItsTransformAndRectangleWhenItWakes) {
    // The object is active, so the component wakes inside AddComponent and both places can be read
    // without stepping a frame.
    auto* ui = MakeArea("ui")->AddComponent<PlainContainer>();
    EXPECT_EQ(ui->TransformContainer(), &ui->transform());
    EXPECT_EQ(ui->RectContainer(), ui->gameObject().transformAs<Eng::RectTransform>());
    auto* plain = Eng::GameObject::Create("plain")->AddComponent<PlainContainer>();
    EXPECT_EQ(plain->TransformContainer(), &plain->transform());
    // An object created without a RectTransform still records its transform, but its rectangle is
    // null.
    EXPECT_EQ(plain->RectContainer(), nullptr);
}

TEST_F(SpawningTest, TheSceneTransitionLoadsItsKeyInSingleModeWhenItStarts) {
    Eng::SceneManager::RegisterScene("SpawnTestNext", [](Eng::Scene&) { Eng::GameObject::Create("next"); });
    auto data = std::make_shared<DataSceneTransition>();
    data->SetKeyAddressable("SpawnTestNext");
    EXPECT_EQ(data->GetKeyAddressable(), "SpawnTestNext");
    auto* holder = Eng::GameObject::Create("holder");
    // Kept inactive while the component is added, so that it does not wake before its data is
    // assigned. Activating the holder below wakes it, and the key is copied from the data within
    // that call.
    holder->SetActive(false);
    auto* transition = holder->AddComponent<TransitionSceneAddressable>();
    transition->dataSceneTransition = data;
    holder->SetActive(true);
    EXPECT_EQ(transition->keyScene, "SpawnTestNext");
    Frame(); // starts the load
    EXPECT_EQ(Eng::GameObject::Find("next"), nullptr);
    Frame();
    EXPECT_NE(Eng::GameObject::Find("next"), nullptr);
    // The holder belonged to the scene that was replaced, which is how single mode shows here.
    EXPECT_EQ(Eng::GameObject::Find("holder"), nullptr);
    EXPECT_EQ(Eng::SceneManager::GetActiveScene()->name(), "SpawnTestNext");
    // Runs on past the swap so that an error raised late, by a component whose scene has already
    // gone, would still reach the log.
    Frames(2);
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

} // namespace
