// Transform watchers: told of each pose change of their transform (its own writes, an ancestor's,
// a re-parent), never of a write of the value already held, and safe whichever side goes first.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformWatcher.h"
#include "tests/support/EngineFixture.h"

#include <memory>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

class CountingWatcher : public TransformWatcher {
public:
    int told = 0;
    void OnTransformChanged() override { ++told; }
};

class TransformWatcherTest : public EngineTest {};

} // namespace

TEST_F(TransformWatcherTest, ToldOfOwnAncestorAndParentChangesOnly) {
    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child", &root->transform());
    auto* other = GameObject::Create("Other");
    CountingWatcher w;
    child->transform().AddWatcher(w);
    EXPECT_EQ(w.watched(), &child->transform());

    child->transform().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(w.told, 1);
    child->transform().SetLocalPosition({1, 0, 0}); // the value it holds: no change
    EXPECT_EQ(w.told, 1);
    root->transform().SetEulerAngles({0, 0, 30});
    EXPECT_EQ(w.told, 2);
    other->transform().SetPosition({5, 5, 0}); // not an ancestor
    EXPECT_EQ(w.told, 2);
    child->transform().SetParent(&other->transform()); // keeping the world pose writes it too
    EXPECT_GE(w.told, 3);
    w.told = 0;
    other->transform().SetLocalScale({2, 2, 2});
    EXPECT_EQ(w.told, 1);
    root->transform().SetPosition({9, 9, 0}); // no longer an ancestor
    EXPECT_EQ(w.told, 1);

    child->transform().RemoveWatcher(w);
    EXPECT_EQ(w.watched(), nullptr);
    child->transform().SetLocalPosition({3, 0, 0});
    EXPECT_EQ(w.told, 1);
}

// A soldier sets its facing every frame; only a real turn may reach the watchers and children.
TEST_F(TransformWatcherTest, SettingTheEulerAnglesHeldIsNoChange) {
    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child", &root->transform());
    CountingWatcher w;
    child->transform().AddWatcher(w);
    root->transform().SetLocalEulerAngles({0, 180, 0});
    EXPECT_EQ(w.told, 1);
    child->transform().hasChanged = false;
    root->transform().SetLocalEulerAngles({0, 180, 0});
    EXPECT_EQ(w.told, 1);
    EXPECT_FALSE(child->transform().hasChanged);
    root->transform().SetLocalEulerAngles({0, 0, 0});
    EXPECT_EQ(w.told, 2);
    EXPECT_TRUE(child->transform().hasChanged);
}

TEST_F(TransformWatcherTest, AQuietWriteSkipsOnlyTheTransformsOwnWatchers) {
    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child", &root->transform());
    CountingWatcher own, second, below;
    root->transform().AddWatcher(own);
    root->transform().AddWatcher(second);
    child->transform().AddWatcher(below);
    {
        Transform::QuietWrite quiet(root->transform());
        root->transform().SetPosition({1, 2, 0});
        root->transform().Rotate(0, 0, 10);
    }
    EXPECT_EQ(own.told, 0);
    EXPECT_EQ(second.told, 0);
    EXPECT_EQ(below.told, 2);
    EXPECT_TRUE(child->transform().hasChanged);
    root->transform().SetPosition({4, 2, 0});
    EXPECT_EQ(own.told, 1);
    EXPECT_EQ(second.told, 1);
}

TEST_F(TransformWatcherTest, EitherSideMayGoFirst) {
    auto* a = GameObject::Create("A");
    {
        auto w = std::make_unique<CountingWatcher>();
        CountingWatcher kept;
        a->transform().AddWatcher(*w);
        a->transform().AddWatcher(kept);
        w.reset(); // a destroyed watcher leaves the list
        a->transform().SetPosition({1, 0, 0});
        EXPECT_EQ(kept.told, 1);
        a->transform().RemoveWatcher(kept);
    }
    CountingWatcher late;
    auto* b = GameObject::Create("B");
    b->transform().AddWatcher(late);
    // Watching another transform stops watching the first.
    a->transform().AddWatcher(late);
    b->transform().SetPosition({2, 0, 0});
    EXPECT_EQ(late.told, 0);
    Object::Destroy(a);
    Frame();
    EXPECT_EQ(late.watched(), nullptr); // the transform went first
}
