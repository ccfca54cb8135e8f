#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include "engine/math/Vec.h"

namespace Eng {

// A seedable stream of random numbers (std::mt19937). Integer ranges exclude their upper end,
// float ranges include both ends. The operations are virtual so tests can install a scripted
// service; all of them are safe to call from several threads.
class RandomService {
public:
    // Seeded from std::random_device.
    RandomService();
    explicit RandomService(uint32_t seed);
    virtual ~RandomService() = default;

    // Restarts the stream: the same seed gives the same sequence.
    virtual void InitState(uint32_t seed);
    // Uniform in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    virtual int Range(int minInclusive, int maxExclusive);
    // Uniform in [min(a, b), max(a, b)], both ends included.
    virtual float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends included.
    virtual float Value();
    // A point uniformly inside the unit circle.
    virtual Vec2 InsideUnitCircle();
    // A random (version 4) UUID in lower case, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
    // It comes from the operating system's entropy, not from the seeded stream, so that a fixed
    // seed never makes two players or records share an id.
    virtual std::string NewGuid();

protected:
    // Next raw 32-bit draw of the seeded stream; every float operation is built on it.
    virtual uint32_t NextUInt();

private:
    std::mutex _mutex;
    std::mt19937 _engine;
};

// Static facade over one shared RandomService (seeded from std::random_device at start).
class Random {
public:
    static void InitState(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float Value();
    static Vec2 InsideUnitCircle();
    static std::string NewGuid();

    // Installs another service (a fake in tests); nullptr installs a fresh randomly seeded one.
    static void SetService(std::shared_ptr<RandomService> service);
    static void ResetService() { SetService(nullptr); }
    static std::shared_ptr<RandomService> Service();
};

} // namespace Eng
