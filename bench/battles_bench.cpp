// A whole frame of each of the eleven campaign battles at its busiest moment: the battle is
// played up to the phase with the most guns and soldiers on the field (earlier artillery phases
// end by the destruction of their guns, earlier offensives are completed), nothing dies from
// then on, every ready gun of the player fires, the enemy's gunners answer and the soldiers fight
// under their AI. After 6 s of that (the gunners' preparation included) the frames are timed:
// milliseconds per frame, and the ratio to a raw Box2D step of the same bodies (copied from the
// engine's world as it stands then). Frames are 0.02 s: one fixed step each. Also printed: the
// heap allocations per timed frame (calls and bytes, counted by this program's operator new), the
// same over the second half of the timed frames only (the steady state: pools that grow while the
// fire builds up have mostly done so by then), and the resident memory before the battle is loaded
// and at its busiest moment.
// BENCH_ALLOC_TRACE=N prints the N most frequent allocation stacks of each battle's timed frames.
#include "content/Content.h"
#include "content/battle/BattleContent.h"
#include "content/battle/CampaignBattles.h"
#include "content/language/LanguageContent.h"
#include "content/startup/StartupContent.h"
#include "src/battle/ammunition/GameBattleInventory.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/control/CommonBattleLogicController.h"
#include "src/battle/control/CommonBattleScripting.h"
#include "src/battle/control/IntroduceBattle.h"
#include "src/battle/control/ScriptingArtilleryController.h"
#include "src/battle/control/ScriptingPayloads.h"
#include "src/battle/entity_system/LifeEntityController.h"
#include "src/core/message/MorvaPipe.h"
#include "src/core/pool/QuonPoolManager.h"
#include "src/game_data/startup/GameDataScopes.h"

#include "bench/BenchWorld.h"
#include "bench/CountingAllocator.h"
#include "bench/RatioReporter.h"
#include "bench/ResidentMemory.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Files.h"
#include "engine/physics2d/PhysicsWorld2D.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using BenchSupport::CloneWorld;
using BenchSupport::DiscardAudio;

namespace Ammo = MorvaGames::Velk43::Ammunition;
namespace GBC = Velk21::GameBattleController;
using MorvaGames::EntityLife::LifeEntityController;

constexpr float kFrame = 0.02f;

// The player's hand: every ready gun of his fires each frame. The guns are looked up each frame
// of the warm-up and kept for the timed frames (nothing dies then), so that the hand's own
// search is not counted among the frame's allocations.
class PlayerTrigger : public Eng::Behaviour {
public:
    bool keepGuns = false;

protected:
    void Update() override {
        if (!keepGuns || !_kept) {
            _guns.clear();
            for (auto* controller : Eng::Engine::FindObjectsByType<Ammo::WeaponController>())
                if (controller->gameObject().tag() == "AllyWeapon") _guns.emplace_back(controller);
            _kept = keepGuns;
        }
        for (auto& gun : _guns)
            if (auto* controller = gun.get(); controller && controller->isActiveAndEnabled() &&
                                              controller->Weapon()->State() == Ammo::WeaponState::Ready)
                controller->OnAttackWeapon();
    }

private:
    std::vector<Eng::Ref<Ammo::WeaponController>> _guns;
    bool _kept = false;
};

// Guns and soldiers a phase brings onto the field.
int PhaseLoad(const Content::BattlePhaseData& p) {
    int n = static_cast<int>(p.allies.size() + p.enemies.size());
    for (const auto& g : p.enemyGuns) n += g.amount;
    return n;
}

void Immortal() {
    for (auto* life : Eng::Engine::FindObjectsByType<LifeEntityController>()) {
        life->maxHealth = 1 << 30;
        life->SetHealth(1 << 29);
    }
}

struct Figures {
    double frameMs = 0, box2dMs = 0;
    int bodies = 0, phase = 0;
    double allocations = 0, bytes = 0; // per timed frame
    double lateAllocations = 0;        // per frame of the second half of the timed frames
    long long rssBefore = 0, rssBusiest = 0; // bytes
};
std::map<std::string, Figures> g_figures;

