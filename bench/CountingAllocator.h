#pragma once
// A counting global operator new for a benchmark program: every heap allocation through new is
// counted (calls and bytes asked for). Include this header in exactly one source of a program
// (each benchmark is one source); it defines the replaceable allocation functions.
//
// Finding where the allocations come from: with BENCH_ALLOC_TRACE set in the environment, the
// stretch between StartTrace() and StopTrace() records the call stack of each allocation, and
// PrintTrace() prints the most frequent stacks (BENCH_ALLOC_TRACE=N: the top N, 10 when it is not
// a number) resolved with addr2line. Allocations made while recording are not recorded. It also
// sorts every recorded allocation into pool growth (the game's pool making a copy because none
// is free: the Instantiate, the component marking it pooled, its entry), other spawns (any other
// Instantiate) and the rest, which is what a frame allocates outside spawns. A pooled copy handed
// out again counts as outside spawns: its reuse should allocate nothing.
//
// Box2D and SDL allocate with malloc, which is not counted.
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <dlfcn.h>
#include <execinfo.h>
#include <stdlib.h>

namespace BenchSupport {

// Heap allocations so far: how many, and the bytes they asked for.
struct AllocationCount {
    long long count = 0;
    long long bytes = 0;
};

namespace detail {

inline std::atomic<long long> g_allocationCalls{0};
inline std::atomic<long long> g_allocationBytes{0};

// One recorded call stack and how often it allocated.
struct TracedStack {
    static constexpr int kDepth = 20;
    void* frames[kDepth];
    int depth = 0;
    long long count = 0;
    long long bytes = 0;
};

constexpr int kTraceSlots = 4096;
inline TracedStack g_traced[kTraceSlots];
inline std::atomic<bool> g_tracing{false};
inline long long g_untraced = 0; // allocations that found the table full
inline thread_local bool t_inTrace = false;

inline void Record(std::size_t size) {
    if (t_inTrace) return;
    t_inTrace = true;
    void* frames[TracedStack::kDepth + 2];
    // The first two frames are Record and operator new.
    const int n = backtrace(frames, TracedStack::kDepth + 2) - 2;
    unsigned long long hash = 1469598103934665603ull;
    for (int i = 0; i < n; ++i) hash = (hash ^ reinterpret_cast<unsigned long long>(frames[i + 2])) * 1099511628211ull;
    bool stored = false;
    for (int probe = 0; probe < kTraceSlots && !stored; ++probe) {
        TracedStack& slot = g_traced[(hash + static_cast<unsigned long long>(probe)) % kTraceSlots];
        if (slot.depth == 0) {
            slot.depth = n > 0 ? n : 1;
            std::memcpy(slot.frames, frames + 2, sizeof(void*) * static_cast<std::size_t>(n > 0 ? n : 0));
        } else if (slot.depth != n || std::memcmp(slot.frames, frames + 2, sizeof(void*) * static_cast<std::size_t>(n)) != 0) {
            continue;
        }
        ++slot.count;
        slot.bytes += static_cast<long long>(size);
        stored = true;
    }
    if (!stored) ++g_untraced;
    t_inTrace = false;
}

inline void* Allocate(std::size_t size, std::size_t alignment) {
    g_allocationCalls.fetch_add(1, std::memory_order_relaxed);
    g_allocationBytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    if (g_tracing.load(std::memory_order_relaxed)) Record(size);
    void* p = nullptr;
    if (alignment <= alignof(std::max_align_t)) {
        p = std::malloc(size ? size : 1);
    } else if (posix_memalign(&p, alignment, size ? size : 1) != 0) {
        p = nullptr;
    }
    return p;
}

// Names each return address as "function at file:line" (inlined callers follow on lines of
// their own), with one addr2line run per object file. The program is position independent, so an
// address is taken relative to its object's base.
inline std::map<void*, std::string> NameFrames(const std::vector<void*>& addresses) {
    std::map<std::string, std::vector<std::pair<void*, unsigned long long>>> byObject;
    std::map<void*, std::string> names;
    for (void* address : addresses) {
        Dl_info info{};
        if (dladdr(address, &info) == 0 || !info.dli_fname) {
            char text[32];
            std::snprintf(text, sizeof text, "%p", address);
            names[address] = text;
            continue;
        }
        // A return address points after its call: look up the call itself.
        const auto offset =
            reinterpret_cast<unsigned long long>(address) - reinterpret_cast<unsigned long long>(info.dli_fbase) - 1;
        byObject[info.dli_fname].emplace_back(address, offset);
        char text[64];
        std::snprintf(text, sizeof text, "+0x%llx", offset);
        names[address] = std::string(info.dli_fname) + text;
    }
    for (const auto& [object, frames] : byObject) {
        char list[] = "/tmp/bench_alloc_trace_XXXXXX";
        const int fd = mkstemp(list);
        if (fd < 0) continue;
        FILE* out = fdopen(fd, "w");
        for (const auto& f : frames) std::fprintf(out, "0x%llx\n", f.second);
        std::fclose(out);
        const std::string command = "addr2line -a -C -f -i -p -e '" + object + "' < " + list + " 2>/dev/null";
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char line[4096];
            size_t index = 0;
            std::string* current = nullptr;
            while (std::fgets(line, sizeof line, pipe)) {
                std::string text(line);
                if (!text.empty() && text.back() == '\n') text.pop_back();
                if (text.rfind("0x", 0) == 0) { // "0xADDR: function at file:line"
                    if (index >= frames.size()) break;
                    const size_t colon = text.find(": ");
                    const std::string name = colon == std::string::npos ? text : text.substr(colon + 2);
                    current = &names[frames[index++].first];
                    if (name.rfind("??", 0) != 0) *current = name;
                } else if (current) {
                    *current += "\n        " + text; // " (inlined by) ..."
                }
            }
            pclose(pipe);
        }
        std::remove(list);
    }
    return names;
}

} // namespace detail

