// The object pool (take order, freeing, destruction, component handling) and the single
// registered instance of MonoSingleton.
#include "src/core/pool/MonoSingleton.h"
#include "src/core/pool/QuonPoolManager.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace MorvaGames;
using namespace MorvaGames::QuonPool;

namespace {

// Takes copies of templates from QuonPoolManager, frees them by deactivation, through a parent or
// with ReturnToPool, and checks which object the next take returns. The mark isOnPool, the
// templateId and the length of the pool's list show the state of each copy between those steps.
// Each pool test runs in an engine of its own, next to a listener that collects plain log lines.
// The last test follows one MonoSingleton type through a duplicate, the death of the first
// instance and its successor, then a second type through a late wake.
class InfoLines {
public:
    InfoLines() {
        // The listener is registered under this and writes into lines, so the destructor has to
        // remove it before the object goes away.
        Eng::Log::AddListener(this, [this](const std::string& message, const std::string&, Eng::LogType type) {
            // Warnings and errors are left out, so a check for empty lines speaks of plain
            // messages only.
            if (type == Eng::LogType::Log) lines.push_back(message);
        });
    }
    ~InfoLines() { Eng::Log::RemoveListener(this); }
    std::vector<std::string> lines;
};

class Marker : public Eng::Behaviour {};
class Missing : public Eng::Behaviour {};
class FlyingCoin : public QuonPoolObject {};

class QuonPoolTest : public ::testing::Test {
protected:
    void Frame() { engine.Step(1.0f / 60.0f); }
    static QuonPoolObject* Qpo(Eng::GameObject* go) { return go->GetComponent<QuonPoolObject>(); }
    static size_t PoolSize(Eng::GameObject* tmpl) { return QuonPoolManager::GetPool(tmpl->GetInstanceID()).size(); }

