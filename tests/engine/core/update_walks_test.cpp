// Whether a component takes part in the Start phase and the FixedUpdate, Update and LateUpdate
// walks follows from the hooks its type overrides, also below engine components that do not.
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

std::vector<std::string> g_calls;

class NoHooks : public Behaviour {};

class OnlyUpdate : public Behaviour {
protected:
    void Update() override { g_calls.push_back("OnlyUpdate.Update"); }
};

class OnlyFixed : public Behaviour {
protected:
    void FixedUpdate() override { g_calls.push_back("OnlyFixed.FixedUpdate"); }
};

class OnlyLate : public Behaviour {
public: // a public override counts the same
    void LateUpdate() override { g_calls.push_back("OnlyLate.LateUpdate"); }
};

class OnlyStart : public Behaviour {
protected:
    void Start() override { g_calls.push_back("OnlyStart.Start"); }
};

// Subclasses of engine components that have no per-frame work of their own.
class PulsingImage : public Image {
protected:
    void Update() override { g_calls.push_back("PulsingImage.Update"); }
};

class HeldButton final : public Button {
private: // an override out of reach from outside still counts
    void LateUpdate() override { g_calls.push_back("HeldButton.LateUpdate"); }
};

// An intermediate base declares the hook; the leaf inherits it.
class Ticker : public Behaviour {
protected:
    void Update() override { g_calls.push_back("Ticker.Update"); }
};
class TickerLeaf : public Ticker {};

class UpdateWalks : public EngineTest {
protected:
    void SetUp() override { g_calls.clear(); }
};

} // namespace

TEST_F(UpdateWalks, TheHooksATypeOverridesAreTheOnesItGets) {
    struct Case {
        const char* name;
        Component* (*add)(GameObject&);
        uint8_t hooks;
        std::vector<std::string> callsInOneFrame;
    };
    using C = Component;
    const Case cases[] = {
        {"nothing overridden", [](GameObject& g) -> C* { return g.AddComponent<NoHooks>(); }, 0, {}},
        {"Update", [](GameObject& g) -> C* { return g.AddComponent<OnlyUpdate>(); }, C::HookUpdate, {"OnlyUpdate.Update"}},
        {"FixedUpdate", [](GameObject& g) -> C* { return g.AddComponent<OnlyFixed>(); }, C::HookFixedUpdate,
         {"OnlyFixed.FixedUpdate"}},
        {"LateUpdate (public)", [](GameObject& g) -> C* { return g.AddComponent<OnlyLate>(); }, C::HookLateUpdate,
         {"OnlyLate.LateUpdate"}},
        {"Start", [](GameObject& g) -> C* { return g.AddComponent<OnlyStart>(); }, C::HookStart, {"OnlyStart.Start"}},
        {"Image subclass", [](GameObject& g) -> C* { return g.AddComponent<PulsingImage>(); }, C::HookUpdate,
         {"PulsingImage.Update"}},
        {"final Button subclass, private override",
         [](GameObject& g) -> C* { return g.AddComponent<HeldButton>(); }, C::HookLateUpdate,
         {"HeldButton.LateUpdate"}},
        {"inherited from a base", [](GameObject& g) -> C* { return g.AddComponent<TickerLeaf>(); }, C::HookUpdate,
         {"Ticker.Update"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        g_calls.clear();
        auto* go = GameObject::Create(k.name);
        Component* c = k.add(*go);
        // Engine components the object carries (its transform, graphics) never add hooks.
        EXPECT_EQ(c->hooks() & ~C::HookStart & ~k.hooks, 0);
        EXPECT_EQ(c->hooks() & C::WalkHooks, k.hooks & C::WalkHooks);
        Frame(0.02f); // exactly one fixed step
        EXPECT_EQ(g_calls, k.callsInOneFrame);
        Destroy(go);
        Frame(0.0f);
    }
}

TEST_F(UpdateWalks, ACopyKeepsTheHooksOfItsType) {
    auto* original = GameObject::Create("original");
    original->AddComponent<PulsingImage>();
    Frame();
    g_calls.clear();
    auto* copy = Instantiate(*original);
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"PulsingImage.Update", "PulsingImage.Update"}));
    EXPECT_EQ(copy->GetComponent<PulsingImage>()->hooks() & Component::WalkHooks, Component::HookUpdate);
}

TEST_F(UpdateWalks, AWalkingComponentStartsBeforeItsFirstWalkEvenWithoutAStartOfItsOwn) {
    class Counts : public Behaviour {
    public:
        int updates = 0;

    protected:
        void Update() override { ++updates; }
    };
    auto* go = GameObject::Create("late");
    go->SetActive(false);
    auto* c = go->AddComponent<Counts>();
    Frame();
    EXPECT_EQ(c->updates, 0);
    go->SetActive(true);
    Frame();
    EXPECT_EQ(c->updates, 1);
}

namespace {

// Toggles the other components of its object during its first Update.
class Toggler : public Behaviour {
public:
    std::vector<Behaviour*> targets;
    int mode = 0; // 0: off and on again, 1: off, 2: destroy

protected:
    int ExecutionOrder() const override { return -100; }
    void Update() override {
        for (auto* t : targets) {
            if (mode == 2) {
                Object::Destroy(t);
                continue;
            }
            t->set_enabled(false);
            if (mode == 0) t->set_enabled(true);
        }
        targets.clear();
    }
};

} // namespace

// Components switched off and on, off, or destroyed by an earlier component of the same walk
// miss that walk; one switched back on is updated once per frame from the next frame on, never
// twice through its earlier place in the walk.
TEST_F(UpdateWalks, AComponentToggledDuringTheWalkIsUpdatedAtMostOnce) {
    struct Case {
        int mode;
        size_t updatesFirstFrame;
        size_t updatesSecondFrame;
    };
    for (const Case& c : {Case{0, 0, 2}, Case{1, 0, 0}, Case{2, 0, 0}}) {
        auto* go = GameObject::Create("walkers");
        auto* toggler = go->AddComponent<Toggler>();
        toggler->mode = c.mode;
        toggler->targets = {go->AddComponent<OnlyUpdate>(), go->AddComponent<Ticker>()};
        engine.Step(1.0f / 60.0f); // Start phase, then the walk that toggles
        EXPECT_EQ(g_calls.size(), c.updatesFirstFrame) << "mode " << c.mode;
        g_calls.clear();
        engine.Step(1.0f / 60.0f);
        EXPECT_EQ(g_calls.size(), c.updatesSecondFrame) << "mode " << c.mode;
        Object::Destroy(go);
        engine.Step(1.0f / 60.0f);
        g_calls.clear();
    }
}
