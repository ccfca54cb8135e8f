// Frames of the test battle with N guns firing (N = 10, 100, 1000) and up to 10 projectiles of
// each gun in flight: milliseconds per whole engine frame (entity loop, weapons, projectiles,
// explosions, damage, physics, contacts, tweens, particles), and the ratio of that frame to a raw
// Box2D step of the same bodies (our overhead over the physics engine).
//
// The battle is the test battle's layout (three player guns facing three enemy howitzers)
// repeated along the ground, sector after sector, until it holds N guns. Every gun fires at the
// gun opposite whenever it is Ready, while fewer than 10 N projectiles are in the air; guns do
// not die, so the load stays steady. Frames are 0.02 s: one fixed step each.
//
// Soldiers (N = 10, 50, 200 per side) in front of the test battle's six guns, which keep firing
// at each other: allied riflemen with their behaviour graphs ticking, the allied column, ducking
// and play freeze, enemy riflemen pairing and firing, all their guns and bullets, spawned through
// the soldier managers from the soldier templates and interleaved along the ground so that every
// enemy has an ally within reach; one random seed for every run, so every run does the same work.
// Nobody dies. Besides the whole frame: the time in the graph ticks and in the clip players (the
// same components, timed), and with 50 a side the frame with the log console attached (every
// info line of soldier states and graph actions captured) against the frame with no log
// listener at all.
//
// A short run (--benchmark_min_time below 0.5, as ctest's smoke run uses) warms up for 2 s of
// game time instead of 10 s, so the artillery may not have reached its steady state yet; the
// counters say how many projectiles were in flight.
#include "bench/BenchWorld.h"
#include "content/battle/BattleContent.h"
#include "content/battle/TestBattleStock.h"
#include "content/battle/SoldierTemplates.h"
#include "src/battle/ammunition/BulletUsingListener.h"
#include "src/battle/characters/ArmyAllyManager.h"
#include "src/battle/characters/ArmyEnemyManager.h"
#include "src/battle/entity_system/UpdateSystemManager.h"
#include "src/battle/ammunition/Mortar.h"
#include "src/battle/ammunition/RotateController.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/entity_system/LifeEntityController.h"
#include "src/core/debugger/ZephDebugger.h"
#include "src/core/pool/QuonPoolManager.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/render/Renderers.h"
#include "engine/assets/Assets.h"
#include "engine/bgraph/BehaviourGraphAgent.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/platform/Random.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using BenchSupport::CloneWorld;
using BenchSupport::DiscardAudio;

namespace Ammo = MorvaGames::Velk43::Ammunition;

constexpr float kFrame = 0.02f;
constexpr float kSectorWidth = 400.0f;
constexpr int kMaxInFlightPerGun = 10;
int g_warmupFrames = 500;

// Plays nothing and keeps nothing (the null output records every play, which a long run would
// pile up).
// Auto-fire for the benchmark: every Ready gun fires while fewer than 10 projectiles per gun
// are in the air (counted over the projectiles' pools).
class BenchAutoFire : public Eng::Behaviour {
public:
    std::vector<Eng::Ref<Ammo::WeaponController>> guns;
    std::vector<int32_t> projectileTemplates;
    long long inFlightSum = 0;
    long long frames = 0;

    int InFlight() const {
        int n = 0;
        for (int32_t id : projectileTemplates)
            for (auto& e : MorvaGames::QuonPool::QuonPoolManager::GetPool(id))
                if (e.gameObject && e.gameObject->activeSelf()) ++n;
        return n;
    }

protected:
    void Update() override {
        int inFlight = InFlight();
        inFlightSum += inFlight;
        ++frames;
        const int cap = kMaxInFlightPerGun * static_cast<int>(guns.size());
        for (auto& g : guns) {
            if (inFlight >= cap) break;
            auto* controller = g.get();
            if (!controller || controller->Weapon()->State() != Ammo::WeaponState::Ready) continue;
            controller->OnAttackWeapon();
            ++inFlight;
        }
    }
};

