// UIUpdateSystem: one shared update list for small UI components, walked from the last entry.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "src/ui/widgets/RotateForever.h"
#include "src/ui/widgets/UIUpdateComp.h"
#include "src/ui/widgets/UIUpdateSystem.h"
#include "tests/engine/EngineFixture.h"

#include <string>
#include <vector>

using namespace Eng;
using namespace MorvaGames::Core::UINavigator;
using TestSupport::EngineTest;

namespace {

std::vector<std::string> g_updates;

class Probe : public UIUpdateComp {
public:
    void OnUpdate() override { g_updates.push_back(gameObject().name()); }
};

class UpdateSystemTest : public EngineTest {
protected:
    void SetUp() override {
        UIUpdateSystem::listComps().clear();
        g_updates.clear();
    }
    void TearDown() override { UIUpdateSystem::listComps().clear(); }
};

} // namespace

TEST_F(UpdateSystemTest, WalksFromTheLastEntryAndLooksOnlyAtTheObjectsOwnFlag) {
    GameObject::Create("system")->AddComponent<UIUpdateSystem>();
    GameObject* parent = GameObject::Create("parent");
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", &parent->transform());
    GameObject* c = GameObject::Create("c");
    for (GameObject* go : {a, b, c}) go->AddComponent<Probe>();
    Frame();
    EXPECT_EQ(g_updates, (std::vector<std::string>{"c", "b", "a"}));

    // A listed component is updated while its own object is active, whatever its parent or its
    // enabled flag; an object switched off itself is skipped but stays listed.
    g_updates.clear();
    c->GetComponent<Probe>()->SetEnabled(false);
    a->SetActive(false);
    Frame();
    EXPECT_EQ(g_updates, (std::vector<std::string>{"c", "b"}));
    // Switching b's parent off leaves b's own flag set: it is still updated.
    parent->SetActive(false);
    g_updates.clear();
    Frame();
    EXPECT_EQ(g_updates, (std::vector<std::string>{"c", "b"}));
    a->SetActive(true);
    EXPECT_EQ(UIUpdateSystem::listComps().size(), 3u);

    // Destroyed: skipped at once and gone from the list after its destroy step.
    Destroy(c);
    g_updates.clear();
    Frame();
    EXPECT_EQ(g_updates, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(UIUpdateSystem::listComps().size(), 2u);
}

TEST_F(UpdateSystemTest, EverySystemWalksTheSameListAndTheSpinnerTurnsBySpeedTimesDelta) {
    GameObject::Create("system 1")->AddComponent<UIUpdateSystem>();
    GameObject* spinner = GameObject::Create("spinner");
    auto* rotate = spinner->AddComponent<RotateForever>();
    EXPECT_EQ(rotate->speed, 180.0f);
    Frame(0.25f);
    EXPECT_NEAR(Mathf::DeltaAngle(spinner->transform().localEulerAngles().z, 45.0f), 0.0f, 1e-3f);

    // A second system doubles every update.
    GameObject::Create("system 2")->AddComponent<UIUpdateSystem>();
    rotate->speed = -40;
    Frame(0.25f);
    EXPECT_NEAR(Mathf::DeltaAngle(spinner->transform().localEulerAngles().z, 45.0f - 20.0f), 0.0f, 1e-3f);
}
