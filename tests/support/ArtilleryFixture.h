#pragma once
// A headless battle for the gunners' tests: an entity registry driven by an UpdateSystemManager,
// mortars with their controller, barrel limits and (optionally) a brain, a brain manager, and a
// random source whose float draws the test chooses.
#include "src/battle/ammunition/CannonBrainController.h"
#include "src/battle/ammunition/CannonBrainManager.h"
#include "src/battle/ammunition/Mortar.h"
#include "src/battle/ammunition/RotateController.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/entity_system/EntityDataSO.h"
#include "src/battle/entity_system/UpdateSystemManager.h"
#include "src/core/message/MorvaPipe.h"
#include "tests/support/EngineFixture.h"

#include "engine/audio/AudioOutput.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

// Float draws answer `floatValue` (clamped into the asked range) and are recorded; integer
// draws answer `intValue` when set, else the range's low end.
class ScriptedRandom : public Eng::RandomService {
public:
    float floatValue = 0.0f;
    std::vector<std::pair<float, float>> floatCalls;
    std::vector<int> intValues; // answered in order, then the low end
    float Range(float a, float b) override {
        floatCalls.emplace_back(a, b);
        const float lo = a < b ? a : b, hi = a < b ? b : a;
        return floatValue < lo ? lo : (floatValue > hi ? hi : floatValue);
    }
    int Range(int lo, int hiExclusive) override {
        intCalls.emplace_back(lo, hiExclusive);
        if (_next < intValues.size()) return intValues[_next++];
        return lo;
    }
    std::vector<std::pair<int, int>> intCalls;

private:
    size_t _next = 0;
};

class ArtilleryTest : public EngineTest {
protected:
    using Mortar = MorvaGames::Velk43::Ammunition::Mortar;
    using WeaponController = MorvaGames::Velk43::Ammunition::WeaponController;
    using RotateController = MorvaGames::Velk43::Ammunition::RotateController;
    using CannonBrainController = MorvaGames::Velk43::Ammunition::CannonBrainController;
    using CannonBrainManager = MorvaGames::Velk43::Ammunition::CannonBrainManager;
    using WeaponState = MorvaGames::Velk43::Ammunition::WeaponState;

    void SetUp() override {
        registry = MorvaGames::EntitySystem::EntityDataSO::Create();
        Eng::GameObject::Create("Systems")->AddComponent<MorvaGames::EntitySystem::UpdateSystemManager>()->entityDataSO =
            registry;
        Eng::AudioModule::Get().SetOutput(nullptr);
        random = std::make_shared<ScriptedRandom>();
        Eng::Random::SetService(random);
    }
    void TearDown() override { Eng::Random::ResetService(); }

    struct Gun {
        Eng::GameObject* root = nullptr;
        Mortar* mortar = nullptr;
        WeaponController* controller = nullptr;
        RotateController* rotate = nullptr;
        CannonBrainController* brain = nullptr;
        int shots = 0; // times the mortar went to Using
    };

    struct GunSpec {
        std::string tag = "Untagged";
        Eng::Vec3 position{};
        float coolDown = 1.0f;
        bool withBrain = true;
        std::vector<std::string> enemyTags;
        float timePrepare = 0.0f;
        float ratioHeadShot = 1.0f;
        bool active = true; // false: built inactive (a template or a gun a phase spawns later)
    };

    // A shell-less mortar (magazine 1) at `position`, its muzzle 1 unit up, limits 45..85.
    Gun& MakeGun(const GunSpec& spec) {
        auto gun = std::make_unique<Gun>();
        Gun& g = *gun;
        g.root = Eng::GameObject::Create("Gun");
        g.root->SetActive(false);
        g.root->SetTag(spec.tag);
        g.root->transform().SetPosition(spec.position);
        auto* barrel = Eng::GameObject::Create("Barrel", &g.root->transform());
        auto* muzzle = Eng::GameObject::Create("Muzzle", &barrel->transform());
        muzzle->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        g.mortar = g.root->AddComponent<Mortar>();
        g.mortar->entityDataSO = registry;
        g.mortar->amountBulletMax = 1;
        g.mortar->weaponStat = {0.0f, spec.coolDown};
        g.mortar->fireTransform = &muzzle->transform();
        g.mortar->mortarBarrel = &barrel->transform();
        g.rotate = g.root->AddComponent<RotateController>();
        g.rotate->rotateController = Eng::Ref<Eng::Component>(static_cast<Eng::Component*>(g.mortar));
        g.controller = g.root->AddComponent<WeaponController>();
        g.controller->weapon = g.mortar;
        g.controller->rotateController = g.rotate;
        if (spec.withBrain) {
            g.brain = g.root->AddComponent<CannonBrainController>();
            g.brain->entityDataSO = registry;
            g.brain->weapon = g.controller;
            g.brain->mortar = g.mortar;
            g.brain->enemyTags = spec.enemyTags;
            g.brain->timePrepare = spec.timePrepare;
            g.brain->ratioHeadShot = spec.ratioHeadShot;
        }
        Gun* raw = &g;
        g.mortar->OnChangeState += Eng::Event<WeaponState>::Handler([raw](WeaponState s) {
            if (s == WeaponState::Using) ++raw->shots;
        });
        if (spec.active) g.root->SetActive(true);
        guns.push_back(std::move(gun));
        return g;
    }

    CannonBrainManager* MakeManager() {
        return Eng::GameObject::Create("CannonBrainManager")->AddComponent<CannonBrainManager>();
    }

    // A shot announced by `shooter` from its own position.
    static MorvaGames::Velk43::Ammunition::WeaponFirePayload ShotBy(const Gun& shooter) {
        const Eng::Vec3 p = shooter.root->transform().position();
        return {{p.x, p.y}, shooter.mortar};
    }

    std::shared_ptr<MorvaGames::EntitySystem::EntityDataSO> registry;
    std::shared_ptr<ScriptedRandom> random;
    std::vector<std::unique_ptr<Gun>> guns;
};

} // namespace TestSupport