// The high-arc barrel angle from `mortar` onto the ground at `targetX`, within its limits.
float HighArc(Ammo::Mortar& mortar, float targetX) {
    const Eng::Vec3 muzzle = mortar.FireTransform()->position();
    const float x = std::fabs(targetX - muzzle.x);
    const float h = 0.5f - muzzle.y;
    const float v2 = mortar.initialVelocity * mortar.initialVelocity, g = mortar.gravity;
    const float d = v2 * v2 - g * (g * x * x + 2.0f * h * v2);
    if (d < 0.0f || x < 1e-3f) return 45.0f; // out of reach: as far as it goes
    return std::atan((v2 + std::sqrt(d)) / (g * x)) * Eng::Mathf::Rad2Deg;
}

Content::BattleSceneData BenchLayout(int guns) {
    const Content::BattleSceneData& test = Content::TestBattleData();
    Content::BattleSceneData d = test;
    d.name = "BenchBattle";
    d.allyGuns.clear();
    d.enemyGuns.clear();
    const int perSector = static_cast<int>(test.allyGuns.size() + test.enemyGuns.size());
    const int sectors = (guns + perSector - 1) / perSector;
    int id = 1;
    for (int i = 0; i < guns; ++i) {
        const int sector = i / perSector, k = i % perSector;
        const bool ally = k < static_cast<int>(test.allyGuns.size());
        Content::BattleGunPlacement p =
            ally ? test.allyGuns[static_cast<size_t>(k)] : test.enemyGuns[static_cast<size_t>(k) - test.allyGuns.size()];
        p.x += static_cast<float>(sector) * kSectorWidth;
        p.weaponId = id++;
        (ally ? d.allyGuns : d.enemyGuns).push_back(p);
    }
    d.groundMinX = test.groundMinX;
    d.groundMaxX = static_cast<float>(sectors - 1) * kSectorWidth + test.groundMaxX;
    return d;
}

// The partner position of a gun: the gun opposite in the test battle's layout.
float TargetX(const Content::BattleSceneData& test, float x, bool ally) {
    const float sector = std::floor((x - test.groundMinX) / kSectorWidth);
    const float base = sector * kSectorWidth;
    const float local = x - base;
    const auto& mine = ally ? test.allyGuns : test.enemyGuns;
    const auto& theirs = ally ? test.enemyGuns : test.allyGuns;
    for (size_t i = 0; i < mine.size(); ++i)
        if (std::fabs(mine[i].x - local) < 0.5f) return base + theirs[i % theirs.size()].x;
    return base + theirs.front().x;
}

struct Figures {
    double frameMs = 0, box2dMs = 0, inFlight = 0;
    int bodies = 0;
};
std::map<int, Figures> g_figures;

// Loads `layout` as scene `sceneName` with a stock that never runs dry, and arms every gun to
// fire at the gun opposite whenever it is Ready; nothing dies.
BenchAutoFire* StartFiringBattle(Eng::Engine& engine, const std::string& sceneName, const Content::BattleSceneData& layout) {
    Eng::SceneManager::RegisterScene(sceneName, [layout](Eng::Scene&) {
        Content::BuildTestBattleStock(layout, Content::BuildBattleScene(layout), 1 << 20);
    });
    Eng::SceneManager::LoadSceneAsync(sceneName);
    for (int i = 0; i < 3; ++i) engine.Step(kFrame);

    auto* fire = Eng::GameObject::Create("AutoFire")->AddComponent<BenchAutoFire>();
    const Content::BattleSceneData& test = Content::TestBattleData();
    for (auto* controller : Eng::Engine::FindObjectsByType<Ammo::WeaponController>()) {
        if (auto* life = controller->GetComponent<MorvaGames::EntityLife::LifeEntityController>()) {
            life->maxHealth = 1 << 30;
            life->SetHealth(1 << 29);
        }
        auto* weapon = controller->Weapon();
        const bool ally = weapon->weaponDirection == Ammo::WeaponDirection::Right;
        if (auto* mortar = dynamic_cast<Ammo::Mortar*>(weapon); mortar && controller->RotateController()) {
            const float target = TargetX(test, controller->transform().position().x, ally);
            for (int pass = 0; pass < 2; ++pass) controller->RotateController()->Rotate(HighArc(*mortar, target));
        }
        fire->guns.emplace_back(controller);
        if (auto* gun = dynamic_cast<Ammo::Gun*>(weapon); gun && gun->ballistic) {
            const int32_t id = gun->ballistic->gameObject().GetInstanceID();
            if (std::find(fire->projectileTemplates.begin(), fire->projectileTemplates.end(), id) ==
                fire->projectileTemplates.end())
                fire->projectileTemplates.push_back(id);
        }
    }
    return fire;
}

