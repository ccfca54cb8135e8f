// Copying a hierarchy copies an event's (receiver, method) bindings that point inside the
// copy, retargeted to the copy; closures added at run time stay with the original.
#include "engine/ui/Selectable.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

// Checks which `onClick` listeners survive when a row with a button is instantiated, and that a
// plain copy of an event drops none. Each `Row` logs its object's name to the shared `g_heard`, so
// the log tells the original, the copy and the outside receiver apart; it is cleared before each
// test.
std::vector<std::string> g_heard;

class Row : public Behaviour {
public:
    void OnClicked() { g_heard.push_back(gameObject().name()); }
};

class EventCopy : public EngineTest {
protected:
    void SetUp() override { g_heard.clear(); }
};

} // namespace

TEST_F(EventCopy, ACopiedButtonKeepsOnlyTheBindingsItsCopyRemaps) {
    auto* outside = GameObject::Create("manager")->AddComponent<Row>();
    auto* rowGo = GameObject::Create("row");
    auto* row = rowGo->AddComponent<Row>();
    auto* button = GameObject::Create("button", &rowGo->transform())->AddComponent<Button>();
    int closureCalls = 0;
    button->onClick.AddListener(Delegate<void()>::Bind(row, &Row::OnClicked));
    button->onClick.AddListener([&closureCalls] { ++closureCalls; });
    button->onClick.AddListener(Delegate<void()>::Bind(outside, &Row::OnClicked));
    Frame();

    GameObject* copy = Instantiate(*rowGo);
    auto* copiedButton = copy->GetComponentInChildren<Button>();
    ASSERT_NE(copiedButton, nullptr);
    // Of the three listeners only the one bound to `row` is left: the closure has no receiver to
    // remap, and `outside` is not part of the copied hierarchy.
    EXPECT_EQ(copiedButton->onClick.count(), 1u);
    copiedButton->onClick.Invoke();
    EXPECT_EQ(g_heard, (std::vector<std::string>{"row(Clone)"}));
    EXPECT_EQ(closureCalls, 0);

    // The original keeps all three.
    g_heard.clear();
    button->onClick.Invoke();
    // The closure runs too but only bumps its counter, so two names are logged for three handlers.
    EXPECT_EQ(g_heard, (std::vector<std::string>{"row", "manager"}));
    EXPECT_EQ(closureCalls, 1);
}

TEST_F(EventCopy, AnEventCopiedOutsideAnInstantiateKeepsEveryHandler) {
    Event<> original;
    int calls = 0;
    original.AddListener([&calls] { ++calls; });
    Event<> copy = original;
    copy.Invoke();
    EXPECT_EQ(calls, 1);
}
