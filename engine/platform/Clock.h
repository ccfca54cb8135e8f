#pragma once
#include <memory>
#include <mutex>

#include "engine/platform/DateTime.h"

namespace Eng {

// Source of wall-clock time. The engine and the game read the wall clock only through Clock,
// so tests can install a ManualClock.
class ClockProvider {
public:
    virtual ~ClockProvider() = default;
    virtual DateTime UtcNow() = 0;    // Kind Utc
    virtual DateTime LocalNow() = 0;  // Kind Local
};

// The operating system's clock and time zone.
class SystemClockProvider : public ClockProvider {
public:
    DateTime UtcNow() override;
    DateTime LocalNow() override;
};

// A clock that only moves when told to. Local time is UTC plus a fixed offset (zero unless set),
// so tests do not depend on the machine's time zone. Safe to use from several threads.
class ManualClock : public ClockProvider {
public:
    ManualClock() = default;
    // `now` is taken as UTC whatever its kind.
    explicit ManualClock(DateTime utcNow, TimeSpan localOffset = TimeSpan::Zero);

    DateTime UtcNow() override;
    DateTime LocalNow() override;

    void SetUtcNow(DateTime utcNow);
    void Set(DateTime utcNow) { SetUtcNow(utcNow); }
    void SetLocalOffset(TimeSpan offset);
    void Advance(TimeSpan span);
    void AdvanceSeconds(double seconds) { Advance(TimeSpan::FromSeconds(seconds)); }

private:
    std::mutex _mutex;
    DateTime _utcNow{DateTime::UnixEpochTicks, DateTime::Kind::Utc};
    TimeSpan _localOffset;
};

// Static facade over the installed provider (SystemClockProvider until one is set).
class Clock {
public:
    static DateTime UtcNow();
    static DateTime LocalNow();
    // Installs a provider; nullptr restores the system clock.
    static void SetProvider(std::shared_ptr<ClockProvider> provider);
    static void ResetProvider();
    static std::shared_ptr<ClockProvider> Provider();
};

} // namespace Eng
