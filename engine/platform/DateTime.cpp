/*
 * Does date and duration arithmetic on 64-bit tick counts and converts them to and from calendar
 * fields, local time and text. DateToTicks and ToCivil are the two directions between a date and
 * its day number. Fractional amounts pass through ScaledTicks, and sums use saturating helpers
 * followed by a clamp to the valid date range, so that overflow ends at a limit and does not wrap.
 * Zone conversions rest on the C library's process-wide time zone, which tzset loads before the
 * lookups. Output is built with AppendPadded, and ISO text is read through the Reader cursor.
 */
#include "engine/platform/DateTime.h"

#include "engine/math/Saturating.h"

#include <cmath>
#include <ctime>
#include <ostream>
#include <stdexcept>

#include "engine/platform/Clock.h"

namespace Eng {

namespace {

// Entry m - 1 is the number of days before month m. The 13th entry, the year's length, lets
// DaysInMonth subtract neighbours for December too; February of a leap year is 60 - 31 = 29.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
// These count the leap days of each cycle: 400 * 365 + 97, 100 * 365 + 24 and 4 * 365 + 1.
constexpr int64_t kDaysPer400Years = 146097;
constexpr int64_t kDaysPer100Years = 36524;
constexpr int64_t kDaysPer4Years = 1461;

constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The ticks field is public and can be set past the constructor's clamp, so methods that index
// tables or print fields clamp it again through here.
int64_t ClampTicks(int64_t t) {
    return t < DateTime::MinTicks ? DateTime::MinTicks : (t > DateTime::MaxTicks ? DateTime::MaxTicks : t);
}

// value * ticksPerUnit rounded to a tick, exact for the integral part, saturated to int64.
int64_t ScaledTicks(double value, int64_t ticksPerUnit) {
    // NaN must go first: it fails both limit tests below and would reach the integer cast, which
    // is undefined for it.
    if (std::isnan(value)) return 0;
    // Anything at or beyond 2^63 ticks saturates (this also catches infinities).
    constexpr double kLimit = 9.2233720368547758e18;
    if (value * double(ticksPerUnit) >= kLimit) return INT64_MAX;
    if (value * double(ticksPerUnit) <= -kLimit) return INT64_MIN;
    // A double holds 53 bits, so one large product could lose ticks. The whole part is therefore
    // multiplied as an integer and just the fraction as a double: 1.5 ms gives 10,000 + 5,000
    // ticks. Both parts carry the sign of the value, so -1.5 gives -15,000.
    const double integral = std::trunc(value);
    const double fraction = value - integral;
    const int64_t whole = SaturatingMultiply(static_cast<int64_t>(integral), ticksPerUnit);
    return SaturatingAdd(whole, std::llround(fraction * double(ticksPerUnit)));
}

// Rounds toward minus infinity where C++ division rounds toward zero: -1 / 10,000 gives -1 here,
// not 0. Times before 1970 need this to fall into the right second or millisecond.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

struct Civil {
    int year, month, day, dayOfYear;
};

// Peels whole 400-, 100-, 4- and 1-year cycles off the day number, leaving the zero-based day of
// the year in n. Years count from 1, so the leap year is the last one of each 4-year cycle.
Civil ToCivil(int64_t ticks) {
    int64_t n = ClampTicks(ticks) / DateTime::TicksPerDay;
    const int64_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int64_t y100 = n / kDaysPer100Years;
    // The last day of a 400-year cycle would otherwise start a fifth century: 146096 / 36524 is 4.
    // Held at 3, it goes on to become day 366 of year 400. The same cap on y1 below serves the
    // last day of a leap year, where 1460 / 365 is 4.
    if (y100 == 4) y100 = 3;
    n -= y100 * kDaysPer100Years;
    const int64_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int64_t y1 = n / 365;
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    Civil c{};
    c.year = int(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    c.dayOfYear = int(n) + 1;
    // The 25th 4-year group of a century ends in a year divisible by 100, which is a leap year
    // just in the fourth century of the cycle.
    const bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
    const int* days = leap ? kDaysToMonth366 : kDaysToMonth365;
    // Looks for the first month whose end lies beyond n. For n = 31 it stops at month 2, and the
    // day is 31 - 31 + 1 = 1, February 1.
    int m = 1;
    while (m < 12 && n >= days[m]) ++m;
    c.month = m;
    c.day = int(n - days[m - 1]) + 1;
    return c;
}

bool ValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DateTime::DaysInMonth(year, month);
}

// A leap second written as 60 and an end of day written as 24:00 are both refused.
bool ValidTime(int hour, int minute, int second, int millisecond) {
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 && millisecond >= 0 &&
           millisecond < 1000;
}

// Caller has validated the fields.
int64_t DateToTicks(int year, int month, int day) {
    const int* days = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    const int64_t y = year - 1;
    // Counts the days of all full years before this one, then those of the months before. For
    // 1970-01-01, y is 1969: 718685 + 492 - 19 + 4 = 719162 days, which is UnixEpochTicks.
    const int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * DateTime::TicksPerDay;
}

int64_t TimeToTicks(int hour, int minute, int second, int millisecond) {
    return hour * DateTime::TicksPerHour + minute * DateTime::TicksPerMinute + second * DateTime::TicksPerSecond +
           millisecond * DateTime::TicksPerMillisecond;
}

// Offset in ticks of the system time zone at a UTC instant.
int64_t LocalOffsetAtUtc(int64_t utcTicks) {
    // The instant is floored to a whole second, as time_t needs, also before 1970.
    const time_t t = static_cast<time_t>(FloorDiv(utcTicks - DateTime::UnixEpochTicks, DateTime::TicksPerSecond));
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return 0;
    const time_t wall = timegm(&local);  // the local wall time read as if it were UTC
    // timegm returns -1 for failure, but -1 is also the second before 1970, so the result is not
    // taken as an error when t itself is -1.
    if (wall == time_t(-1) && t != time_t(-1)) return 0;
    return int64_t(wall - t) * DateTime::TicksPerSecond;
}

// UTC instant of a local wall time. In a spring-forward gap the offset before the change is used.
int64_t LocalWallToUtc(int64_t wallTicks) {
    // localtime_r is not required to read the zone settings itself, so they are loaded before the
    // first lookup.
    tzset();
    // The lookup needs a UTC instant, which is what is being sought, so the wall time stands in
    // for it at first and the offset is looked up again at the result. With a change from +1 to +2
    // at 01:00 UTC, wall time 01:30 first gets +2 and 23:30 the day before; there the offset is
    // +1, which gives 00:30 UTC, and the last lookup confirms it.
    const int64_t offset1 = LocalOffsetAtUtc(wallTicks);
    const int64_t utc1 = wallTicks - offset1;
    const int64_t offset2 = LocalOffsetAtUtc(utc1);
    if (offset2 == offset1) return utc1;
    const int64_t utc2 = wallTicks - offset2;
    return LocalOffsetAtUtc(utc2) == offset2 ? utc2 : utc1;
}

void AppendPadded(std::string& out, int64_t value, int width) {
    char buf[24];
    int n = 0;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also works for INT64_MIN, which has no positive int64
    // counterpart. Digits are collected lowest first and then copied out in reverse.
    uint64_t v = negative ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    do {
        buf[n++] = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n < width) buf[n++] = '0';
    if (negative) out += '-';
    while (n > 0) out += buf[--n];
}

// "+hh:mm" style offset; `withMinutes` false gives "+hh" (or "+h" for width 1).
void AppendOffset(std::string& out, int64_t offsetTicks, int hourWidth, bool withMinutes) {
    out += offsetTicks < 0 ? '-' : '+';
    // The sign is already written, so the magnitude is split into hours and minutes; splitting a
    // negative value would put a second minus sign before the minutes.
    const int64_t minutes = (offsetTicks < 0 ? -offsetTicks : offsetTicks) / DateTime::TicksPerMinute;
    AppendPadded(out, minutes / 60, hourWidth);
    if (withMinutes) {
        out += ':';
        AppendPadded(out, minutes % 60, 2);
    }
}

// Wall time minus its UTC instant, so zones ahead of UTC are positive. An Unspecified time is
// taken as local here.
int64_t OffsetOf(const DateTime& d) {
    switch (d.kind) {
    case DateTime::Kind::Utc: return 0;
    case DateTime::Kind::Local:
    case DateTime::Kind::Unspecified: return d.ticks - LocalWallToUtc(d.ticks);
    }
    return 0;
}

// Small cursor for the ISO reader.
struct Reader {
    std::string_view s;
    size_t pos = 0;

