// Cost of one headless engine frame with N components that override only Update, against a
// plain loop making the same N virtual calls with the same enabled and active checks. The fixed
// cost of a frame with no component is measured on its own.
#include "engine/core/Engine.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

class Ticker : public Eng::Behaviour {
public:
    long long ticks = 0;

protected:
    void Update() override { ++ticks; }
};

// What the engine checks before an Update, as plain fields.
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
    bool enabled = true;
    bool active = true;
};
struct PlainTicker : PlainBase {
    long long ticks = 0;
    void Update() override { ++ticks; }
};

constexpr int kSizes[] = {256, 4096, 65536};
constexpr float kFrame = 1.0f / 60.0f;

void BM_EmptyFrame(benchmark::State& state) {
    Eng::Engine engine;
    engine.Step(kFrame);
    for (auto _ : state) engine.Step(kFrame);
}

void BM_EngineFrame(benchmark::State& state) {
    Eng::Engine engine;
    for (int i = 0; i < state.range(0); ++i) Eng::GameObject::Create("ticker")->AddComponent<Ticker>();
    engine.Step(kFrame); // every Start has run
    for (auto _ : state) engine.Step(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_VirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < state.range(0); ++i) objects.push_back(std::make_unique<PlainTicker>());
    for (auto _ : state) {
        for (auto& o : objects) {
            benchmark::DoNotOptimize(o.get());
            if (o->enabled && o->active) o->Update();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_EmptyFrame)->MinTime(0.1);
BENCHMARK(BM_EngineFrame)->Arg(256)->Arg(4096)->Arg(65536)->MinTime(0.1);
BENCHMARK(BM_VirtualLoop)->Arg(256)->Arg(4096)->Arg(65536)->MinTime(0.1);

} // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunWithRatios(argc, argv, [](const BenchSupport::RatioReporter& reporter) {
        const auto empty = reporter.Time("BM_EmptyFrame/min_time:0.100");
        if (empty) std::printf("empty engine frame = %.0f ns\n", *empty);
        for (int n : kSizes) {
            const std::string arg = "/" + std::to_string(n) + "/min_time:0.100";
            const auto frame = reporter.Time("BM_EngineFrame" + arg);
            const auto loop = reporter.Time("BM_VirtualLoop" + arg);
            if (!frame || !loop || *loop <= 0) continue;
            std::printf("engine frame / virtual loop (%d components) = %.2fx", n, *frame / *loop);
            if (empty) std::printf(" (%.2fx without the empty frame)", (*frame - *empty) / *loop);
            std::printf("\n");
        }
    });
}
