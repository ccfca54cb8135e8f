// Cost of one headless engine frame with N updating components against a plain loop of N
// virtual calls.
#include "engine/core/Engine.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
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

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainTicker : PlainBase {
    long long ticks = 0;
    void Update() override { ++ticks; }
};

constexpr int kSizes[] = {16, 256, 4096};

void BM_EngineFrame(benchmark::State& state) {
    Eng::Engine engine;
    for (int i = 0; i < state.range(0); ++i) Eng::GameObject::Create("ticker")->AddComponent<Ticker>();
    engine.Step(1.0f / 60.0f); // every Start has run
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_VirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < state.range(0); ++i) objects.push_back(std::make_unique<PlainTicker>());
    for (auto _ : state) {
        for (auto& o : objects) {
            benchmark::DoNotOptimize(o.get());
            o->Update();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_EngineFrame)->Arg(16)->Arg(256)->Arg(4096)->MinTime(0.1);
BENCHMARK(BM_VirtualLoop)->Arg(16)->Arg(256)->Arg(4096)->MinTime(0.1);

} // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunWithRatios(argc, argv, [](const BenchSupport::RatioReporter& reporter) {
        for (int n : kSizes) {
            const std::string arg = "/" + std::to_string(n) + "/min_time:0.100";
            if (auto r = reporter.Ratio("BM_EngineFrame" + arg, "BM_VirtualLoop" + arg))
                std::printf("engine frame / virtual loop (%d components) = %.1fx\n", n, *r);
        }
    });
}