    bool AtEnd() const { return pos >= s.size(); }
    // Yields a zero character at the end of the text, so Accept and the digit loops stop there
    // without a bounds test of their own.
    char Peek() const { return AtEnd() ? '\0' : s[pos]; }
    bool Accept(char c) {
        if (Peek() != c) return false;
        ++pos;
        return true;
    }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    // Exactly `count` digits.
    bool Digits(int count, int& value) {
        // On failure neither the position nor the value is changed.
        if (pos + size_t(count) > s.size()) return false;
        int v = 0;
        for (int i = 0; i < count; ++i) {
            const char c = s[pos + size_t(i)];
            if (!IsDigit(c)) return false;
            v = v * 10 + (c - '0');
        }
        pos += size_t(count);
        value = v;
        return true;
    }
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

} // namespace

// ---------------------------------------------------------------------------------------------
// TimeSpan

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    // 2^31 days are more ticks than int64 holds, so every part is multiplied and summed with saturation.
    int64_t t = 0;
    // Parts may exceed their usual range and carry over in the sum: 1 hour and 90 minutes is 36 +
    // 54 = 90 billion ticks, or 2:30.
    const int64_t parts[5][2] = {{days, TicksPerDay},
                                 {hours, TicksPerHour},
                                 {minutes, TicksPerMinute},
                                 {seconds, TicksPerSecond},
                                 {milliseconds, TicksPerMillisecond}};
    for (const auto& p : parts) {
        t = SaturatingAdd(t, SaturatingMultiply(p[0], p[1]));
    }
    ticks = t;
}

TimeSpan TimeSpan::FromMilliseconds(double value) { return TimeSpan(ScaledTicks(value, TicksPerMillisecond)); }
TimeSpan TimeSpan::FromSeconds(double value) { return TimeSpan(ScaledTicks(value, TicksPerSecond)); }
TimeSpan TimeSpan::FromMinutes(double value) { return TimeSpan(ScaledTicks(value, TicksPerMinute)); }
TimeSpan TimeSpan::FromHours(double value) { return TimeSpan(ScaledTicks(value, TicksPerHour)); }
TimeSpan TimeSpan::FromDays(double value) { return TimeSpan(ScaledTicks(value, TicksPerDay)); }

TimeSpan TimeSpan::Duration() const {
    if (ticks == INT64_MIN) return MaxValue;
    return TimeSpan(ticks < 0 ? -ticks : ticks);
}

std::string TimeSpan::ToString() const {
    std::string out;
    // The magnitude is unsigned so that MinValue prints as well. A span of -90061.5 seconds comes
    // out as "-1.01:01:01.5000000".
    const uint64_t abs = ticks < 0 ? uint64_t(0) - uint64_t(ticks) : uint64_t(ticks);
    if (ticks < 0) out += '-';
    const uint64_t days = abs / uint64_t(TicksPerDay);
    if (days != 0) {
        AppendPadded(out, int64_t(days), 1);
        out += '.';
    }
    AppendPadded(out, int64_t(abs / uint64_t(TicksPerHour) % 24), 2);
    out += ':';
    AppendPadded(out, int64_t(abs / uint64_t(TicksPerMinute) % 60), 2);
    out += ':';
    AppendPadded(out, int64_t(abs / uint64_t(TicksPerSecond) % 60), 2);
    const uint64_t fraction = abs % uint64_t(TicksPerSecond);
    if (fraction != 0) {
        out += '.';
        AppendPadded(out, int64_t(fraction), 7);
    }
    return out;
}

TimeSpan operator+(TimeSpan a, TimeSpan b) { return TimeSpan(SaturatingAdd(a.ticks, b.ticks)); }
TimeSpan operator-(TimeSpan a, TimeSpan b) { return TimeSpan(SaturatingSubtract(a.ticks, b.ticks)); }
TimeSpan operator-(TimeSpan a) { return a.ticks == INT64_MIN ? TimeSpan::MaxValue : TimeSpan(-a.ticks); }

std::ostream& operator<<(std::ostream& os, TimeSpan t) { return os << t.ToString(); }

// ---------------------------------------------------------------------------------------------
// DateTime

DateTime::DateTime(int year, int month, int day, Kind kind_) : DateTime(year, month, day, 0, 0, 0, 0, kind_) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, Kind kind_)
    : DateTime(year, month, day, hour, minute, second, 0, kind_) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, Kind kind_)
    : kind(kind_) {
    // Must precede DateToTicks, which uses the month as a table index without checking it.
    if (!ValidDate(year, month, day) || !ValidTime(hour, minute, second, millisecond))
        throw std::out_of_range("DateTime: the date or time does not exist");
    ticks = DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, millisecond);
}