    Eng::Engine engine;
    // Declared after engine, so it is built once the engine exists and is destroyed, with its
    // listener removed, before the engine goes down.
    InfoLines info;
};

TEST_F(QuonPoolTest, FreeCopiesAreTakenNewestMadeFirst) {
    auto* tmpl = Eng::Assets::CreateTemplate("Shell");
    tmpl->AddComponent<Marker>();
    auto* first = QuonPoolManager::Take(tmpl, true);
    auto* second = QuonPoolManager::Take(tmpl, true);
    ASSERT_NE(first, second);
    // A fresh copy is active, has no parent, sits in the active scene and carries a pool component
    // even though this template has none.
    for (auto* go : {first, second}) {
        EXPECT_TRUE(go->activeSelf());
        EXPECT_EQ(go->transform().parent(), nullptr);
        EXPECT_EQ(go->scene(), Eng::SceneManager::GetActiveScene());
        ASSERT_NE(Qpo(go), nullptr);
        EXPECT_FALSE(Qpo(go)->isOnPool);
        EXPECT_EQ(Qpo(go)->templateId, tmpl->GetInstanceID());
    }

    // Freed in making order or not, the second one made comes back first.
    second->SetActive(false);
    first->SetActive(false);
    EXPECT_TRUE(Qpo(first)->isOnPool);
    EXPECT_EQ(QuonPoolManager::Take(tmpl, true), second);
    EXPECT_TRUE(second->activeSelf());
    EXPECT_FALSE(Qpo(second)->isOnPool);
    EXPECT_EQ(QuonPoolManager::Take(tmpl, true), first);
    // Both earlier copies are taken again, so this take has to make a new one and the list grows
    // from two entries to three.
    auto* third = QuonPoolManager::Take(tmpl, true);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_EQ(PoolSize(tmpl), 3u);
}

// When the template itself carries the component, deactivating the fresh copy runs its
// OnDisable, which marks it free; the take must still leave it taken.
TEST_F(QuonPoolTest, ACopyTakenInactiveStaysTakenUntilItHasBeenActiveOnce) {
    for (bool templateCarriesIt : {false, true}) {
        SCOPED_TRACE(templateCarriesIt ? "template with the component" : "template without");
        auto* tmpl = Eng::Assets::CreateTemplate("Effect");
        if (templateCarriesIt) tmpl->AddComponent<QuonPoolObject>();
        auto* copy = QuonPoolManager::Take(tmpl, false);
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_FALSE(Qpo(copy)->isOnPool);
        // The first copy is inactive yet still taken, so the pool must make another. Being
        // inactive alone does not make a copy free.
        auto* another = QuonPoolManager::Take(tmpl, false);
        EXPECT_NE(another, copy);

        // One full round of activation and deactivation frees the copy, and the next take finds it
        // ahead of the one made later, which is still taken.
        copy->SetActive(true);
        copy->SetActive(false);
        EXPECT_EQ(QuonPoolManager::Take(tmpl, false), copy);
        EXPECT_FALSE(copy->activeSelf()); // left as it was
        // Without the component on the template the pool adds one, and with it the copy already
        // has one. Either way there is exactly one.
        EXPECT_EQ(copy->GetComponents<QuonPoolObject>().size(), 1u);
    }
}

TEST_F(QuonPoolTest, ACopyFreedThroughItsParentIsNotTakenBackByTheParent) {
    auto* tmpl = Eng::Assets::CreateTemplate("HitEffect");
    auto* parent = Eng::GameObject::Create("target");
    auto* copy = QuonPoolManager::Take(tmpl, true);
    copy->transform().SetParent(&parent->transform());

    // The copy's own active flag stays set here. It is freed because it becomes inactive in the
    // hierarchy.
    parent->SetActive(false);
    EXPECT_TRUE(Qpo(copy)->isOnPool);
    // The copy is now active in the scene and free at the same time. Only a take clears the mark,
    // so waking up with the parent must not.
    parent->SetActive(true);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_TRUE(Qpo(copy)->isOnPool);
    EXPECT_EQ(QuonPoolManager::Take(tmpl, true), copy);
    EXPECT_FALSE(Qpo(copy)->isOnPool);

    // ReturnToPool frees and deactivates.
    Qpo(copy)->ReturnToPool();
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(Qpo(copy)->isOnPool);
    EXPECT_EQ(QuonPoolManager::Take(tmpl, true), copy);
    EXPECT_TRUE(copy->activeSelf());
}

TEST_F(QuonPoolTest, ADestroyedCopyLeavesThePool) {
    auto* tmpl = Eng::Assets::CreateTemplate("Bullet");
    auto* doomed = QuonPoolManager::Take(tmpl, true);
    // Kept because the object is torn down at the end of the frame. Ids are compared since a new
    // object could reuse the address of the old one.
    const int32_t doomedId = doomed->GetInstanceID();
    doomed->SetActive(false);
    Eng::Destroy(doomed);
    // Waiting for its teardown at the end of the frame: never handed out again.
    auto* fresh = QuonPoolManager::Take(tmpl, true);
    EXPECT_NE(fresh->GetInstanceID(), doomedId);
    Frame();
    // Two copies were made, and after the teardown only the fresh one is still listed.
    ASSERT_EQ(PoolSize(tmpl), 1u);
    EXPECT_EQ(QuonPoolManager::GetPool(tmpl->GetInstanceID())[0].gameObject.get(), fresh);

    // A free copy that dies with its scene leaves too; the next take copies the template anew.
    fresh->SetActive(false);
    Eng::SceneManager::RegisterScene("PoolTestNext", [](Eng::Scene&) {});
    Eng::SceneManager::LoadSceneAsync("PoolTestNext").task.Forget();
    // The load was started without waiting for it, so these frames carry it through and end the
    // old scene together with the free copy.
    engine.StepFrames(2);
    EXPECT_EQ(PoolSize(tmpl), 0u);
    auto* next = QuonPoolManager::Take(tmpl, true);
    EXPECT_EQ(Qpo(next)->templateId, tmpl->GetInstanceID());
    EXPECT_EQ(PoolSize(tmpl), 1u);
}

// A copy made inactive from an inactive template never woke, so it gets no OnDestroy; it must
// not be handed out (or dereferenced) after its destruction either.
TEST_F(QuonPoolTest, ACopyThatNeverWokeIsDroppedOnceDestroyed) {
    auto* tmpl = Eng::Assets::CreateTemplate("Sleeper");
    tmpl->SetActive(false);
    auto* sleeper = QuonPoolManager::Take(tmpl, false);
    const int32_t sleeperId = sleeper->GetInstanceID();
    // The sleeper was taken and never freed, so what is checked is that its entry leaves the list,
    // not that it is skipped as busy.
    Eng::Destroy(sleeper);
    Frame();
    auto* next = QuonPoolManager::Take(tmpl, true);
    EXPECT_NE(next->GetInstanceID(), sleeperId);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_EQ(PoolSize(tmpl), 1u);
}

TEST_F(QuonPoolTest, ComponentsOfTheCopy) {
    auto* tmpl = Eng::Assets::CreateTemplate("Coin");
    tmpl->AddComponent<FlyingCoin>();
    tmpl->AddComponent<Marker>();

    auto* marker = QuonPoolManager::Take<Marker>(tmpl, true);
    ASSERT_NE(marker, nullptr);
    // The component returned belongs to the copy and not to the template, which has a Marker of
    // its own.
    EXPECT_FALSE(marker->gameObject().isTemplate());
    auto pooled = marker->gameObject().GetComponents<QuonPoolObject>();
    ASSERT_EQ(pooled.size(), 1u); // the subclass, and no base added next to it
    EXPECT_NE(dynamic_cast<FlyingCoin*>(pooled[0]), nullptr);
    EXPECT_EQ(pooled[0]->templateId, tmpl->GetInstanceID());
    EXPECT_TRUE(info.lines.empty());

    // A missing component: the literal line each time, nothing returned, the copy stays taken.
    EXPECT_EQ(QuonPoolManager::Take<Missing>(tmpl, true), nullptr);
    EXPECT_EQ(QuonPoolManager::Take<Missing>(tmpl, true), nullptr);
    EXPECT_EQ(info.lines, (std::vector<std::string>{"Cannot Parse Type T", "Cannot Parse Type T"}));
    auto& list = QuonPoolManager::GetPool(tmpl->GetInstanceID());
    // One copy from the take of Marker and one from each of the two failed takes. A failed take
    // still makes its copy and does not give it back.
    ASSERT_EQ(list.size(), 3u);
    for (auto& entry : list) {
        EXPECT_TRUE(entry.gameObject->activeSelf());
        EXPECT_FALSE(entry.poolObject->isOnPool);
    }
}

TEST_F(QuonPoolTest, AMissingTemplateIsAClearError) {
    EXPECT_THROW(QuonPoolManager::Take(nullptr, true), std::invalid_argument);
}

// ---- MonoSingleton ----------------------------------------------------------------------------

class Overlay : public MonoSingleton<Overlay> {
public:
    int wakes = 0;
    int starts = 0;

protected:
    void Awake() override {
        // The base has to run first because it decides whether this instance stays. A duplicate is
        // destroyed in there, so IsAlive is false afterwards and its wake is not counted.
        MonoSingleton<Overlay>::Awake();
        if (IsAlive()) ++wakes;
    }
    void Start() override { ++starts; }
};

// A type of its own, so its instance is still empty while Overlay's is in use.
class Unwoken : public MonoSingleton<Unwoken> {};

TEST(MonoSingletonTest, ASecondInstanceLosesOnlyItsComponentAndTheNextTakesOverAfterTheFirstDies) {
    Eng::Engine engine;
    EXPECT_EQ(Overlay::Instance(), nullptr);
    auto* first = Eng::GameObject::Create("overlay")->AddComponent<Overlay>();
    EXPECT_EQ(Overlay::Instance(), first);
    EXPECT_EQ(first->wakes, 1);

    auto* dupObject = Eng::GameObject::Create("duplicate");
    auto* sibling = dupObject->AddComponent<Marker>();
    auto* duplicate = dupObject->AddComponent<Overlay>();
    // Read before the next Step, since the destroyed component waits for its teardown until the
    // end of the frame.
    EXPECT_EQ(duplicate->wakes, 0);
    EXPECT_EQ(dupObject->GetComponent<Overlay>(), nullptr);
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(dupObject->IsAlive());
    EXPECT_TRUE(sibling->IsAlive());
    EXPECT_EQ(Overlay::Instance(), first);
    // Awake already ran inside AddComponent, while Start waited for the Step above.
    EXPECT_EQ(first->starts, 1);

    Eng::Destroy(first->gameObject());
    EXPECT_EQ(Overlay::Instance(), nullptr); // absent at once
    engine.Step(1.0f / 60.0f);
    auto* next = Eng::GameObject::Create("overlay 2")->AddComponent<Overlay>();
    EXPECT_EQ(Overlay::Instance(), next);
    EXPECT_EQ(next->wakes, 1);

    // An instance on an inactive object registers only when it wakes.
    auto* sleeping = Eng::GameObject::Create("asleep");
    sleeping->SetActive(false);
    auto* unwoken = sleeping->AddComponent<Unwoken>();
    EXPECT_EQ(Unwoken::Instance(), nullptr);
    sleeping->SetActive(true);
    EXPECT_EQ(Unwoken::Instance(), unwoken);
}

} // namespace