void BM_CampaignBattleFrame(benchmark::State& state, IDMapBattle battle) {
    const std::string name(EnumName(battle));
    // One folder per process: two runs at once on a shared machine must not clear each other's.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("battles_bench_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    Eng::Files::SetPersistentDataPath(data);
    Eng::DeviceInfo::SetDeviceIdOverride("bench-device");
    {
        Eng::Engine engine;
        Eng::AudioModule::Get().SetOutput(std::make_shared<DiscardAudio>());
        Content::RegisterLanguageContent();
        Content::RegisterStartupScenes();
        Content::RegisterBattleContent();
        auto* root = Eng::Instantiate(*Eng::Assets::GetTemplate(Content::kGameDataScopesTemplate))->GetComponent<GameDataScopes>();
        auto pump = [&engine](Eng::Task<void> task) {
            for (int i = 0; i < 100 && !task.IsCompleted(); ++i) {
                Eng::Files::Flush();
                engine.Step(kFrame);
            }
        };
        pump(root->inventoryItemDataHolder->LoadDataAsync());
        pump(root->mapBattleDataAsset->LoadDataAsync());
        root->mapBattleDataAsset->SetCurrentHardType(BattleDiffType::VeryHard);
        for (const auto& need : root->mapBattleDataConfig->GetRequireBattleItem(battle).requireItemData)
            root->inventoryItemDataHolder->ChangeQuantityItemPlayerData(need.idCategory, EnumToInt(need.idInventoryItem),
                                                                        need.requireQuantity * 100);
        const std::string scene(EnumName(static_cast<BattleScene>(100 + EnumToInt(battle))));
        const long long rssBefore = BenchSupport::ResidentBytes(true);
        auto handle = Eng::SceneManager::LoadSceneAsync(scene, Eng::LoadSceneMode::Single);
        for (int i = 0; i < 10 && !handle.IsDone(); ++i) engine.Step(kFrame);
        engine.Step(kFrame);
        auto* logic = Eng::Engine::FindObjectsByType<GBC::CommonBattleLogicController>().front();
        auto* scripting = logic->commonBattleScripting.get();
        scripting->introduceBattle->btnCloseTutorial->Press();
        engine.Step(kFrame);
        scripting->introduceBattle->btnSkip->Press();

        // Play up to the busiest phase.
        const Content::BattleDefinition& file = Content::CampaignBattleDefinition(battle);
        size_t busiest = 0;
        for (size_t i = 1; i < file.phases.size(); ++i)
            if (PhaseLoad(file.phases[i]) > PhaseLoad(file.phases[busiest])) busiest = i;
        for (size_t i = 0; i < busiest; ++i) {
            engine.Step(kFrame);
            auto* phase = scripting->scriptingControllers[i].get();
            // A combined phase ends with its banner (ending it sooner would let the banner's
            // late completion end the next phase too).
            if (phase->scriptingType == GBC::ScriptingType::OffensiveWithArtillery) {
                for (int f = 0; f < 1000 && phase->IsRunning(); ++f) engine.Step(kFrame);
                continue;
            }
            if (auto* artillery = dynamic_cast<GBC::ScriptingArtilleryController*>(phase))
                for (const auto& gun : artillery->EnemyWeapons())
                    if (auto* g = gun.get()) g->Weapon()->ChangeState(Ammo::WeaponState::Destroyed);
            if (phase->IsRunning()) MorvaMessage::MorvaPipe::Publish(GBC::ScriptingForceCompletePayload{true});
        }
        engine.Step(kFrame);
        Immortal();
        logic->timeBattleRemain = 1e6f; // the clock never ends the measured stretch
        // Nor does the battle stock: the player's guns never run dry.
        for (auto* stock : Eng::Engine::FindObjectsByType<Ammo::GameBattleInventory>())
            for (const auto& need : root->mapBattleDataConfig->GetRequireBattleItem(battle).requireItemData)
                stock->ChangeQuantityItemInGame(need.idCategory, need.idInventoryItem, 1 << 24);
        auto* trigger = Eng::GameObject::Create("PlayerTrigger")->AddComponent<PlayerTrigger>();
        for (int i = 0; i < 300; ++i) {
            engine.Step(kFrame);
            if (i % 50 == 0) Immortal(); // soldiers spawned meanwhile
        }
        if (logic->gameState != MorvaGames::EntitySystem::GameState::Playing) {
            state.SkipWithError(("the battle is not being played: state " +
                                 std::to_string(static_cast<int>(logic->gameState))).c_str());
            return;
        }

        trigger->keepGuns = true;
        engine.Step(kFrame);
        const BenchSupport::AllocationCount a0 = BenchSupport::Allocations();
        BenchSupport::StartTrace();
        const benchmark::IterationCount half = state.max_iterations / 2;
        benchmark::IterationCount frame = 0;
        BenchSupport::AllocationCount aHalf = a0;
        for (auto _ : state) {
            if (frame++ == half) aHalf = BenchSupport::Allocations();
            engine.Step(kFrame);
        }
        BenchSupport::StopTrace();
        const BenchSupport::AllocationCount a1 = BenchSupport::Allocations();
        const double frames = static_cast<double>(state.iterations());
        if (state.iterations() > 1) // not the harness's first probe
            BenchSupport::PrintTrace(name.c_str(), static_cast<long long>(state.iterations()));
        const long long rssBusiest = BenchSupport::ResidentBytes(false);

        auto& physics = Eng::PhysicsWorld2D::Get();
        const int rawSteps = 100;
        double rawSeconds = 0;
        std::unique_ptr<b2World> raw;
        for (int i = 0; i < rawSteps; ++i) {
            if (i % 50 == 0) raw = CloneWorld(physics.box2d());
            const auto t0 = std::chrono::steady_clock::now();
            raw->Step(kFrame, Eng::PhysicsWorld2D::kVelocityIterations, Eng::PhysicsWorld2D::kPositionIterations);
            rawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        Figures& f = g_figures[name];
        f.box2dMs = rawSeconds / rawSteps * 1e3;
        f.bodies = physics.bodyCount();
        f.phase = static_cast<int>(busiest);
        f.allocations = static_cast<double>(a1.count - a0.count) / frames;
        f.bytes = static_cast<double>(a1.bytes - a0.bytes) / frames;
        f.lateAllocations = static_cast<double>(a1.count - aHalf.count) / std::max(1.0, frames - static_cast<double>(half));
        if (f.rssBefore == 0) { // the harness's first run of the battle: the process heap is freshest then
            f.rssBefore = rssBefore;
            f.rssBusiest = rssBusiest;
        }
        state.counters["allocs"] = f.allocations;
        state.counters["alloc_bytes"] = f.bytes;
        state.counters["allocs_late"] = f.lateAllocations;
        state.counters["bodies"] = f.bodies;
        state.counters["box2d_ms"] = f.box2dMs;
        Eng::Files::Flush();
    }
    Eng::Files::SetPersistentDataPath({});
    Eng::DeviceInfo::SetDeviceIdOverride(std::nullopt);
    std::filesystem::remove_all(data);
}

constexpr IDMapBattle kBattles[] = {IDMapBattle::Sarvo,  IDMapBattle::Tessan, IDMapBattle::Orlin,  IDMapBattle::Fennet,
                                    IDMapBattle::Brasko, IDMapBattle::Tolvin, IDMapBattle::Quarrin, IDMapBattle::Kelmor,
                                    IDMapBattle::Vantor, IDMapBattle::Hollin, IDMapBattle::CommandBunker};

} // namespace