std::optional<DateTime> DateTime::TryCreate(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, Kind kind) {
    if (!ValidDate(year, month, day) || !ValidTime(hour, minute, second, millisecond)) return std::nullopt;
    // The fields have been checked, so this goes straight to the tick constructor and avoids the
    // one that throws.
    return DateTime(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, millisecond), kind);
}

bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DateTime::DaysInMonth(int year, int month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return 0;
    const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

DateTime DateTime::UtcNow() { return Clock::UtcNow(); }
DateTime DateTime::Now() { return Clock::LocalNow(); }

DateTime DateTime::FromUnixTimeMilliseconds(int64_t ms) {
    const int64_t t = SaturatingMultiply(ms, TicksPerMillisecond);
    // Clamped as well as saturated, because the range of int64 is wider than the years 1 to 9999.
    return DateTime(ClampTicks(SaturatingAdd(UnixEpochTicks, t)), Kind::Utc);
}

int64_t DateTime::ToUnixTimeMilliseconds() const {
    // Floored, so one tick before the epoch gives -1 and not 0.
    return FloorDiv(ClampTicks(ticks) - UnixEpochTicks, TicksPerMillisecond);
}

int DateTime::Year() const { return ToCivil(ticks).year; }
int DateTime::Month() const { return ToCivil(ticks).month; }
int DateTime::Day() const { return ToCivil(ticks).day; }
int DateTime::DayOfYear() const { return ToCivil(ticks).dayOfYear; }
Eng::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<Eng::DayOfWeek>((ClampTicks(ticks) / TicksPerDay + 1) % 7);
}

