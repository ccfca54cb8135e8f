// One activation batch wakes its components by execution order, then creation order, then
// hierarchy pre-order, for a small batch and a large one alike.
#include "engine/assets/Assets.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

std::vector<std::string>* g_woken = nullptr;

class Waker : public Behaviour {
public:
    std::string id;

protected:
    void Awake() override {
        if (g_woken) g_woken->push_back(id);
    }
};
class EarlyWaker : public Waker {
public:
    int ExecutionOrder() const override { return -5; }
};
class LateWaker : public Waker {
public:
    int ExecutionOrder() const override { return 5; }
};

class ActivationOrderTest : public EngineTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { g_woken = &woken; }
    void TearDown() override { g_woken = nullptr; }
    std::vector<std::string> woken;
};

TEST_P(ActivationOrderTest, BatchWakesByOrderThenCreationThenPreOrder) {
    const int children = GetParam();
    GameObject* tmpl = Assets::CreateTemplate("batch" + std::to_string(children));
    // Child i gets a late, a normal or an early component by turn, and a second normal one.
    std::vector<std::string> early, late;
    for (int i = 0; i < children; ++i) {
        GameObject* child = GameObject::Create("c" + std::to_string(i), &tmpl->transform());
        const std::string id = std::to_string(i);
        Waker* w = nullptr;
        switch (i % 3) {
        case 0: w = child->AddComponent<LateWaker>(); late.push_back(id + "a"); break;
        case 1: w = child->AddComponent<Waker>(); break;
        default: w = child->AddComponent<EarlyWaker>(); early.push_back(id + "a"); break;
        }
        w->id = id + "a";
        child->AddComponent<Waker>()->id = id + "b";
    }
    // The copy's objects are made in pre-order, so within one order the wake follows it, and
    // the components of one child keep their component order ("Na" before "Nb").
    std::vector<std::string> expectedNormal;
    for (int i = 0; i < children; ++i) {
        if (i % 3 == 1) expectedNormal.push_back(std::to_string(i) + "a");
        expectedNormal.push_back(std::to_string(i) + "b");
    }
    std::vector<std::string> expected = early;
    expected.insert(expected.end(), expectedNormal.begin(), expectedNormal.end());
    expected.insert(expected.end(), late.begin(), late.end());

    Instantiate(*tmpl);
    EXPECT_EQ(woken, expected);
}

// 4 children make a batch of 8 components, 40 children one of 80.
INSTANTIATE_TEST_SUITE_P(SmallAndLarge, ActivationOrderTest, ::testing::Values(4, 40));

} // namespace
