#pragma once
#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace Eng {

// A signed duration in 100 ns ticks. Arithmetic saturates at MinValue/MaxValue.
struct TimeSpan {
    int64_t ticks = 0;

    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 600'000'000;
    static constexpr int64_t TicksPerHour = 36'000'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;

    static const TimeSpan Zero;
    static const TimeSpan MaxValue;
    static const TimeSpan MinValue;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks_) : ticks(ticks_) {}
    // Components may be negative or out of their usual range (90 minutes is fine); saturates.
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan FromTicks(int64_t t) { return TimeSpan(t); }
    // Rounded to the nearest tick; saturates; NaN gives Zero.
    static TimeSpan FromMilliseconds(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromDays(double value);

    constexpr int64_t Ticks() const { return ticks; }
    double TotalMilliseconds() const { return double(ticks) / TicksPerMillisecond; }
    double TotalSeconds() const { return double(ticks) / TicksPerSecond; }
    double TotalMinutes() const { return double(ticks) / TicksPerMinute; }
    double TotalHours() const { return double(ticks) / TicksPerHour; }
    double TotalDays() const { return double(ticks) / TicksPerDay; }

    // Components of the duration; each carries the sign of the whole span.
    constexpr int Days() const { return int(ticks / TicksPerDay); }
    constexpr int Hours() const { return int(ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return int(ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return int(ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return int(ticks / TicksPerMillisecond % 1000); }

    // Absolute value (MinValue gives MaxValue).
    TimeSpan Duration() const;
    // "[-][d.]hh:mm:ss[.fffffff]"
    std::string ToString() const;

    friend constexpr bool operator==(TimeSpan a, TimeSpan b) { return a.ticks == b.ticks; }
    friend constexpr std::strong_ordering operator<=>(TimeSpan a, TimeSpan b) { return a.ticks <=> b.ticks; }
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};

TimeSpan operator+(TimeSpan a, TimeSpan b);
TimeSpan operator-(TimeSpan a, TimeSpan b);
TimeSpan operator-(TimeSpan a);
inline TimeSpan& operator+=(TimeSpan& a, TimeSpan b) { return a = a + b; }
inline TimeSpan& operator-=(TimeSpan& a, TimeSpan b) { return a = a - b; }
std::ostream& operator<<(std::ostream& os, TimeSpan t);

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A calendar date and time in 100 ns ticks since 0001-01-01T00:00:00 (proleptic Gregorian),
// up to 9999-12-31T23:59:59.9999999, with a kind that says which clock the wall time is on.
// Comparisons look at the ticks only, like the platform the game was written for.
struct DateTime {
    enum class Kind : uint8_t { Unspecified, Utc, Local };

    int64_t ticks = 0;
    Kind kind = Kind::Unspecified;

    static constexpr int64_t MinTicks = 0;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static constexpr int64_t TicksPerMillisecond = TimeSpan::TicksPerMillisecond;
    static constexpr int64_t TicksPerSecond = TimeSpan::TicksPerSecond;
    static constexpr int64_t TicksPerMinute = TimeSpan::TicksPerMinute;
    static constexpr int64_t TicksPerHour = TimeSpan::TicksPerHour;
    static constexpr int64_t TicksPerDay = TimeSpan::TicksPerDay;

    static const DateTime MinValue;   // 0001-01-01T00:00:00.0000000
    static const DateTime MaxValue;   // 9999-12-31T23:59:59.9999999
    static const DateTime UnixEpoch;  // 1970-01-01T00:00:00Z

    constexpr DateTime() = default;
    // Ticks outside [MinTicks, MaxTicks] are clamped.
    constexpr explicit DateTime(int64_t ticks_, Kind kind_ = Kind::Unspecified)
        : ticks(ticks_ < MinTicks ? MinTicks : (ticks_ > MaxTicks ? MaxTicks : ticks_)), kind(kind_) {}
    // Throw std::out_of_range for a date or time that does not exist (use TryCreate to check).
    DateTime(int year, int month, int day, Kind kind = Kind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, Kind kind = Kind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             Kind kind = Kind::Unspecified);
    static std::optional<DateTime> TryCreate(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0, Kind kind = Kind::Unspecified);

    static bool IsLeapYear(int year);
    // 0 for a month outside 1..12 or a year outside 1..9999.
    static int DaysInMonth(int year, int month);

    // The current time through the injectable clock (engine/platform/Clock.h).
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today() { return Now().Date(); }

    static DateTime FromUnixTimeMilliseconds(int64_t ms);  // Utc; saturates
    int64_t ToUnixTimeMilliseconds() const;                // of the wall time as if it were UTC

    constexpr int64_t Ticks() const { return ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    Eng::DayOfWeek DayOfWeek() const;
    int Hour() const { return int(ticks / TicksPerHour % 24); }
    int Minute() const { return int(ticks / TicksPerMinute % 60); }
    int Second() const { return int(ticks / TicksPerSecond % 60); }
    int Millisecond() const { return int(ticks / TicksPerMillisecond % 1000); }
    // Midnight of the same day, same kind.
    DateTime Date() const { return DateTime(ticks - ticks % TicksPerDay, kind); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks % TicksPerDay); }

    // All Add* keep the kind and saturate at MinValue/MaxValue instead of overflowing.
    // Fractional values are rounded to the nearest tick; NaN adds nothing.
    DateTime AddTicks(int64_t value) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    // Calendar months/years; the day is clipped to the target month's length (Jan 31 + 1 = Feb 28/29).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;
    DateTime Add(TimeSpan span) const { return AddTicks(span.ticks); }
    DateTime Subtract(TimeSpan span) const;
    TimeSpan Subtract(DateTime other) const { return TimeSpan(ticks - other.ticks); }

    // Same ticks, another kind.
    constexpr DateTime WithKind(Kind k) const { return DateTime(ticks, k); }
    static constexpr DateTime SpecifyKind(DateTime d, Kind k) { return d.WithKind(k); }

    // Through the system time zone. ToLocalTime treats an Unspecified time as UTC;
    // ToUniversalTime treats it as local. A kind that already matches is returned unchanged.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // "2026-12-26T03:45:00.0000000Z" (Utc), "...0000000" (Unspecified), "...0000000+01:00" (Local).
    std::string ToIso8601() const;
    // Reads "yyyy-MM-dd", "yyyy-MM-ddTHH:mm", "yyyy-MM-ddTHH:mm:ss" with an optional fraction of
    // any length (digits past the 7th are dropped) and an optional "Z" or "+hh:mm" / "+hhmm" /
    // "+hh" offset. With "Z" or an offset the result is Utc (the offset applied); without, it is
    // Unspecified. Anything else, including out-of-range fields, gives nullopt.
    static std::optional<DateTime> ParseIso8601(std::string_view text);

    // Custom patterns: yyyy yy y, MMMM MMM MM M, dddd ddd dd d, HH H, hh h, mm m, ss s,
    // f..fffffff, F..FFFFFFF, tt t, K, zzz zz z; 'literal' or "literal" and \c escape.
    // Other characters are copied. "o"/"O" alone is ToIso8601, "s" is "yyyy-MM-ddTHH:mm:ss".
    std::string Format(std::string_view pattern) const;

    friend constexpr bool operator==(DateTime a, DateTime b) { return a.ticks == b.ticks; }
    friend constexpr std::strong_ordering operator<=>(DateTime a, DateTime b) { return a.ticks <=> b.ticks; }
};

inline constexpr DateTime DateTime::MinValue{DateTime::MinTicks};
inline constexpr DateTime DateTime::MaxValue{DateTime::MaxTicks};
inline constexpr DateTime DateTime::UnixEpoch{DateTime::UnixEpochTicks, DateTime::Kind::Utc};

using DateTimeKind = DateTime::Kind;

inline DateTime operator+(DateTime d, TimeSpan s) { return d.Add(s); }
inline DateTime operator-(DateTime d, TimeSpan s) { return d.Subtract(s); }
inline TimeSpan operator-(DateTime a, DateTime b) { return a.Subtract(b); }
inline DateTime& operator+=(DateTime& d, TimeSpan s) { return d = d.Add(s); }
inline DateTime& operator-=(DateTime& d, TimeSpan s) { return d = d.Subtract(s); }
std::ostream& operator<<(std::ostream& os, DateTime d);

} // namespace Eng
