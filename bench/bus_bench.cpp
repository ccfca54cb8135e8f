// Cost of a bus publish to N handlers against calling the same N handlers directly.
#include "src/core/message/MorvaPipe.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace MorvaMessage;

namespace {

struct BenchPayload {
    int value;
};

struct Counter {
    long long sum = 0;
    HandlerOwner owner;
    // Kept out of line so that the direct loop makes a real call per counter; inlined, it could
    // shrink to plain additions and the ratio would lose its baseline.
    [[gnu::noinline]] void On(BenchPayload p) { sum += p.value; }
};

constexpr int kSizes[] = {1, 16, 256};

void BM_BusPublish(benchmark::State& state) {
    std::vector<Counter> counters(static_cast<size_t>(state.range(0)));
    std::vector<std::shared_ptr<IDisposable>> handles;
    // Each subscription holds the address of an element, so the vector has its full size
    // beforehand and must not grow while the handles live.
    for (auto& c : counters) handles.push_back(MorvaPipe::Subscriber<BenchPayload>(&c, &Counter::On, c.owner));
    for (auto _ : state) benchmark::DoNotOptimize(MorvaPipe::Publish(BenchPayload{1}));
    // Subscriptions end while their counters still exist, and before the next size runs, which
    // would otherwise publish to these handlers as well.
    for (auto& h : handles) h->Dispose();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DirectCall(benchmark::State& state) {
    std::vector<Counter> counters(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        for (auto& c : counters) c.On(BenchPayload{1});
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_BusPublish)->Arg(1)->Arg(16)->Arg(256)->MinTime(0.1);
BENCHMARK(BM_DirectCall)->Arg(1)->Arg(16)->Arg(256)->MinTime(0.1);

} // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunWithRatios(argc, argv, [](const BenchSupport::RatioReporter& reporter) {
        for (int n : kSizes) {
            // Must equal the registered run name, such as "BM_BusPublish/16/min_time:0.100", so a
            // change to MinTime needs the same change here.
            const std::string arg = "/" + std::to_string(n) + "/min_time:0.100";
            if (auto r = reporter.Ratio("BM_BusPublish" + arg, "BM_DirectCall" + arg))
                std::printf("bus publish / direct call (%d handlers) = %.1fx\n", n, *r);
        }
    });
}
