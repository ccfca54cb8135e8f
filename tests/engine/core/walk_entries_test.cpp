// The per-frame walks keep one entry per listed component and find it again when the component
// is disabled, started or destroyed, also after other entries moved (some left, or a component
// earlier in the walk order joined).
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

std::vector<std::string> g_calls;

class Walker : public Behaviour {
public:
    std::string label;

protected:
    void FixedUpdate() override { g_calls.push_back(label + ".FixedUpdate"); }
    void Update() override { g_calls.push_back(label + ".Update"); }
    void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
};

// Walks before every Walker.
class EarlyWalker : public Walker {
protected:
    int ExecutionOrder() const override { return -10; }
};

class WalkEntries : public EngineTest {
protected:
    void SetUp() override {
        g_calls.clear();
        engine.Step(kFrame);
    }
    template <class T = Walker>
    T* Make(const std::string& label) {
        auto* w = GameObject::Create(label)->AddComponent<T>();
        w->label = label;
        return w;
    }
    // Labels updated by the next frame's Update walk, in walk order.
    std::vector<std::string> UpdatedNextFrame() {
        g_calls.clear();
        engine.Step(kFrame);
        std::vector<std::string> out;
        for (auto& call : g_calls)
            if (call.ends_with(".Update")) out.push_back(call.substr(0, call.size() - 7));
        return out;
    }
    static constexpr float kFrame = 0.02f; // one fixed step a frame
};

using Labels = std::vector<std::string>;

} // namespace

// A component disabled after the walk list moved stops, and only it: the others keep their order.
TEST_F(WalkEntries, DisablingAComponentAfterTheListMovedStopsThatComponentOnly) {
    struct Case {
        const char* change; // what moves the list before "d" is disabled
        Labels expected;
    };
    for (const Case& c : {Case{"destroy b", {"a", "c", "e"}}, Case{"early joins", {"early", "a", "b", "c", "e"}},
                          Case{"both", {"early", "a", "c", "e"}}}) {
        const std::string change = c.change;
        std::vector<Walker*> walkers;
        for (const char* label : {"a", "b", "c", "d", "e"}) walkers.push_back(Make(label));
        ASSERT_EQ(UpdatedNextFrame(), (Labels{"a", "b", "c", "d", "e"}));
        EarlyWalker* early = nullptr;
        if (change != "early joins") Object::Destroy(walkers[1]->gameObject());
        if (change != "destroy b") early = Make<EarlyWalker>("early");
        engine.Step(kFrame); // the list drops b and merges early
        walkers[3]->set_enabled(false);
        EXPECT_EQ(UpdatedNextFrame(), c.expected) << change;
        walkers[3]->set_enabled(true);
        Labels back = c.expected;
        back.insert(back.end() - 1, "d");
        EXPECT_EQ(UpdatedNextFrame(), back) << change;
        for (size_t i = 0; i < walkers.size(); ++i)
            if (i != 1 || change == "early joins") Object::Destroy(walkers[i]->gameObject()); // b's memory is gone
        if (early) Object::Destroy(early->gameObject());
        engine.Step(kFrame);
    }
}

// A component that joins and leaves again before any walk reached it is never walked, in any of
// its three walks, and a later copy of it is walked normally.
TEST_F(WalkEntries, AComponentThatLeavesBeforeItsFirstWalkIsNeverWalked) {
    struct Case {
        const char* leave;
    };
    for (const Case& c : {Case{"destroy"}, Case{"disable"}, Case{"deactivate"}}) {
        const std::string leave = c.leave;
        auto* keeper = Make("keeper");
        engine.Step(kFrame);
        g_calls.clear();
        auto* brief = Make("brief");
        if (leave == "destroy") Object::Destroy(brief->gameObject());
        if (leave == "disable") brief->set_enabled(false);
        if (leave == "deactivate") brief->gameObject().SetActive(false);
        engine.Step(kFrame);
        engine.Step(kFrame);
        EXPECT_EQ(std::count_if(g_calls.begin(), g_calls.end(), [](const std::string& s) { return s.starts_with("brief"); }), 0)
            << leave;
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "keeper.LateUpdate"), 2) << leave;
        if (leave != "destroy") {
            // Back in: started once, then every walk once a frame.
            if (leave == "disable") brief->set_enabled(true);
            if (leave == "deactivate") brief->gameObject().SetActive(true);
            g_calls.clear();
            engine.Step(kFrame);
            EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "brief.FixedUpdate"), 1) << leave;
            EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "brief.Update"), 1) << leave;
            EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "brief.LateUpdate"), 1) << leave;
            Object::Destroy(brief->gameObject());
        }
        Object::Destroy(keeper->gameObject());
        engine.Step(kFrame);
    }
}
