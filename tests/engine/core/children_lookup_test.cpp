// GetComponentInChildren and GetComponentsInChildren agree on what "active" means when
// inactive objects are left out: active in the hierarchy (inside a template: active with all
// its ancestors, since a template never wakes).
#include "engine/assets/Assets.h"
#include "tests/support/EngineFixture.h"

#include <string>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

class Tagged : public Behaviour {};

class ChildrenLookup : public EngineTest {};

} // namespace

TEST_F(ChildrenLookup, BothLookupsAgreeWithoutInactiveObjects) {
    struct Case {
        const char* name;
        bool parentActive;
        bool selfActive;
        bool childActive;
        bool inTemplate;
        int expectedCount; // components found from `self` down, leaving inactive objects out
    };
    const Case cases[] = {
        {"all active", true, true, true, false, 2},
        {"inactive child is skipped", true, true, false, false, 1},
        {"self inactive", true, false, true, false, 0},
        {"active self under an inactive parent", false, true, true, false, 0},
        {"template, all active", true, true, true, true, 2},
        {"template, inactive child", true, true, false, true, 1},
        {"template, active self under an inactive template root", false, true, true, true, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject* parent = k.inTemplate ? Assets::CreateTemplate("parent") : GameObject::Create("parent");
        auto* self = GameObject::Create("self", &parent->transform());
        auto* child = GameObject::Create("child", &self->transform());
        self->AddComponent<Tagged>();
        child->AddComponent<Tagged>();
        parent->SetActive(k.parentActive);
        self->SetActive(k.selfActive);
        child->SetActive(k.childActive);
        ASSERT_EQ(self->isTemplate(), k.inTemplate);
        GameObject* s = self;

        auto all = s->GetComponentsInChildren<Tagged>(false);
        Tagged* first = s->GetComponentInChildren<Tagged>(false);
        EXPECT_EQ(static_cast<int>(all.size()), k.expectedCount);
        EXPECT_EQ(first != nullptr, !all.empty());
        if (first) {
            EXPECT_EQ(first, all.front());
        }
        // With inactive objects included both see everything.
        EXPECT_EQ(s->GetComponentsInChildren<Tagged>(true).size(), 2u);
        EXPECT_NE(s->GetComponentInChildren<Tagged>(true), nullptr);
        Destroy(parent);
        Frame();
    }
}
