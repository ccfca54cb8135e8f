// Cost of one headless engine frame with N components that override only Update, against a
// plain loop making the same N virtual calls with the same enabled and active checks on objects
// of the engine component's size and allocation (see PlainBase). The fixed
// cost of a frame with no component is measured on its own, and so are the heap allocations of
// a frame. Memory: the heap bytes of an empty scene object (a GameObject with its Transform) and
// of a minimal component (a Behaviour overriding only Update), as bytes allocated for N of them
// over N (counted by this program's operator new; vector growth of the engine's lists included).
#include "engine/core/Engine.h"
#include "engine/core/detail/ComponentPool.h"

#include "bench/CountingAllocator.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstddef>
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

} // namespace

// The plain design the engine frame is measured against: a component with a virtual Update,
// laid out like the engine's minimal component (the same size, the counter at the same offset)
// and allocated the same way (side by side in the engine's pool of that size, each behind its
// shared-pointer header), so both loops stride through the same memory. The enabled and active
// flags sit right after the vtable pointer, where a plain loop reads them together with the
// pointer it calls through. The types have external linkage and Update is kept out of line, so
// the loop makes a real call per object as the engine does (a type private to this file lets
// the compiler see every override and inline the counter into the loop).
namespace FrameBench {
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
    bool enabled = true;
    bool active = true;
    std::byte state[sizeof(Eng::Behaviour) - sizeof(void*) - 2] = {}; // the rest of a component's state
};
struct PlainTicker : PlainBase {
    long long ticks = 0;
    [[gnu::noinline]] void Update() override { ++ticks; }
};
} // namespace FrameBench

namespace {
using FrameBench::PlainBase;
using FrameBench::PlainTicker;
static_assert(sizeof(PlainTicker) == sizeof(Ticker), "the plain component has the engine component's size");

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
    engine.Step(kFrame);
    const auto a0 = BenchSupport::Allocations();
    for (auto _ : state) engine.Step(kFrame);
    const auto a1 = BenchSupport::Allocations();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["allocs_per_frame"] = static_cast<double>(a1.count - a0.count) / static_cast<double>(state.iterations());
}

// Heap bytes and allocations per empty scene object, and per minimal component added to one.
struct MemoryFigures {
    double objectBytes = 0, objectAllocations = 0;
    double componentBytes = 0, componentAllocations = 0;
};
MemoryFigures g_memory;
constexpr int kMemoryCount = 100000;

void BM_ObjectMemory(benchmark::State& state) {
    for (auto _ : state) {
        Eng::Engine engine;
        std::vector<Eng::GameObject*> objects;
        objects.reserve(kMemoryCount);
        const auto a0 = BenchSupport::Allocations();
        for (int i = 0; i < kMemoryCount; ++i) objects.push_back(Eng::GameObject::Create("object"));
        const auto a1 = BenchSupport::Allocations();
        for (auto* go : objects) go->AddComponent<Ticker>();
        const auto a2 = BenchSupport::Allocations();
        g_memory.objectBytes = static_cast<double>(a1.bytes - a0.bytes) / kMemoryCount;
        g_memory.objectAllocations = static_cast<double>(a1.count - a0.count) / kMemoryCount;
        g_memory.componentBytes = static_cast<double>(a2.bytes - a1.bytes) / kMemoryCount;
        g_memory.componentAllocations = static_cast<double>(a2.count - a1.count) / kMemoryCount;
    }
    state.counters["object_bytes"] = g_memory.objectBytes;
    state.counters["component_bytes"] = g_memory.componentBytes;
}

void BM_VirtualLoop(benchmark::State& state) {
    std::vector<std::shared_ptr<PlainTicker>> owners;
    std::vector<PlainBase*> objects;
    for (int i = 0; i < state.range(0); ++i) {
        owners.push_back(Eng::detail::MakeComponent<PlainTicker>());
        objects.push_back(owners.back().get());
    }
    for (auto _ : state) {
        for (PlainBase* o : objects) {
            benchmark::DoNotOptimize(o);
            if (o->enabled && o->active) o->Update();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_EmptyFrame)->MinTime(0.1);
BENCHMARK(BM_EngineFrame)->Arg(256)->Arg(4096)->Arg(65536)->MinTime(0.1);
BENCHMARK(BM_VirtualLoop)->Arg(256)->Arg(4096)->Arg(65536)->MinTime(0.1);
BENCHMARK(BM_ObjectMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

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
        if (g_memory.objectBytes > 0) {
            std::printf("empty scene object (GameObject + Transform) = %.0f bytes in %.1f allocations\n", g_memory.objectBytes,
                        g_memory.objectAllocations);
            std::printf("minimal component (Behaviour overriding Update) = %.0f bytes in %.1f allocations\n",
                        g_memory.componentBytes, g_memory.componentAllocations);
        }
    });
}
