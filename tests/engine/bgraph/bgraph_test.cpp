// Behaviour graphs: node entry and end rules, the flow nodes, Repeat yielding, interruption,
// per-agent variables (also through a template copy) and clear load errors.
#include "engine/bgraph/BehaviourGraphAgent.h"
#include "engine/bgraph/NodeRegistry.h"
#include "engine/assets/Assets.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Eng::BGraph::BehaviourGraph;
using Eng::BGraph::BehaviourGraphAgent;
using Eng::BGraph::NodeStatus;

// Runs small behaviour graphs written as JSON and checks what their nodes did. Probe nodes record
// their starts, updates and ends under their node name in the shared Stats() map. The fixture
// clears that map and registers the test node types before a test parses its graph and attaches it
// to an agent. Stepping frames then ticks the agent, and the tests compare the counts and the
// agent's status with the expected tick-by-tick behaviour.
struct ProbeStats {
    int starts = 0, updates = 0, ends = 0;
    NodeStatus lastEnd = NodeStatus::Uninitialized;
};
// Keyed by node name, so nodes with the same name share one entry. Reading a name that was never
// recorded creates an entry of zeros, which lets a test check for "did not run" without a lookup
// first.
std::map<std::string, ProbeStats>& Stats() {
    static std::map<std::string, ProbeStats> s;
    return s;
}

// Runs for `running` further ticks after its start, then reports `result`.
class Probe : public Eng::BGraph::Action {
public:
    // Without parameters a probe succeeds in the tick it starts; "running" delays the result and
    // "fail" turns it into a failure.
    void Configure(const Eng::Json& p) override {
        running = p.value("running", 0);
        result = p.value("fail", false) ? NodeStatus::Failure : NodeStatus::Success;
    }
    int running = 0;
    NodeStatus result = NodeStatus::Success;

protected:
    NodeStatus OnStart() override {
        ++Stats()[Name()].starts;
        // Reloaded at each start, so a node that was interrupted or repeated runs its full length
        // again.
        _left = running;
        return _left > 0 ? NodeStatus::Running : result;
    }
    NodeStatus OnUpdate() override {
        ++Stats()[Name()].updates;
        // Counts down before comparing: with running = 1 the first update reaches 0 and reports
        // the result; with running = 2 the first update leaves 1 and stays Running, and the second
        // one finishes.
        return --_left > 0 ? NodeStatus::Running : result;
    }
    void OnEnd() override {
        ++Stats()[Name()].ends;
        // The status is already final when OnEnd is called, so this tells an interrupted node from
        // one that succeeded or failed.
        Stats()[Name()].lastEnd = Status();
    }

private:
    int _left = 0;
};

// Succeeds when its `Target` variable holds a live object, fails when it is empty.
class NeedsTarget : public Eng::BGraph::Action {
protected:
    NodeStatus OnStart() override {
        auto* v = Variable<Eng::Ref<Eng::GameObject>>("Target");
        // An unlinked variable and an empty reference both end here, before the start is counted,
        // so this node's start count covers successful runs only.
        if (!v || !v->Value) return NodeStatus::Failure;
        Stats()[Name()].starts++;
        return NodeStatus::Success;
    }
};

class BehaviourGraphTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        // The map is static and would otherwise carry counts from one test into the next.
        Stats().clear();
        Eng::BGraph::NodeRegistry::RegisterAction<Probe>("Probe");
        // Declares that the node needs a variable linked as "Target", of the type registered under
        // the name "GameObjectRef". Parsing checks both the link and the type.
        Eng::BGraph::NodeRegistry::RegisterAction<NeedsTarget>("NeedsTarget", {{"Target", "GameObjectRef"}});
        Eng::BGraph::NodeRegistry::RegisterVariableType<Eng::Ref<Eng::GameObject>>("GameObjectRef");
    }
    // Adds an agent with the parsed graph to the given object, or to a new one when none is given.
    // The graph is set before the next frame, so the first tick already runs it. A malformed graph
    // throws out of this call.
    BehaviourGraphAgent* Agent(const std::string& json, Eng::GameObject* go = nullptr) {
        if (!go) go = Eng::GameObject::Create("Agent");
        auto* agent = go->AddComponent<BehaviourGraphAgent>();
        agent->graph = BehaviourGraph::Parse(json, "test.json");
        return agent;
    }
    // Gives the parse error's text, or an empty string when parsing succeeds, which then fails the
    // caller's search. Only BehaviourGraphError is caught; another exception type would fail the
    // test.
    std::string LoadError(const std::string& json) {
        try {
            BehaviourGraph::Parse(json, "broken.json");
        } catch (const Eng::BGraph::BehaviourGraphError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(BehaviourGraphTest, RunningNodeUpdatesOnLaterTicksAndEndsOnce) {
    auto* agent = Agent(R"({"root": {"type": "Sequence", "children": [
        {"type": "Probe", "name": "instant"},
        {"type": "Probe", "name": "shot", "params": {"running": 1}}]}})");
    // The sequence moves on within the tick: "instant" succeeds and "shot" starts in this same
    // frame.
    Frame();
    EXPECT_EQ(Stats()["instant"].starts, 1);
    EXPECT_EQ(Stats()["instant"].ends, 1);
    EXPECT_EQ(Stats()["shot"].starts, 1);
    EXPECT_EQ(Stats()["shot"].updates, 0); // never in the tick it started
    EXPECT_EQ(agent->Status(), NodeStatus::Running);
    Frame();
    EXPECT_EQ(Stats()["shot"].updates, 1);
    EXPECT_EQ(Stats()["shot"].ends, 1);
    EXPECT_EQ(agent->Status(), NodeStatus::Success);
    Frames(3); // a finished graph stays finished
    EXPECT_EQ(Stats()["instant"].starts, 1);
    agent->Restart();
    Frame();
    EXPECT_EQ(Stats()["instant"].starts, 2);
}