DateTime DateTime::AddTicks(int64_t value) const { return DateTime(ClampTicks(SaturatingAdd(ticks, value)), kind); }
DateTime DateTime::AddMilliseconds(double value) const { return AddTicks(ScaledTicks(value, TicksPerMillisecond)); }
DateTime DateTime::AddSeconds(double value) const { return AddTicks(ScaledTicks(value, TicksPerSecond)); }
DateTime DateTime::AddMinutes(double value) const { return AddTicks(ScaledTicks(value, TicksPerMinute)); }
DateTime DateTime::AddHours(double value) const { return AddTicks(ScaledTicks(value, TicksPerHour)); }
DateTime DateTime::AddDays(double value) const { return AddTicks(ScaledTicks(value, TicksPerDay)); }

DateTime DateTime::Subtract(TimeSpan span) const {
    // The negative of INT64_MIN does not fit in int64, so the largest value is used in its place.
    if (span.ticks == INT64_MIN) return AddTicks(INT64_MAX);
    return AddTicks(-span.ticks);
}

DateTime DateTime::AddMonths(int months) const {
    const Civil c = ToCivil(ticks);
    // Month index since year 1, in 64 bits so that no int input can overflow.
    int64_t index = int64_t(c.year) * 12 + (c.month - 1) + months;
    // An index below 12 would be year 0, and one above December 9999 is past the last year; both
    // end at the limit of the range.
    if (index < 12) return DateTime(MinTicks, kind);
    if (index > int64_t(9999) * 12 + 11) return DateTime(MaxTicks, kind);
    const int year = int(index / 12);
    const int month = int(index % 12) + 1;
    // January 31, 2024 plus one month has index 24289, which is year 2024, month 2, and the day
    // drops from 31 to 29. The time of day is added back below.
    const int day = c.day < DaysInMonth(year, month) ? c.day : DaysInMonth(year, month);
    return DateTime(DateToTicks(year, month, day) + ClampTicks(ticks) % TicksPerDay, kind);
}