void BM_BattleFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Eng::Engine engine;
    Eng::AudioModule::Get().SetOutput(std::make_shared<DiscardAudio>());
    Content::RegisterBattleContent();
    const Content::BattleSceneData layout = BenchLayout(n);
    BenchAutoFire* fire = StartFiringBattle(engine, "BenchBattle" + std::to_string(n), layout);
    if (static_cast<int>(fire->guns.size()) != n) {
        state.SkipWithError("the battle does not hold N guns");
        return;
    }
    for (int i = 0; i < g_warmupFrames; ++i) engine.Step(kFrame);
    fire->inFlightSum = 0;
    fire->frames = 0;

    for (auto _ : state) engine.Step(kFrame);

    // The raw Box2D step of the same bodies, from copies of the world as it stands now.
    auto& physics = Eng::PhysicsWorld2D::Get();
    const int rawSteps = std::max<int>(20, static_cast<int>(std::min<int64_t>(state.iterations(), 200)));
    double rawSeconds = 0;
    std::unique_ptr<b2World> raw;
    for (int i = 0; i < rawSteps; ++i) {
        if (i % 50 == 0) raw = CloneWorld(physics.box2d());
        const auto t0 = std::chrono::steady_clock::now();
        raw->Step(kFrame, Eng::PhysicsWorld2D::kVelocityIterations, Eng::PhysicsWorld2D::kPositionIterations);
        rawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }

    Figures f;
    f.box2dMs = rawSeconds / rawSteps * 1e3;
    f.inFlight = fire->frames ? static_cast<double>(fire->inFlightSum) / static_cast<double>(fire->frames) : 0.0;
    f.bodies = physics.bodyCount();
    state.counters["in_flight"] = f.inFlight;
    state.counters["bodies"] = f.bodies;
    state.counters["box2d_ms"] = f.box2dMs;
    g_figures[n] = f;
}