TEST_F(BehaviourGraphTest, FlowNodesCombineResults) {
    struct Case {
        const char* root;
        NodeStatus expected;
    } cases[] = {
        {R"({"type": "Sequence", "children": [{"type": "Probe"}, {"type": "Probe", "params": {"fail": true}}]})",
         NodeStatus::Failure},
        {R"({"type": "Selector", "children": [{"type": "Probe", "params": {"fail": true}}, {"type": "Probe"}]})",
         NodeStatus::Success},
        {R"({"type": "Selector", "children": [{"type": "Probe", "params": {"fail": true}}]})", NodeStatus::Failure},
        {R"({"type": "Inverter", "children": [{"type": "Probe"}]})", NodeStatus::Failure},
        {R"({"type": "Inverter", "children": [{"type": "Probe", "params": {"fail": true}}]})", NodeStatus::Success},
        {R"({"type": "Succeeder", "children": [{"type": "Probe", "params": {"fail": true}}]})", NodeStatus::Success},
        {R"({"type": "Repeat", "params": {"count": 2}, "children": [{"type": "Probe"}]})", NodeStatus::Success},
    };
    for (auto& c : cases) {
        auto* agent = Agent(std::string(R"({"root": )") + c.root + "}");
        // Three frames are enough for the slowest case: Repeat makes one run per frame, so its
        // count of 2 is reached in the second.
        Frames(3);
        EXPECT_EQ(agent->Status(), c.expected) << c.root;
    }
}

TEST_F(BehaviourGraphTest, RepeatYieldsATickBetweenRunsAndWaitCountsGameTime) {
    // Without a count, Repeat goes on for as long as the agent ticks.
    Agent(R"({"root": {"type": "Repeat", "children": [{"type": "Probe", "name": "fire"}]}})");
    Frames(5);
    EXPECT_EQ(Stats()["fire"].starts, 5); // one run per frame, not a loop inside one frame

    // The first agent is still alive and keeps repeating "fire", so the second graph uses another
    // probe name to keep its counts apart.
    Stats().clear();
    Agent(R"({"root": {"type": "Repeat", "children": [{"type": "Sequence", "children": [
        {"type": "Probe", "name": "shoot"}, {"type": "Wait", "params": {"seconds": 0.3}}]}]}})");
    Frames(10, 0.1f);
    // Frame 1 shoots and enters the wait; its updates in frames 2 to 4 reach 0.3 s and end the
    // run; the next run starts in frame 5, then frame 9.
    EXPECT_EQ(Stats()["shoot"].starts, 3);
}

TEST_F(BehaviourGraphTest, DisablingTheAgentInterruptsRunningNodesOnceAndRestartsFromTheRoot) {
    auto* agent = Agent(R"({"root": {"type": "Sequence", "children": [
        {"type": "Probe", "name": "long", "params": {"running": 100}}]}})");
    // Frame 1 starts the node and frames 2 and 3 update it, which is where the 2 updates below
    // come from.
    Frames(3);
    agent->SetEnabled(false);
    // Checked without stepping a frame: disabling ends the running node inside the call.
    EXPECT_EQ(Stats()["long"].ends, 1);
    EXPECT_EQ(Stats()["long"].lastEnd, NodeStatus::Interrupted);
    Frames(3); // a disabled agent does not tick
    EXPECT_EQ(Stats()["long"].updates, 2);
    agent->SetEnabled(true);
    Frame();
    // A second start, not a third update: the interrupted run is dropped instead of resumed.
    EXPECT_EQ(Stats()["long"].starts, 2);
    agent->gameObject().SetActive(false); // an inactive object interrupts too
    EXPECT_EQ(Stats()["long"].ends, 2);
    Eng::Object::Destroy(&agent->gameObject());
    Frame();
    EXPECT_EQ(Stats()["long"].ends, 2); // nothing runs, so nothing ends again
}