DateTime DateTime::AddYears(int years) const {
    // Bounds the count before it is multiplied by 12, which could overflow an int. More than 10000
    // years passes the limit from any valid date, so the answer is the same.
    if (years > 10000) return DateTime(MaxTicks, kind);
    if (years < -10000) return DateTime(MinTicks, kind);
    return AddMonths(years * 12);
}

DateTime DateTime::ToLocalTime() const {
    if (kind == Kind::Local) return *this;
    // LocalOffsetAtUtc does not load the zone settings, so it is done here as in LocalWallToUtc.
    tzset();
    const int64_t t = ClampTicks(ticks);
    return DateTime(ClampTicks(SaturatingAdd(t, LocalOffsetAtUtc(t))), Kind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == Kind::Utc) return *this;
    return DateTime(ClampTicks(LocalWallToUtc(ClampTicks(ticks))), Kind::Utc);
}

std::string DateTime::ToIso8601() const {
    const int64_t t = ClampTicks(ticks);
    const Civil c = ToCivil(t);
    std::string out;
    out.reserve(34);
    AppendPadded(out, c.year, 4);
    out += '-';
    AppendPadded(out, c.month, 2);
    out += '-';
    AppendPadded(out, c.day, 2);
    out += 'T';
    AppendPadded(out, t / TicksPerHour % 24, 2);
    out += ':';
    AppendPadded(out, t / TicksPerMinute % 60, 2);
    out += ':';
    AppendPadded(out, t / TicksPerSecond % 60, 2);
    out += '.';
    // The fraction is written in full even when it is zero, so the texts have one length for each
    // kind.
    AppendPadded(out, t % TicksPerSecond, 7);
    if (kind == Kind::Utc) out += 'Z';
    else if (kind == Kind::Local) AppendOffset(out, OffsetOf(*this), 2, true);
    return out;
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);

    Reader r{text};
    int year = 0, month = 0, day = 0;
    if (!r.Digits(4, year) || !r.Accept('-') || !r.Digits(2, month) || !r.Accept('-') || !r.Digits(2, day))
        return std::nullopt;
    // The date is checked before the conversion, since Digits accepts values such as month 13.
    if (!ValidDate(year, month, day)) return std::nullopt;
    int64_t t = DateToTicks(year, month, day);
    if (r.AtEnd()) return DateTime(t);

    if (!(r.Accept('T') || r.Accept('t') || r.Accept(' '))) return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    if (!r.Digits(2, hour) || !r.Accept(':') || !r.Digits(2, minute)) return std::nullopt;
    int64_t fraction = 0;
    if (r.Accept(':')) {
        if (!r.Digits(2, second)) return std::nullopt;
        if (r.Accept('.') || r.Accept(',')) {
            int digits = 0;
            while (Reader::IsDigit(r.Peek())) {
                // Later digits are read past but not rounded in, so ".12345678" counts as 1234567
                // ticks.
                if (digits < 7) fraction = fraction * 10 + (r.Peek() - '0');
                ++digits;
                ++r.pos;
            }
            if (digits == 0) return std::nullopt;
            // Scales a short fraction up to ticks: ".5" reads as 5 and is multiplied by 10 six
            // times, giving 5,000,000.
            for (int i = digits; i < 7; ++i) fraction *= 10;
        }
    }
    if (!ValidTime(hour, minute, second, 0)) return std::nullopt;
    t += TimeToTicks(hour, minute, second, 0) + fraction;

    if (r.AtEnd()) return DateTime(t);
    if (r.Accept('Z') || r.Accept('z')) {
        if (!r.AtEnd()) return std::nullopt;
        return DateTime(t, Kind::Utc);
    }
    const char signChar = r.Peek();
    if (signChar != '+' && signChar != '-') return std::nullopt;
    ++r.pos;
    int offHours = 0, offMinutes = 0;
    if (!r.Digits(2, offHours)) return std::nullopt;
    if (!r.AtEnd()) {
        // The colon is optional, so the result is not tested; "+0130" and "+01:30" read the same.
        r.Accept(':');
        if (!r.Digits(2, offMinutes) || !r.AtEnd()) return std::nullopt;
    }
    // Offsets up to 14:00 in either direction are accepted.
    if (offHours > 14 || offMinutes > 59 || (offHours == 14 && offMinutes != 0)) return std::nullopt;
    const int64_t offset = (offHours * TicksPerHour + offMinutes * TicksPerMinute) * (signChar == '-' ? -1 : 1);
    // A time ahead of UTC is moved back: 00:30 at +01:00 becomes 23:30 UTC on the day before. The
    // range is tested next because the constructor would clamp silently.
    const int64_t utc = t - offset;
    if (utc < MinTicks || utc > MaxTicks) return std::nullopt;
    return DateTime(utc, Kind::Utc);
}