int main(int argc, char** argv) {
    Content::LoadData();
    for (IDMapBattle battle : kBattles)
        benchmark::RegisterBenchmark(("BM_CampaignBattleFrame/" + std::string(EnumName(battle))).c_str(),
                                     BM_CampaignBattleFrame, battle)
            ->Unit(benchmark::kMillisecond);
    return BenchSupport::RunWithRatios(argc, argv, [](const BenchSupport::RatioReporter& reporter) {
        std::printf("\n%-14s %6s %8s %10s %10s %14s\n", "battle", "phase", "bodies", "frame ms", "box2d ms", "frame / box2d");
        double worst = 0;
        std::string worstName;
        for (IDMapBattle battle : kBattles) {
            const std::string name(EnumName(battle));
            auto it = g_figures.find(name);
            if (it == g_figures.end()) continue;
            const auto frame = reporter.Time("BM_CampaignBattleFrame/" + name);
            const double ms = frame.value_or(0.0);
            std::printf("%-14s %6d %8d %10.3f %10.3f %13.1fx\n", name.c_str(), it->second.phase + 1, it->second.bodies, ms,
                        it->second.box2dMs, it->second.box2dMs > 0 ? ms / it->second.box2dMs : 0.0);
            if (ms > worst) {
                worst = ms;
                worstName = name;
            }
        }
        std::printf("worst: %s, %.3f ms per frame\n", worstName.c_str(), worst);
        std::printf("\n%-14s %14s %15s %16s %12s %12s %12s\n", "battle", "allocs/frame", "bytes/frame", "2nd-half allocs",
                    "RSS before", "RSS busiest", "difference");
        for (IDMapBattle battle : kBattles) {
            auto it = g_figures.find(std::string(EnumName(battle)));
            if (it == g_figures.end()) continue;
            const Figures& f = it->second;
            std::printf("%-14s %14.3f %15.1f %16.3f %9.1f MB %9.1f MB %9.1f MB\n", it->first.c_str(), f.allocations,
                        f.bytes, f.lateAllocations, f.rssBefore / 1048576.0, f.rssBusiest / 1048576.0,
                        (f.rssBusiest - f.rssBefore) / 1048576.0);
        }
        std::printf("(resident memory: run one battle alone with --benchmark_filter=BM_CampaignBattleFrame/NAME "
                    "for its own figures; later battles start from the heap the earlier ones left)\n");
    });
}