BENCHMARK(BM_BattleFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The soldiers' graph agents and clip players, timed: the same engine components, with the
// time spent in their per-frame tick added up.
double g_graphSeconds = 0, g_animSeconds = 0;

class TimedGraphAgent : public Eng::BGraph::BehaviourGraphAgent {
protected:
    void Update() override {
        const auto t0 = std::chrono::steady_clock::now();
        BehaviourGraphAgent::Update();
        g_graphSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
};

class TimedAnimationPlayer : public Eng::AnimationPlayer {
protected:
    void Update() override {
        const auto t0 = std::chrono::steady_clock::now();
        AnimationPlayer::Update();
        g_animSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
};

// Swaps a fresh soldier's graph agent and clip player for timed ones (before it starts).
void TimeSoldier(MorvaGames::Ingame::GameCharacter::ArmyController& army) {
    if (auto* agent = army.GetComponent<Eng::BGraph::BehaviourGraphAgent>()) {
        auto* timed = army.gameObject().AddComponent<TimedGraphAgent>();
        timed->graphKey = agent->graphKey;
        timed->graph = agent->graph;
        timed->overrides = agent->overrides;
        Eng::Object::Destroy(agent);
    }
    if (auto* animator = army.armyAnimator.get())
        if (auto* player = animator->animator.get()) {
            auto* timed = player->gameObject().AddComponent<TimedAnimationPlayer>();
            Eng::Object::Destroy(player);
            animator->animator = timed;
        }
}

struct SoldierFigures {
    double frameMs = 0, box2dMs = 0, graphMs = 0, animMs = 0, logLinesPerFrame = 0;
    int bodies = 0;
};
// Keyed by (soldiers per side, log console attached).
std::map<std::pair<int, int>, SoldierFigures> g_soldierFigures;

void BM_SoldierFrame(benchmark::State& state) {
    namespace GC = MorvaGames::Ingame::GameCharacter;
    const int n = static_cast<int>(state.range(0));
    const bool console = state.range(1) != 0;
    Eng::Engine engine;
    // The same battle every run: the riflemen's pairing and everything else drawn at random
    // follow one seed, so two runs (and two builds) measure the same work.
    Eng::Random::InitState(4242u);
    Eng::AudioModule::Get().SetOutput(std::make_shared<DiscardAudio>());
    Content::RegisterBattleContent();
    // The test battle's ground and guns, stretched to hold the soldiers.
    const float spacing = 6.0f;
    Content::BattleSceneData layout = Content::TestBattleData();
    layout.name = "BenchSoldiers";
    layout.allySquad.clear();
    layout.enemySquad.clear();
    layout.groundMaxX = std::max(layout.groundMaxX, n * spacing + 200.0f);
    StartFiringBattle(engine, "BenchSoldiers" + std::to_string(n) + (console ? "c" : ""), layout);

    auto* allies = Eng::GameObject::Create("Allies")->AddComponent<GC::ArmyAllyManager>();
    auto* enemies = Eng::GameObject::Create("Enemies")->AddComponent<GC::ArmyEnemyManager>();
    auto* allyTemplate = Eng::Assets::GetTemplate(Content::SoldierTemplateKey("ally_rifleman"))->GetComponent<GC::ArmyController>();
    auto* enemyTemplate = Eng::Assets::GetTemplate(Content::SoldierTemplateKey("enemy_rifleman"))->GetComponent<GC::ArmyController>();
    for (int i = 0; i < n; ++i) {
        for (GC::ArmyController* army : {allies->InstantiateAlly(*allyTemplate, {30.0f + i * spacing, 0, 0}),
                                         enemies->InstantiateEnemy(*enemyTemplate, {34.0f + i * spacing, 0, 0})}) {
            // Steady load: nobody dies, and there is no battle stock here to pay the guns.
            army->LifeController()->maxHealth = 1 << 30;
            army->LifeController()->SetHealth(1 << 29);
            for (auto* listener : army->gameObject().GetComponentsInChildren<Ammo::BulletUsingListener>(true))
                Eng::Object::Destroy(listener);
            TimeSoldier(*army);
        }
    }
    // The log console as the game attaches it (panel hidden): every info line is captured.
    ZephDebuggerCore::ZephDebugger* logConsole = nullptr;
    if (console) logConsole = Eng::GameObject::Create("LogConsole")->AddComponent<ZephDebuggerCore::ZephDebugger>();
    for (int i = 0; i < g_warmupFrames; ++i) engine.Step(kFrame);
    const uint64_t linesBefore = logConsole ? logConsole->TakeSnapshot().lastNumber : 0;
    g_graphSeconds = g_animSeconds = 0;
    long long frames = 0;
    for (auto _ : state) {
        engine.Step(kFrame);
        ++frames;
    }
    const double graphSeconds = g_graphSeconds, animSeconds = g_animSeconds;
    const uint64_t lines = logConsole ? logConsole->TakeSnapshot().lastNumber - linesBefore : 0;

    auto& physics = Eng::PhysicsWorld2D::Get();
    const int rawSteps = std::max<int>(20, static_cast<int>(std::min<int64_t>(state.iterations(), 200)));
    double rawSeconds = 0;
    std::unique_ptr<b2World> raw;
    for (int i = 0; i < rawSteps; ++i) {
        if (i % 50 == 0) raw = CloneWorld(physics.box2d());
        const auto t0 = std::chrono::steady_clock::now();
        raw->Step(kFrame, Eng::PhysicsWorld2D::kVelocityIterations, Eng::PhysicsWorld2D::kPositionIterations);
        rawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    SoldierFigures f;
    f.box2dMs = rawSeconds / rawSteps * 1e3;
    f.bodies = physics.bodyCount();
    const double perFrame = frames ? 1e3 / static_cast<double>(frames) : 0.0;
    f.graphMs = graphSeconds * perFrame;
    f.animMs = animSeconds * perFrame;
    f.logLinesPerFrame = frames ? static_cast<double>(lines) / static_cast<double>(frames) : 0.0;
    state.counters["bodies"] = f.bodies;
    state.counters["box2d_ms"] = f.box2dMs;
    state.counters["graph_ms"] = f.graphMs;
    state.counters["anim_ms"] = f.animMs;
    if (console) state.counters["log_lines_per_frame"] = f.logLinesPerFrame;
    g_soldierFigures[{n, console ? 1 : 0}] = f;
}

BENCHMARK(BM_SoldierFrame)
    ->Args({10, 0})
    ->Args({50, 0})
    ->Args({50, 1})
    ->Args({200, 0})
    ->ArgNames({"soldiers", "console"})
    ->Unit(benchmark::kMillisecond);

class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            // A single run, or the median of repeated ones (--benchmark_repetitions).
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type != Run::RT_Iteration && !median) || run.error_occurred) continue;
            if (run.run_name.function_name == "BM_SoldierFrame") {
                // "soldiers:50/console:1"
                int n = 0, console = 0;
                if (std::sscanf(run.run_name.args.c_str(), "soldiers:%d/console:%d", &n, &console) == 2)
                    g_soldierFigures[{n, console}].frameMs = run.GetAdjustedRealTime(); // the unit is ms
                continue;
            }
            const int n = std::atoi(run.run_name.args.c_str());
            if (n <= 0) continue;
            g_figures[n].frameMs = run.GetAdjustedRealTime();
        }
    }
};

