#pragma once
// The resident memory of this process, from /proc/self/statm.
#include <cstdio>

#include <malloc.h>
#include <unistd.h>

namespace BenchSupport {

// Resident bytes of this process now, 0 when unknown. With `trimFirst`, the heap's free pages are
// given back first, so that memory freed by earlier work is not counted.
inline long long ResidentBytes(bool trimFirst) {
    if (trimFirst) malloc_trim(0);
    long long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    const int read = std::fscanf(f, "%lld %lld", &pages, &resident);
    std::fclose(f);
    if (read != 2) return 0;
    return resident * static_cast<long long>(sysconf(_SC_PAGESIZE));
}

} // namespace BenchSupport
