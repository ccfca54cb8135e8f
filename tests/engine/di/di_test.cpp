// Containers, resolution through parent scopes, and injection before the injected wake.
#include "engine/assets/Assets.h"
#include "engine/di/LifetimeScope.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Eng;
using namespace Eng::DI;
using TestSupport::EngineTest;

namespace Game {
// Plain holder structs are registered in containers and resolved by type, first through
// ContainerBuilder directly and then through LifetimeScope components. A scope's Configure fills
// the builder, the resulting container falls back to its parent for types it lacks, and Inject
// stores the resolved pointer in a Consumer. The Consumer notes in Awake and OnEnable whether that
// pointer was set, so its list shows whether injection came first. Resolve hands out the address
// of the registered object itself, so an object registered by reference must outlive its use
// through the container.
struct PlayerHolder {
    std::string fileName = "player_data";
};
struct MissionHolder {
    int missions = 0;
};
// Resolving this type drives the failure cases. Its namespace matters, because the error's type
// name is compared with the full "Game::NeverRegistered".
struct NeverRegistered {};
} // namespace Game

namespace {

// The root scope registers two holders; a child registers its own holder on top.
class RootScope : public LifetimeScope {
public:
    std::shared_ptr<Game::PlayerHolder> player = std::make_shared<Game::PlayerHolder>();
    Game::MissionHolder missions;

protected:
    void Configure(ContainerBuilder& builder) override {
        builder.RegisterInstance(player);
        // Registered by reference, so the container hands out the address of this member, which
        // lives only as long as the scope component.
        builder.RegisterInstance(missions);
    }
};

class ChildScope : public LifetimeScope {
public:
    // The 7 differs from the root's 0, so a resolved value tells which scope answered.
    Game::MissionHolder childMissions{7};

protected:
    void Configure(ContainerBuilder& builder) override { builder.RegisterInstance(childMissions); }
};

// Records what its injected field held when each hook ran.
class Consumer : public Behaviour, public IInjectable {
public:
    // Null until Inject runs, which the hooks below use as the sign of a missing injection.
    Game::PlayerHolder* player = nullptr;
    std::vector<std::string> seen;

