// A pooled object's own subclass gets the per-frame calls its type asks for.
#include "src/core/pool/QuonPoolObject.h"

#include "tests/support/EngineFixture.h"

namespace {

class SpinningShell : public MorvaGames::QuonPool::QuonPoolObject {
public:
    int updates = 0;
    int fixedUpdates = 0;

protected:
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
};

class PoolObjectUpdates : public TestSupport::EngineTest {};

} // namespace

TEST_F(PoolObjectUpdates, ASubclassThatUpdatesIsUpdated) {
    auto* shell = Eng::GameObject::Create("shell")->AddComponent<SpinningShell>();
    Frames(3, 0.02f);
    EXPECT_EQ(shell->updates, 3);
    EXPECT_EQ(shell->fixedUpdates, 3);
}