double MinTimeFlag(int argc, char** argv) {
    const char* prefix = "--benchmark_min_time=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) return std::atof(argv[i] + std::strlen(prefix));
    return -1.0;
}

} // namespace

int main(int argc, char** argv) {
    Eng::Log::SetEchoToStderr(false);
    const double minTime = MinTimeFlag(argc, argv);
    if (minTime >= 0.0 && minTime < 0.5) g_warmupFrames = 100;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nwarm-up %.1f s of game time, frames of %.2f s\n", g_warmupFrames * kFrame, kFrame);
    std::printf("%6s %10s %10s %10s %12s %14s\n", "guns", "in flight", "bodies", "frame ms", "box2d ms",
                "frame / box2d");
    const Figures* previous = nullptr;
    int previousN = 0;
    for (auto& [n, f] : g_figures) {
        std::printf("%6d %10.0f %10d %10.3f %12.3f %13.1fx", n, f.inFlight, f.bodies, f.frameMs, f.box2dMs,
                    f.box2dMs > 0 ? f.frameMs / f.box2dMs : 0.0);
        if (previous && previous->frameMs > 0)
            std::printf("   x%.1f guns -> x%.1f frame time", static_cast<double>(n) / previousN,
                        f.frameMs / previous->frameMs);
        std::printf("\n");
        previous = &f;
        previousN = n;
    }
    std::printf("\n%8s %8s %8s %10s %10s %8s %10s %8s %12s %14s %10s\n", "soldiers", "console", "bodies",
                "frame ms", "graph ms", "graph %", "anim ms", "anim %", "box2d ms", "frame / box2d", "log lines");
    const SoldierFigures* before = nullptr;
    int beforeN = 0;
    for (auto& [key, f] : g_soldierFigures) {
        const auto [n, console] = key;
        const double share = f.frameMs > 0 ? 100.0 / f.frameMs : 0.0;
        std::printf("%3d+%-4d %8s %8d %10.3f %10.3f %7.1f%% %10.3f %7.1f%% %12.3f %13.1fx", n, n, console ? "info" : "off",
                    f.bodies, f.frameMs, f.graphMs, f.graphMs * share, f.animMs, f.animMs * share, f.box2dMs,
                    f.box2dMs > 0 ? f.frameMs / f.box2dMs : 0.0);
        if (console) std::printf(" %10.1f", f.logLinesPerFrame);
        else std::printf(" %10s", "-");
        if (!console && before && before->frameMs > 0)
            std::printf("   x%.1f soldiers -> x%.1f frame time", static_cast<double>(n) / beforeN,
                        f.frameMs / before->frameMs);
        std::printf("\n");
        if (!console) {
            before = &f;
            beforeN = n;
        }
    }
    for (auto& [key, f] : g_soldierFigures) {
        if (key.second != 1) continue;
        auto off = g_soldierFigures.find({key.first, 0});
        if (off != g_soldierFigures.end() && off->second.frameMs > 0)
            std::printf("log console at info level with %d+%d soldiers: x%.3f the frame time with it off "
                        "(%.1f lines a frame)\n",
                        key.first, key.first, f.frameMs / off->second.frameMs, f.logLinesPerFrame);
    }
    benchmark::Shutdown();
    return 0;
}
