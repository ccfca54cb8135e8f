// Drawing cost of a frame into an offscreen 1280 x 720 target with SDL's software renderer (no
// window): the test battle with N guns firing (N = 10, 100) and a full-screen UI. Each iteration
// is one engine frame; the renderer's Draw (frame mesh, textures, text and SDL's drawing) is timed
// on its own, and the rest of the frame is the engine's update. Printed: ms per frame of drawing,
// the ratio of drawing to update time, how drawing grows from 10 to 100 guns, and the heap
// allocations per frame of building the draw list and of drawing it (counted by this program's
// operator new).
#include "bench/BenchWorld.h"
#include "bench/CountingAllocator.h"
#include "bench/RatioReporter.h"

#include "content/battle/BattleContent.h"
#include "content/battle/TestBattleStock.h"
#include "content/battle/BattleShowcaseFire.h"
#include "content/ui/UiLook.h"

#include "engine/audio/AudioOutput.h"
#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using BenchSupport::DiscardAudio;

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kFrame = 0.02f;

// Times the wrapped renderer's Draw.
class TimedRenderer : public Eng::Renderer {
public:
    explicit TimedRenderer(std::shared_ptr<Eng::Renderer> inner) : _inner(std::move(inner)) {}
    void Draw(const Eng::DrawList& list) override {
        const long long a0 = BenchSupport::Allocations().count;
        const auto t0 = std::chrono::steady_clock::now();
        _inner->Draw(list);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        allocations += BenchSupport::Allocations().count - a0;
    }
    double seconds = 0;
    long long allocations = 0;

private:
    std::shared_ptr<Eng::Renderer> _inner;
};

struct Figures {
    double drawMs = 0, updateMs = 0;
    double buildAllocations = 0, drawAllocations = 0; // per frame
};
std::map<std::string, Figures> g_figures;

// Runs `state`'s frames with the offscreen renderer installed and records the split.
void RunFrames(benchmark::State& state, Eng::Engine& engine, const std::string& name) {
    Eng::Sdl::SdlOffscreen target(kWidth, kHeight);
    auto timed = std::make_shared<TimedRenderer>(target.renderer());
    Eng::RenderModule::Get().SetRenderer(timed);
    // The render phase (building the list, then the renderer's Draw) counts its allocations.
    long long renderAllocations = 0;
    auto render = engine.hooks().render;
    engine.hooks().render = [&renderAllocations, render] {
        const long long a0 = BenchSupport::Allocations().count;
        render();
        renderAllocations += BenchSupport::Allocations().count - a0;
    };
    for (int i = 0; i < 5; ++i) engine.Step(kFrame); // textures and labels made once
    timed->seconds = 0;
    timed->allocations = 0;
    renderAllocations = 0;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.Step(kFrame);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    engine.hooks().render = render;
    Eng::RenderModule::Get().SetRenderer(nullptr); // before the target goes
    const double n = static_cast<double>(state.iterations());
    Figures f{timed->seconds / n * 1e3, (total - timed->seconds) / n * 1e3,
              static_cast<double>(renderAllocations - timed->allocations) / n, static_cast<double>(timed->allocations) / n};
    state.counters["build_allocs"] = f.buildAllocations;
    state.counters["draw_allocs"] = f.drawAllocations;
    state.counters["draw_ms"] = f.drawMs;
    state.counters["update_ms"] = f.updateMs;
    state.counters["draw_per_update"] = f.updateMs > 0 ? f.drawMs / f.updateMs : 0.0;
    g_figures[name] = f;
}

Content::BattleSceneData Layout(int guns) {
    const Content::BattleSceneData& test = Content::TestBattleData();
    Content::BattleSceneData d = test;
    d.allyGuns.clear();
    d.enemyGuns.clear();
    const int perSector = static_cast<int>(test.allyGuns.size() + test.enemyGuns.size());
    int id = 1;
    for (int i = 0; i < guns; ++i) {
        const int sector = i / perSector, k = i % perSector;
        const bool ally = k < static_cast<int>(test.allyGuns.size());
        Content::BattleGunPlacement p =
            ally ? test.allyGuns[static_cast<size_t>(k)] : test.enemyGuns[static_cast<size_t>(k) - test.allyGuns.size()];
        // Sectors close together, so that many guns and their shells are on screen at once.
        p.x += static_cast<float>(sector) * 2.5f;
        p.weaponId = id++;
        (ally ? d.allyGuns : d.enemyGuns).push_back(p);
    }
    return d;
}