// The allocations counted so far.
inline AllocationCount Allocations() {
    return {detail::g_allocationCalls.load(std::memory_order_relaxed), detail::g_allocationBytes.load(std::memory_order_relaxed)};
}

// Whether BENCH_ALLOC_TRACE asks for allocation stacks.
inline bool TraceRequested() {
    return std::getenv("BENCH_ALLOC_TRACE") != nullptr;
}

// Starts recording allocation stacks (when asked for), from an empty table.
inline void StartTrace() {
    if (!TraceRequested()) return;
    void* warm[2];
    backtrace(warm, 2); // its first call loads the unwinder, which allocates
    for (auto& s : detail::g_traced) s = detail::TracedStack{};
    detail::g_untraced = 0;
    detail::g_tracing.store(true);
}

// Stops recording.
inline void StopTrace() {
    detail::g_tracing.store(false);
}

// Prints the most frequent recorded stacks under `title`, with counts per `frames` frames.
inline void PrintTrace(const char* title, long long frames) {
    if (!TraceRequested()) return;
    StopTrace();
    int top = std::atoi(std::getenv("BENCH_ALLOC_TRACE"));
    if (top <= 0) top = 10;
    if (frames <= 0) frames = 1;
    long long total = 0;
    for (const auto& s : detail::g_traced) total += s.count;
    std::printf("\nallocation stacks: %s (%lld allocations in %lld frames, %lld unrecorded)\n", title, total, frames,
                detail::g_untraced);
    // Every recorded stack, named, to sort the allocations by kind (the top ones are then listed
    // with the outside-spawn ones first).
    std::vector<void*> everyAddress;
    for (const auto& s : detail::g_traced)
        for (int f = 0; f < s.depth && s.count > 0; ++f) everyAddress.push_back(s.frames[f]);
    const auto everyName = detail::NameFrames(everyAddress);
    long long poolGrowth = 0, otherSpawns = 0;
    std::vector<const char*> kind(detail::kTraceSlots, "");
    for (int i = 0; i < detail::kTraceSlots; ++i) {
        const auto& s = detail::g_traced[i];
        if (s.count == 0) continue;
        // A pool grows by a copy, the component marking it pooled and its entry in the list.
        bool instantiate = false, growing = false, pool = false;
        for (int f = 0; f < s.depth; ++f) {
            const std::string& name = everyName.at(s.frames[f]);
            if (name.find("benchmark::") != std::string::npos) break;
            if (name.find("Lifecycle::InstantiateImpl") != std::string::npos) instantiate = growing = true;
            if (name.find("AddComponent") != std::string::npos || name.find("QuonPoolEntry") != std::string::npos)
                growing = true;
            if (growing && name.find("QuonPoolManager::TakeQPO") != std::string::npos) pool = true;
        }
        if (pool) {
            poolGrowth += s.count;
            kind[i] = " [pool growth]";
        } else if (instantiate) {
            otherSpawns += s.count;
            kind[i] = " [spawn]";
        }
    }
    const double perFrame = 1.0 / static_cast<double>(frames);
    std::printf("  per frame: %.4f pool growth, %.4f other spawns, %.4f outside spawns\n", poolGrowth * perFrame,
                otherSpawns * perFrame, (total - poolGrowth - otherSpawns) * perFrame);

    std::vector<int> chosen;
    std::vector<bool> taken(detail::kTraceSlots, false);
    for (int k = 0; k < top; ++k) {
        int best = -1;
        const auto before = [&](int i, int j) { // outside spawns first, then the most frequent
            const bool si = kind[i][0] != 0, sj = kind[j][0] != 0;
            if (si != sj) return !si;
            return detail::g_traced[i].count > detail::g_traced[j].count;
        };
        for (int i = 0; i < detail::kTraceSlots; ++i)
            if (!taken[i] && detail::g_traced[i].count > 0 && (best < 0 || before(i, best))) best = i;
        if (best < 0) break;
        taken[best] = true;
        chosen.push_back(best);
    }
    const auto& names = everyName;
    for (size_t k = 0; k < chosen.size(); ++k) {
        const auto& s = detail::g_traced[chosen[k]];
        std::printf("  #%zu: %.4f per frame (%lld), %.1f bytes per frame%s\n", k + 1,
                    static_cast<double>(s.count) / static_cast<double>(frames), s.count,
                    static_cast<double>(s.bytes) / static_cast<double>(frames), kind[chosen[k]]);
        for (int f = 0; f < s.depth; ++f) {
            const std::string& name = names.at(s.frames[f]);
            if (name.find("benchmark::") != std::string::npos) break; // the harness from here on
            std::printf("      %s\n", name.c_str());
        }
    }
    std::fflush(stdout);
}

} // namespace BenchSupport

// Out of line, so the compiler pairs no inlined malloc with a delete.
__attribute__((noinline)) void* operator new(std::size_t size) {
    if (void* p = BenchSupport::detail::Allocate(size, 0)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = BenchSupport::detail::Allocate(size, static_cast<std::size_t>(alignment))) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