TEST_F(BehaviourGraphTest, VariablesAreBoundPerAgentAndFollowATemplateCopy) {
    const char* json = R"({"variables": [{"name": "Enemy", "type": "GameObjectRef"}],
        "root": {"type": "NeedsTarget", "name": "aim", "vars": {"Target": "Enemy"}}})";
    auto* empty = Agent(json);
    Frame();
    EXPECT_EQ(empty->Status(), NodeStatus::Failure); // an empty variable fails, no crash

    Eng::GameObject* tpl = Eng::Assets::CreateTemplate("Soldier");
    // The target lies inside the template's own hierarchy, so the copy has a matching "Sight"
    // child to which its reference can be moved.
    Eng::GameObject* part = Eng::GameObject::Create("Sight", &tpl->transform());
    auto* agent = Agent(json, tpl);
    agent->SetVariableValue("Enemy", Eng::Ref<Eng::GameObject>(part));
    Eng::GameObject* copy = Eng::Instantiate(*tpl);
    Frame();
    auto* copied = copy->GetComponent<BehaviourGraphAgent>();
    EXPECT_EQ(copied->Status(), NodeStatus::Success);
    auto* bound = copied->GetBlackboard().Get<Eng::Ref<Eng::GameObject>>("Enemy");
    ASSERT_NE(bound, nullptr);
    // Success alone would not prove the rebinding, since a reference still pointing at the
    // template's child is live as well. The address has to be that of the copy's own child.
    EXPECT_EQ(bound->Value.get(), &copy->transform().Find("Sight")->gameObject());
}

// Each case pairs a broken graph with a part of the message it must give. Nodes are located by a
// path of child indices, so "root/0" is the first child of the root.
TEST_F(BehaviourGraphTest, MalformedGraphsAreClearErrorsNamingFileAndNode) {
    struct Case {
        const char* json;
        const char* mentions;
    } cases[] = {
        {"{nope", "not valid JSON"},
        {R"({"root": {"type": "Dance", "name": "n1"}})", "'n1' (Dance at root): unknown node type 'Dance'"},
        {R"({"root": {"type": "Sequence"}})", "Sequence at root: Sequence takes at least 1"},
        {R"({"root": {"type": "Repeat", "children": [{"type": "Probe"}, {"type": "Probe"}]}})", "takes 1 child"},
        {R"({"root": {"type": "Sequence", "children": [{"type": "Wait", "params": {"seconds": "x"}}]}})",
         "Wait at root/0: 'seconds'"},
        {R"({"root": {"type": "NeedsTarget"}})", "'Target' is not linked"},
        {R"({"root": {"type": "NeedsTarget", "vars": {"Target": "Ghost"}}})", "undeclared variable 'Ghost'"},
        {R"({"variables": [{"name": "X", "type": "float"}], "root": {"type": "NeedsTarget", "vars": {"Target": "X"}}})",
         "not of type GameObjectRef"},
        {R"({"variables": [{"name": "X", "type": "Banana"}], "root": {"type": "Probe"}})", "unknown type 'Banana'"},
        {R"({"variables": []})", "no 'root'"},
    };
    for (auto& c : cases) {
        std::string error = LoadError(c.json);
        EXPECT_NE(error.find("broken.json"), std::string::npos) << c.json;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    // Graph files are looked up as root, "/", key and ".json", so a root that does not exist makes
    // the lookup fail and fixes the path expected in the log.
    BehaviourGraph::SetLibraryRoot("/nonexistent-graphs");
    // An agent whose graph cannot be read says so once and then stays idle.
    auto* go = Eng::GameObject::Create("Lost");
    auto* lost = go->AddComponent<BehaviourGraphAgent>();
    // Setting a key instead of a graph leaves the loading to the agent, so the failure appears in
    // the log and not as an exception in the test.
    lost->graphKey = "bt_missing";
    Frames(3);
    // One message after three frames shows that the agent does not report the failure again on
    // every tick.
    EXPECT_EQ(log.CountContaining("Behaviour graph '/nonexistent-graphs/bt_missing.json'"), 1);
    EXPECT_EQ(lost->Status(), NodeStatus::Uninitialized);
    // Called directly, the same failed load throws instead of logging, so the caller has to handle
    // it.
    EXPECT_THROW(BehaviourGraph::Load("bt_missing"), Eng::BGraph::BehaviourGraphError);
    EXPECT_THROW(BehaviourGraph::Load("../etc/passwd"), Eng::BGraph::BehaviourGraphError);
}

} // namespace