void BM_BattleDraw(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Eng::Engine engine;
    Eng::Screen::SetSize(kWidth, kHeight);
    Eng::AudioModule::Get().SetOutput(std::make_shared<DiscardAudio>());
    Content::RegisterBattleContent();
    const Content::BattleSceneData layout = Layout(n);
    const std::string scene = "RenderBench" + std::to_string(n);
    Eng::SceneManager::RegisterScene(scene, [layout](Eng::Scene&) {
        Content::BuildTestBattleStock(layout, Content::BuildBattleScene(layout), 1 << 20); // guns that never run dry
        Eng::GameObject::Create("Fire")->AddComponent<Content::BattleShowcaseFire>()->spacing = 0.0f; // a gun a frame
    });
    Eng::SceneManager::LoadSceneAsync(scene);
    for (int i = 0; i < 300; ++i) engine.Step(kFrame); // shells in the air, blasts going off
    RunFrames(state, engine, "battle/" + std::to_string(n));
}
BENCHMARK(BM_BattleDraw)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// A full-screen menu: a backdrop, a grid of 8 x 5 rounded cards with an icon, a title and a
// count each, a header bar and a progress bar.
void BM_FullScreenUi(benchmark::State& state) {
    namespace L = Content::UiLook;
    Eng::Engine engine;
    Eng::Screen::SetSize(kWidth, kHeight);
    Eng::GameObject* root = Eng::CreateUIObject("Menu");
    root->AddComponent<Eng::Canvas>();
    auto* scaler = root->AddComponent<Eng::CanvasScaler>();
    scaler->SetReferenceResolution({1920, 1080});
    auto add = [](Eng::Transform* parent, Eng::Vec2 min, Eng::Vec2 max) {
        Eng::GameObject* go = Eng::CreateUIObject("Item", parent);
        auto* rt = go->transformAs<Eng::RectTransform>();
        rt->SetAnchors(min, max);
        rt->SetSizeDelta({0, 0});
        return go;
    };
    add(&root->transform(), {0, 0}, {1, 1})->AddComponent<Eng::Image>()->SetColor(L::kBackground);
    auto* header = add(&root->transform(), {0, 0.9f}, {1, 1})->AddComponent<Eng::Image>();
    header->SetSprite(L::Panel());
    header->SetColor(L::kPanel);
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 8; ++col) {
            const float x0 = 0.02f + col * 0.12f, y0 = 0.05f + row * 0.165f;
            Eng::GameObject* card = add(&root->transform(), {x0, y0}, {x0 + 0.11f, y0 + 0.15f});
            auto* back = card->AddComponent<Eng::Image>();
            back->SetSprite(L::Panel());
            back->SetColor(L::kPanel);
            add(&card->transform(), {0.3f, 0.45f}, {0.7f, 0.9f})->AddComponent<Eng::Image>()->SetSprite(L::Star());
            auto* title = add(&card->transform(), {0, 0.2f}, {1, 0.45f})->AddComponent<Eng::Text>();
            title->SetText("Howitzer " + std::to_string(row * 8 + col));
            title->SetFontSize(22);
            title->SetAlignment(Eng::TextAnchor::MiddleCenter);
            auto* count = add(&card->transform(), {0, 0}, {1, 0.2f})->AddComponent<Eng::Text>();
            count->SetText("x" + std::to_string((row + 1) * (col + 3)));
            count->SetFontSize(18);
            count->SetAlignment(Eng::TextAnchor::MiddleCenter);
        }
    RunFrames(state, engine, "ui");
}
BENCHMARK(BM_FullScreenUi)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunWithRatios(argc, argv, [](const BenchSupport::RatioReporter&) {
        std::printf("\n%-12s %10s %10s %14s %14s %13s\n", "frame", "draw ms", "update ms", "draw / update",
                    "build allocs", "draw allocs");
        for (auto& [name, f] : g_figures)
            std::printf("%-12s %10.3f %10.3f %13.2fx %14.1f %13.1f\n", name.c_str(), f.drawMs, f.updateMs,
                        f.updateMs > 0 ? f.drawMs / f.updateMs : 0.0, f.buildAllocations, f.drawAllocations);
        auto a = g_figures.find("battle/10"), b = g_figures.find("battle/100");
        if (a != g_figures.end() && b != g_figures.end() && a->second.drawMs > 0)
            std::printf("x10 guns -> x%.2f draw time, x%.2f update time\n", b->second.drawMs / a->second.drawMs,
                        a->second.updateMs > 0 ? b->second.updateMs / a->second.updateMs : 0.0);
    });
}
