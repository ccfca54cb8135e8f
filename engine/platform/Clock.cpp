/*
 * Supplies wall-clock time from a replaceable provider shared by the whole process. Each static
 * Clock read fetches the current provider under a global lock and then asks it for the time with
 * that lock released. Providers do their own locking where they hold state, as ManualClock does.
 */
#include "engine/platform/Clock.h"

#include <chrono>

namespace Eng {

namespace {

std::mutex s_providerMutex;

// Built on first use, so a clock read during another file's static initialisation still finds a
// provider. Callers hold s_providerMutex.
std::shared_ptr<ClockProvider>& ProviderSlot() {
    static std::shared_ptr<ClockProvider> s_provider = std::make_shared<SystemClockProvider>();
    return s_provider;
}

} // namespace

DateTime SystemClockProvider::UtcNow() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // Ticks are 100 ns each, so 1.5 s after the Unix epoch gives 15,000,000 here.
    const int64_t ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch).count();
    return DateTime(DateTime::UnixEpochTicks + ticks, DateTime::Kind::Utc);
}

DateTime SystemClockProvider::LocalNow() { return UtcNow().ToLocalTime(); }

ManualClock::ManualClock(DateTime utcNow, TimeSpan localOffset)
    : _utcNow(utcNow.WithKind(DateTime::Kind::Utc)), _localOffset(localOffset) {}

DateTime ManualClock::UtcNow() {
    std::lock_guard lock(_mutex);
    return _utcNow;
}

DateTime ManualClock::LocalNow() {
    std::lock_guard lock(_mutex);
    return _utcNow.Add(_localOffset).WithKind(DateTime::Kind::Local);
}

void ManualClock::SetUtcNow(DateTime utcNow) {
    std::lock_guard lock(_mutex);
    _utcNow = utcNow.WithKind(DateTime::Kind::Utc);
}

void ManualClock::SetLocalOffset(TimeSpan offset) {
    std::lock_guard lock(_mutex);
    _localOffset = offset;
}

void ManualClock::Advance(TimeSpan span) {
    std::lock_guard lock(_mutex);
    _utcNow = _utcNow.Add(span);
}

DateTime Clock::UtcNow() { return Provider()->UtcNow(); }
DateTime Clock::LocalNow() { return Provider()->LocalNow(); }

void Clock::SetProvider(std::shared_ptr<ClockProvider> provider) {
    // The slot is never left null, which lets UtcNow and LocalNow dereference it unchecked.
    if (!provider) provider = std::make_shared<SystemClockProvider>();
    std::lock_guard lock(s_providerMutex);
    ProviderSlot() = std::move(provider);
}

void Clock::ResetProvider() { SetProvider(nullptr); }

// Returns a shared copy, so a provider replaced by another thread stays alive until the call using
// it ends.
std::shared_ptr<ClockProvider> Clock::Provider() {
    std::lock_guard lock(s_providerMutex);
    return ProviderSlot();
}

} // namespace Eng