    // Resolve throws for an unknown type, so the field is never quietly left null by a failed
    // lookup.
    void Inject(IObjectResolver& resolver) override { player = resolver.Resolve<Game::PlayerHolder>(); }

protected:
    void Awake() override { seen.push_back(std::string("Awake:") + (player ? "injected" : "empty")); }
    void OnEnable() override { seen.push_back(std::string("OnEnable:") + (player ? "injected" : "empty")); }
    void OnDisable() override { seen.push_back("OnDisable"); }
};

// Wakes as early as anything else may ask for.
class EarlyConsumer : public Consumer {
public:
    // Lower values go first. The scope still has to wake ahead of this component, or the list
    // would start with "Awake:empty".
    int ExecutionOrder() const override { return -100000; }
};

TEST(DIContainer, ResolveWalksParentsAndNamesAMissingType) {
    auto player = std::make_shared<Game::PlayerHolder>();
    Game::MissionHolder rootMissions{1};
    ContainerBuilder root;
    root.RegisterInstance(player);
    root.RegisterInstance(rootMissions);
    // The parent is built first because the child's Build takes it as an argument.
    std::shared_ptr<Container> rootContainer = root.Build();

    Game::MissionHolder childMissions{2};
    ContainerBuilder child;
    child.RegisterInstance(childMissions);
    std::shared_ptr<Container> childContainer = child.Build(rootContainer);

    // The child registered only a MissionHolder, so this lookup goes up to the root. The
    // MissionHolder lookup stops at the child and gives the object holding 2, not the root's 1.
    EXPECT_EQ(childContainer->Resolve<Game::PlayerHolder>(), player.get()) << "found on the parent";
    EXPECT_EQ(childContainer->Resolve<Game::MissionHolder>(), &childMissions) << "the nearest registration wins";
    EXPECT_EQ(rootContainer->Resolve<Game::MissionHolder>(), &rootMissions);
    EXPECT_EQ(childContainer->ResolveShared<Game::PlayerHolder>(), player);
    // TryResolve answers null for a missing type, where Resolve throws.
    EXPECT_EQ(childContainer->TryResolve<Game::NeverRegistered>(), nullptr);

    try {
        childContainer->Resolve<Game::NeverRegistered>();
        // Without this the test would pass silently if Resolve returned normally.
        FAIL() << "expected a resolution error";
    } catch (const DIResolutionError& e) {
        EXPECT_EQ(e.TypeName(), "Game::NeverRegistered");
        EXPECT_NE(std::string(e.what()).find("Game::NeverRegistered"), std::string::npos) << e.what();
    }

    ContainerBuilder twice;
    twice.RegisterInstance(rootMissions);
    // One builder refuses a second registration of a type, even for a different object, and does
    // so at the call, not in Build. The same type in a parent and a child is allowed, as above.
    EXPECT_THROW(twice.RegisterInstance(childMissions), DIRegistrationError);
}

using DIScopes = EngineTest;

TEST_F(DIScopes, EngineObjectRegisteredByReferenceResolvesAsAnErrorOnceDestroyed) {
    GameObject* go = GameObject::Create("catalogue");
    ContainerBuilder b;
    b.RegisterInstance(*go);
    auto c = b.Build();
    EXPECT_EQ(c->Resolve<GameObject>(), go);
    Destroy(go);
    // No frame has passed since Destroy, so the container must treat the object as gone at once
    // and not when its memory is freed.
    EXPECT_THROW(c->Resolve<GameObject>(), DIResolutionError);
    EXPECT_EQ(c->TryResolve<GameObject>(), nullptr);
}

// A template with the scope last in component order, its consumer before it, and one more
// consumer on a child: one Instantiate is one activation batch, and the scope still wakes first.
TEST_F(DIScopes, ScopeInjectsListedComponentsBeforeTheirAwakeAndOnEnable) {
    GameObject* tmpl = Assets::CreateTemplate("Screen");
    auto* own = tmpl->AddComponent<EarlyConsumer>();
    GameObject* child = GameObject::Create("Row", &tmpl->transform());
    child->AddComponent<Consumer>();
    auto* scope = tmpl->AddComponent<RootScope>();
    // The lists point at objects inside the template. Instantiate redirects them to the matching
    // parts of the copy, which is why the copies get injected and the template's own consumer does
    // not.
    scope->autoInjectComponents.push_back(Ref<Component>(own));
    scope->autoInjectGameObjects.push_back(Ref<GameObject>(child));

    GameObject* copy = Instantiate(*tmpl);
    auto* copiedScope = copy->GetComponent<RootScope>();
    ASSERT_TRUE(copiedScope->IsBuilt());
    auto* copiedOwn = copy->GetComponent<EarlyConsumer>();
    auto* copiedRow = copy->transform().children().at(0)->gameObject().GetComponent<Consumer>();
    const std::vector<std::string> expected{"Awake:injected", "OnEnable:injected"};
    EXPECT_EQ(copiedOwn->seen, expected);
    EXPECT_EQ(copiedRow->seen, expected);
    EXPECT_EQ(copiedOwn->player, copiedScope->player.get()) << "the copy's own scope, not the template's";
    EXPECT_EQ(own->player, nullptr) << "the template never wakes";

    // A second copy gets a container of its own.
    GameObject* second = Instantiate(*tmpl);
    EXPECT_NE(second->GetComponent<RootScope>()->Container(), copiedScope->Container());
}

TEST_F(DIScopes, ChildScopeWaitsForItsParentByTypeAndScopeInstantiateInjectsCopies) {
    // The child wakes first; its parent type is not built yet, so it waits.
    GameObject* childGo = GameObject::Create("Child");
    // A component added to an active object wakes inside AddComponent. Switching the object off
    // first leaves time to set parentReference before the scope reads it.
    childGo->SetActive(false);
    auto* childScope = childGo->AddComponent<ChildScope>();
    childScope->parentReference = ParentReference::Of<RootScope>();
    childGo->SetActive(true);
    EXPECT_FALSE(childScope->IsBuilt());
    EXPECT_TRUE(childScope->IsWaitingForParent());

    GameObject* rootGo = GameObject::Create("Root");
    // The root scope wakes and builds inside this call, and the waiting child is built in the same
    // call, so no frame is needed before the checks.
    auto* rootScope = rootGo->AddComponent<RootScope>();
    ASSERT_TRUE(rootScope->IsBuilt());
    ASSERT_TRUE(childScope->IsBuilt()) << "built right after its parent";
    EXPECT_EQ(LifetimeScope::Find<RootScope>(), rootScope);
    EXPECT_EQ(childScope->Container()->Resolve<Game::PlayerHolder>(), rootScope->player.get());
    EXPECT_EQ(childScope->Container()->Resolve<Game::MissionHolder>()->missions, 7);

    // Copies made through the scope are injected before they wake: from a template and from a
    // live, active object alike; the copy lands where a plain copy would.
    GameObject* tmpl = Assets::CreateTemplate("RowTemplate");
    tmpl->AddComponent<Consumer>();
    GameObject* row = childScope->Instantiate(*tmpl, &childGo->transform());
    const std::vector<std::string> expected{"Awake:injected", "OnEnable:injected"};
    EXPECT_EQ(row->GetComponent<Consumer>()->seen, expected);
    EXPECT_EQ(&row->transform().parent()->gameObject(), childGo);
    EXPECT_TRUE(tmpl->activeSelf()) << "the template is left as it was";

    GameObject* live = GameObject::Create("LiveRow");
    live->transform().SetLocalPosition({3, 4, 0});
    auto* original = live->AddComponent<Consumer>();
    // This object was made by GameObject::Create and not through a scope, so nothing injected it
    // before it woke.
    EXPECT_EQ(original->seen, (std::vector<std::string>{"Awake:empty", "OnEnable:empty"}));
    original->seen.clear(); // (the copy would copy them)
    GameObject* liveCopy = childScope->Instantiate(*live);
    EXPECT_EQ(liveCopy->GetComponent<Consumer>()->seen, expected);
    EXPECT_TRUE(liveCopy->activeInHierarchy());
    EXPECT_EQ(liveCopy->transform().parent(), nullptr);
    EXPECT_FLOAT_EQ(liveCopy->transform().position().x, 3);
    // Switching the original off to hold back the copy's Awake would leave OnDisable and OnEnable
    // entries here.
    EXPECT_TRUE(original->seen.empty()) << "the original is neither disabled nor enabled";
    Frame();
    EXPECT_EQ(GameObject::Find("[injection holder]"), nullptr) << "the holder is gone";
}

TEST_F(DIScopes, FailedInjectionIsLoggedWithTheTypeAndOtherTargetsStillGetInjected) {
    class NeedsUnknown : public Behaviour, public IInjectable {
    public:
        // The exception leaves Inject, and the scope has to catch it so that the remaining targets
        // still get their turn.
        void Inject(IObjectResolver& r) override { r.Resolve<Game::NeverRegistered>(); }
    };
    GameObject* tmpl = Assets::CreateTemplate("Broken");
    auto* bad = tmpl->AddComponent<NeedsUnknown>();
    auto* good = tmpl->AddComponent<Consumer>();
    auto* scope = tmpl->AddComponent<RootScope>();
    // The failing component is listed first, so the good one is reached only if the scope carries
    // on after the error.
    scope->autoInjectComponents = {Ref<Component>(bad), Ref<Component>(good)};

    GameObject* copy = Instantiate(*tmpl);
    // One failed component gives exactly one log entry that names the missing type.
    EXPECT_EQ(log.CountContaining("Game::NeverRegistered"), 1);
    EXPECT_EQ(copy->GetComponent<Consumer>()->seen, (std::vector<std::string>{"Awake:injected", "OnEnable:injected"}));
}

} // namespace
