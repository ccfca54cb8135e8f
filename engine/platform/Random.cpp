/*
 * Draws random numbers from one locked Mersenne Twister and builds UUIDs from separate system
 * entropy. Float and circle draws go through the virtual NextUInt, which takes the lock itself;
 * the integer Range locks and uses the engine directly. The static Random calls copy the current
 * service pointer under s_serviceMutex and run on that copy after the lock is released, so a
 * service swapped out mid-call stays alive until the call returns.
 */
#include "engine/platform/Random.h"

#include "engine/platform/Clock.h"

#include <array>

namespace Eng {

namespace {

uint32_t SeedFromDevice() {
    try {
        std::random_device device;
        return device();
    } catch (...) {
        // No entropy device: fall back on the clock, which is still different on every run.
        return static_cast<uint32_t>(Clock::UtcNow().ticks);
    }
}

// 16 bytes of operating-system entropy (a clock-seeded generator if there is no device).
std::array<uint8_t, 16> EntropyBytes() {
    std::array<uint8_t, 16> bytes{};
    try {
        std::random_device device;
        for (size_t i = 0; i < bytes.size(); i += 4) {
            const uint32_t v = device();
            for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(v >> (8 * k));
        }
        return bytes;
    } catch (...) {
    }
    // The generator outlives the call, so a second request in the same clock tick continues the
    // sequence instead of repeating it. The loop overwrites whatever a failing device left in
    // bytes.
    static std::mutex s_fallbackMutex;
    static std::mt19937_64 s_fallback(static_cast<uint64_t>(Clock::UtcNow().ticks));
    std::lock_guard lock(s_fallbackMutex);
    for (size_t i = 0; i < bytes.size(); i += 8) {
        const uint64_t v = s_fallback();
        for (size_t k = 0; k < 8; ++k) bytes[i + k] = static_cast<uint8_t>(v >> (8 * k));
    }
    return bytes;
}

std::mutex s_serviceMutex;

std::shared_ptr<RandomService>& ServiceSlot() {
    static std::shared_ptr<RandomService> s_service = std::make_shared<RandomService>();
    return s_service;
}

} // namespace

RandomService::RandomService() : _engine(SeedFromDevice()) {}

RandomService::RandomService(uint32_t seed) : _engine(seed) {}

void RandomService::InitState(uint32_t seed) {
    std::lock_guard lock(_mutex);
    _engine.seed(seed);
}

uint32_t RandomService::NextUInt() {
    std::lock_guard lock(_mutex);
    return static_cast<uint32_t>(_engine());
}

// An empty range returns before drawing, so it does not advance the stream.
int RandomService::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // In 64 bits: the span of two ints may not fit in an int.
    std::uniform_int_distribution<int64_t> dist(minInclusive, int64_t(maxExclusive) - 1);
    std::lock_guard lock(_mutex);
    return static_cast<int>(dist(_engine));
}

// The mutex is not recursive and NextUInt locks it, so it must not be held here. Swapped bounds
// work: Range(5, 1) gives 5 for u = 0 and 1 for u = 1.
float RandomService::Range(float minInclusive, float maxInclusive) {
    const float lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
    const float hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
    const double u = double(NextUInt()) / 4294967295.0;  // [0, 1], both ends reachable
    const float v = static_cast<float>(double(minInclusive) + (double(maxInclusive) - double(minInclusive)) * u);
    // Rounding to float must not step outside the range.
    return v < lo ? lo : (v > hi ? hi : v);
}

float RandomService::Value() { return static_cast<float>(double(NextUInt()) / 4294967295.0); }

// About 79% (pi / 4) of the square's points pass, so the number of draws used varies; (0.9, 0.9)
// has squared length 1.62 and is drawn again.
Vec2 RandomService::InsideUnitCircle() {
    // Rejection sampling keeps the distribution uniform over the disc.
    for (;;) {
        const Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

std::string RandomService::NewGuid() {
    std::array<uint8_t, 16> b = EntropyBytes();
    // Only the top bits change: 0xAB becomes 0x4B here, and 0xFF in byte 8 becomes 0xBF.
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < b.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kHex[b[i] >> 4];
        out += kHex[b[i] & 0x0F];
    }
    return out;
}

void Random::InitState(uint32_t seed) { Service()->InitState(seed); }
int Random::Range(int minInclusive, int maxExclusive) { return Service()->Range(minInclusive, maxExclusive); }
float Random::Range(float minInclusive, float maxInclusive) { return Service()->Range(minInclusive, maxInclusive); }
float Random::Value() { return Service()->Value(); }
Vec2 Random::InsideUnitCircle() { return Service()->InsideUnitCircle(); }
std::string Random::NewGuid() { return Service()->NewGuid(); }

void Random::SetService(std::shared_ptr<RandomService> service) {
    // Replacing null first keeps the slot filled, so the facade can call through it unchecked.
    if (!service) service = std::make_shared<RandomService>();
    std::lock_guard lock(s_serviceMutex);
    ServiceSlot() = std::move(service);
}

std::shared_ptr<RandomService> Random::Service() {
    std::lock_guard lock(s_serviceMutex);
    return ServiceSlot();
}

} // namespace Eng