std::string DateTime::Format(std::string_view pattern) const {
    // The short forms count when they are the whole pattern; inside a longer one, "s" means
    // seconds and "o" is copied.
    if (pattern == "o" || pattern == "O") return ToIso8601();
    if (pattern == "s") return Format("yyyy-MM-dd'T'HH:mm:ss");

    const int64_t t = ClampTicks(ticks);
    const Civil c = ToCivil(t);
    const int hour = int(t / TicksPerHour % 24);
    std::string out;
    size_t i = 0;
    while (i < pattern.size()) {
        const char ch = pattern[i];
        // A run of the same letter is one field, and its length chooses the width or form.
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == ch) ++run;
        const int n = int(run);
        switch (ch) {
        case 'y':
            if (n <= 2) AppendPadded(out, c.year % 100, n);
            else AppendPadded(out, c.year, n);
            break;
        case 'M':
            if (n <= 2) AppendPadded(out, c.month, n);
            else if (n == 3) out.append(kMonthNames[c.month - 1], 3);
            else out += kMonthNames[c.month - 1];
            break;
        case 'd':
            if (n <= 2) AppendPadded(out, c.day, n);
            else if (n == 3) out.append(kDayNames[int(DayOfWeek())], 3);
            else out += kDayNames[int(DayOfWeek())];
            break;
        case 'H': AppendPadded(out, hour, n >= 2 ? 2 : 1); break;
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        case 'h': AppendPadded(out, hour % 12 == 0 ? 12 : hour % 12, n >= 2 ? 2 : 1); break;
        case 'm': AppendPadded(out, t / TicksPerMinute % 60, n >= 2 ? 2 : 1); break;
        case 's': AppendPadded(out, t / TicksPerSecond % 60, n >= 2 ? 2 : 1); break;
        case 'f':
        case 'F': {
            const int digits = n > 7 ? 7 : n;
            int64_t value = t % TicksPerSecond;
            // Cuts the 7-digit fraction down without rounding: 1234567 with "fff" gives 123.
            for (int k = digits; k < 7; ++k) value /= 10;
            std::string part;
            AppendPadded(part, value, digits);
            if (ch == 'F') {
                while (!part.empty() && part.back() == '0') part.pop_back();
                // When no digits are left, the point before them goes too, so "ss.FFF" on a whole
                // second prints just the seconds.
                if (part.empty() && !out.empty() && out.back() == '.') out.pop_back();
            }
            out += part;
            break;
        }
        case 't':
            if (n == 1) out += hour < 12 ? 'A' : 'P';
            else out += hour < 12 ? "AM" : "PM";
            break;
        case 'K':
            // An Unspecified time adds nothing here, while "z" below writes the local offset for
            // it.
            if (kind == Kind::Utc) out += 'Z';
            else if (kind == Kind::Local) AppendOffset(out, OffsetOf(*this), 2, true);
            break;
        case 'z':
            AppendOffset(out, OffsetOf(*this), n == 1 ? 1 : 2, n >= 3);
            break;
        case '\'':
        case '"': {
            // Quoted literal up to the matching quote (an unterminated one runs to the end).
            size_t j = i + 1;
            while (j < pattern.size() && pattern[j] != ch) out += pattern[j++];
            i = j < pattern.size() ? j + 1 : j;
            // Quotes, escapes and "%" move i themselves, so they skip the step over the run at the
            // bottom of the loop.
            continue;
        }
        case '\\':
            if (i + 1 < pattern.size()) out += pattern[i + 1];
            i += 2;
            continue;
        case '%':
            // "%" is dropped, which lets a single letter be used as a field: "%s" gives the
            // seconds, where "s" alone is the short form.
            i += 1;
            continue;
        default: out.append(run, ch); break;
        }
        i += run;
    }
    return out;
}

std::ostream& operator<<(std::ostream& os, DateTime d) { return os << d.ToIso8601(); }

} // namespace Eng
