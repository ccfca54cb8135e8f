/*
 * Pins down the time and random services: parsing, formatting and arithmetic of DateTime and
 * TimeSpan, the replaceable Clock, and the random streams. Most checks are tables of input and
 * expected result, with limits and malformed input beside the ordinary values. Three pieces of
 * process-wide state are changed on the way: the TZ variable, the clock provider and the static
 * random stream. Each test that changes one puts it back before it ends, so later tests do not
 * depend on the order in which they run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Random.h"

using namespace Eng;
using Kind = DateTime::Kind;

namespace {

// Runs a test body under a fixed POSIX time zone and puts the process's zone back afterwards.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* tz) {
        // Copies the text, because the pointer from getenv may no longer be valid once setenv has
        // changed the variable.
        if (const char* old = std::getenv("TZ")) _old = old;
        setenv("TZ", tz, 1);
        // Makes the C library reread TZ; without it local time conversions could go on using the
        // old zone.
        tzset();
    }
    ~TimeZoneScope() {
        // A variable that was not set is removed again and not set to an empty text, since the two
        // can select different zones.
        if (_old) setenv("TZ", _old->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set at all.
    std::optional<std::string> _old;
};

} // namespace

TEST(DateTime, IsoRoundTripTable) {
    struct Case {
        std::string in;
        const char* out;  // canonical text after parsing
        Kind kind;
    };
    // 5000 digits would overflow any integer that collected them all; the parser has to check them
    // but use the first seven.
    const std::string longFraction = "2025-01-31T08:15:00." + std::string(5000, '1') + "Z";
    // A tick is 100 ns, so seven fraction digits are kept and the rest is cut, not rounded:
    // .123456789 becomes .1234567. An offset is subtracted and the result is UTC: 01:00 at +05:30
    // is 19:30 on the day before. Text without a zone stays unspecified.
    const Case cases[] = {
        {"2026-12-26T03:45:00.0000000Z", "2026-12-26T03:45:00.0000000Z", Kind::Utc},
        {"9999-12-31T23:59:59.9999999Z", "9999-12-31T23:59:59.9999999Z", Kind::Utc},
        {"9999-12-31T23:59:59.9999999", "9999-12-31T23:59:59.9999999", Kind::Unspecified},
        {"0001-01-01T00:00:00.0000000", "0001-01-01T00:00:00.0000000", Kind::Unspecified},
        {"2024-02-29T12:00:00Z", "2024-02-29T12:00:00.0000000Z", Kind::Utc},
        {"2025-01-31T08:15:00.5Z", "2025-01-31T08:15:00.5000000Z", Kind::Utc},
        {"2025-01-31T08:15:00.123456789Z", "2025-01-31T08:15:00.1234567Z", Kind::Utc},
        {longFraction, "2025-01-31T08:15:00.1111111Z", Kind::Utc},
        {"2025-01-31T10:15:00+02:00", "2025-01-31T08:15:00.0000000Z", Kind::Utc},
        {"2025-01-01T01:00:00.25+05:30", "2024-12-31T19:30:00.2500000Z", Kind::Utc},
        {"2025-01-31T08:15:00-0130", "2025-01-31T09:45:00.0000000Z", Kind::Utc},
        {"2025-01-31T08:15:00-01", "2025-01-31T09:15:00.0000000Z", Kind::Utc},
        {"9999-12-31T23:59:59.9999999+00:00", "9999-12-31T23:59:59.9999999Z", Kind::Utc},
        {"2025-01-31", "2025-01-31T00:00:00.0000000", Kind::Unspecified},
        {"  2025-01-31t08:15z\n", "2025-01-31T08:15:00.0000000Z", Kind::Utc},
    };
    for (const Case& c : cases) {
        const std::optional<DateTime> d = DateTime::ParseIso8601(c.in);
        // The message is cut to 60 characters because of the row with the very long fraction.
        ASSERT_TRUE(d.has_value()) << c.in.substr(0, 60);
        EXPECT_EQ(d->ToIso8601(), c.out) << c.in.substr(0, 60);
        EXPECT_EQ(d->kind, c.kind) << c.in.substr(0, 60);
        // The written form reads back to the same instant and kind.
        const std::optional<DateTime> again = DateTime::ParseIso8601(d->ToIso8601());
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->ticks, d->ticks);
        EXPECT_EQ(again->kind, d->kind);
    }
    EXPECT_EQ(DateTime::MaxValue.ticks, 3155378975999999999);
    // WithKind changes the label and leaves the ticks alone, so the far end can be marked as UTC
    // without moving.
    EXPECT_EQ(DateTime::MaxValue.WithKind(Kind::Utc).ToIso8601(), "9999-12-31T23:59:59.9999999Z");
    EXPECT_EQ(DateTime::ParseIso8601("9999-12-31T23:59:59.9999999Z")->ticks, DateTime::MaxValue.ticks);
}

TEST(DateTime, ParseRejectsGarbage) {
    // The rows with a zero byte give their length explicitly, since a plain literal would end at
    // that byte and look like a valid date. 24:00 and second 60 are refused, and so is an offset
    // of 14:30 although it is well formed. The last two rows would land in year 10000 or before
    // year 1; parsing refuses them where the Add methods would stop at the limit.
    const std::string cases[] = {
        "", " ", "garbage", "2025", "2025-01", "2025-1-31", "25-01-31", "+2025-01-31", "10000-01-01",
        "0000-01-01", "2025-13-01", "2025-00-10", "2025-02-29", "1900-02-29", "2025-04-31", "2025-01-32",
        "2025-01-31T", "2025-01-31T8:15", "2025-01-31T24:00:00", "2025-01-31T23:60", "2025-01-31T23:59:60",
        "2025-01-31T08:15:00.", "2025-01-31T08:15:00.Z", "2025-01-31T08:15:00.12a", "2025-01-31T08:15:00Zjunk",
        "2025-01-31T08:15:00ZZ", "2025-01-31T08:15:00+25:00", "2025-01-31T08:15:00+02:0", "2025-01-31T08:15:00+2",
        "2025-01-31T08:15:00+02:60", "2025-01-31T08:15:00+", "2025-01-31T08:15:00 Z", "2025-01-31X08:15:00",
        "2025-01-31T08:15:00+02:00:00", std::string("2025-01-31\0", 11), std::string("2025-01-31T08:15\0Z", 17),
        "\xff\xfe\xfd", "2025-01-31T08:15:00-14:30",
        // Valid text whose offset moves it outside the representable range.
        "9999-12-31T23:00:00-01:00", "0001-01-01T00:30:00+01:00",
    };
    for (const std::string& c : cases) {
        std::optional<DateTime> d;
        EXPECT_NO_THROW(d = DateTime::ParseIso8601(c)) << c;
        // The message is built just when the check fails, which means d holds a value, so reading
        // it there is valid.
        EXPECT_FALSE(d.has_value()) << "accepted: " << c << " as " << d->ToIso8601();
    }
    // Building a date that does not exist is refused too.
    EXPECT_FALSE(DateTime::TryCreate(2025, 2, 29).has_value());
    // The constructor throws for a date that TryCreate answers with an empty optional.
    EXPECT_THROW(DateTime(2025, 2, 29), std::out_of_range);
    EXPECT_TRUE(DateTime::TryCreate(2024, 2, 29).has_value());
}

TEST(DateTime, ComponentsAndArithmetic) {
    const DateTime d(2026, 12, 26, 3, 45, 7, 250, Kind::Utc);
    EXPECT_EQ(d.Year(), 2026);
    EXPECT_EQ(d.Month(), 12);
    EXPECT_EQ(d.Day(), 26);
    EXPECT_EQ(d.Hour(), 3);
    EXPECT_EQ(d.Minute(), 45);
    EXPECT_EQ(d.Second(), 7);
    EXPECT_EQ(d.Millisecond(), 250);
    EXPECT_EQ(d.DayOfWeek(), DayOfWeek::Saturday);
    // 26 December is five days before the end of a 365-day year: 365 - 5 = 360.
    EXPECT_EQ(d.DayOfYear(), 360);
    // Cutting off the time keeps the kind, hence the Z.
    EXPECT_EQ(d.Date().ToIso8601(), "2026-12-26T00:00:00.0000000Z");

    const DateTime m = DateTime::MaxValue;
    EXPECT_EQ(m.Year(), 9999);
    EXPECT_EQ(m.Month(), 12);
    EXPECT_EQ(m.Day(), 31);
    EXPECT_EQ(m.Millisecond(), 999);
    EXPECT_EQ(m.DayOfWeek(), DayOfWeek::Friday);
    EXPECT_EQ(DateTime(2000, 2, 29).DayOfWeek(), DayOfWeek::Tuesday);
    EXPECT_EQ(DateTime(2000, 3, 1).AddDays(-1).Day(), 29);  // 2000 is a leap year
    EXPECT_EQ(DateTime(1900, 3, 1).AddDays(-1).Day(), 28);  // 1900 is not

    // A daily cycle: 10:00Z plus one day is the next day 10:00Z, still UTC.
    const DateTime start(2025, 1, 1, 10, 0, 0, Kind::Utc);
    const DateTime end = start.AddDays(1);
    EXPECT_EQ(end.ToIso8601(), "2025-01-02T10:00:00.0000000Z");
    EXPECT_EQ(end.kind, Kind::Utc);
    EXPECT_TRUE(start < end);
    // 24 hours less 1:30:30 leaves 22:29:30. Hours, Minutes and Seconds give the parts of that,
    // TotalHours the whole span as a fraction.
    const TimeSpan span = end - start.AddMinutes(90.5);
    EXPECT_EQ(span.TotalHours(), 24 - 1.5 - 0.5 / 60);
    EXPECT_EQ(span.Hours(), 22);
    EXPECT_EQ(span.Minutes(), 29);
    EXPECT_EQ(span.Seconds(), 30);
    EXPECT_EQ((start - end).Days(), -1);
    EXPECT_EQ((start - end).TotalDays(), -1.0);
    // The left side is UTC and the right side has no kind; they are equal because the ticks are.
    EXPECT_EQ(start + TimeSpan::FromHours(25), DateTime(2025, 1, 2, 11, 0, 0));
    EXPECT_EQ(start.AddSeconds(0.5).Millisecond(), 500);
    // 0.00005 ms is half a tick and rounds up to one; cutting it off would give 0.
    EXPECT_EQ(start.AddMilliseconds(0.00005).ticks - start.ticks, 1);  // rounded to the nearest tick
    // There is no 31 February, so the day moves back to the last one of the month.
    EXPECT_EQ(DateTime(2025, 1, 31).AddMonths(1), DateTime(2025, 2, 28));
    EXPECT_EQ(TimeSpan(1, 30, 0).ToString(), "01:30:00");
    // The day part is written when there is one, as here with 1 day and 12 hours, and left out in
    // the line above.
    EXPECT_EQ((-TimeSpan::FromDays(1.5)).ToString(), "-1.12:00:00");
}

TEST(DateTime, AddSaturatesAtTheEnds) {
    const DateTime maxUtc = DateTime::MaxValue.WithKind(Kind::Utc);
    struct Case {
        DateTime result;
        DateTime expected;
    };
    const DateTime mid(2025, 6, 1, 0, 0, 0, Kind::Utc);
    // Results stop at the nearest end instead of wrapping. The rows cover integer overflow,
    // doubles too large for 64 bits, infinity and subtracting a negative span, which must move
    // forward. NaN has no direction and leaves the date unchanged. The last two rows show the
    // constructor clamping raw ticks in the same way.
    const Case cases[] = {
        {maxUtc.AddDays(1), DateTime::MaxValue},
        {maxUtc.AddTicks(1), DateTime::MaxValue},
        {maxUtc.AddTicks(INT64_MAX), DateTime::MaxValue},
        {DateTime::MinValue.AddDays(-1), DateTime::MinValue},
        {DateTime::MinValue.AddTicks(INT64_MIN), DateTime::MinValue},
        {mid.AddDays(1e300), DateTime::MaxValue},
        {mid.AddDays(-1e300), DateTime::MinValue},
        {mid.AddDays(std::numeric_limits<double>::infinity()), DateTime::MaxValue},
        {mid.AddDays(std::nan("")), mid},
        {mid.AddHours(1e15), DateTime::MaxValue},
        {mid.AddYears(INT_MAX), DateTime::MaxValue},
        {mid.AddMonths(INT_MIN), DateTime::MinValue},
        {mid + TimeSpan::MaxValue, DateTime::MaxValue},
        {mid - TimeSpan::MaxValue, DateTime::MinValue},
        {mid - TimeSpan::MinValue, DateTime::MaxValue},
        {DateTime(-5), DateTime::MinValue},
        {DateTime(INT64_MAX), DateTime::MaxValue},
    };
    // Compares ticks and not the kind; the line after the loop checks that the kind survives the
    // clamping.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].result.ticks, cases[i].expected.ticks) << "case " << i << ": " << cases[i].result;
    EXPECT_EQ(maxUtc.AddDays(1).kind, Kind::Utc);
    // MinValue is tick 0, so the widest distance between two dates equals MaxTicks.
    EXPECT_EQ((DateTime::MaxValue - DateTime::MinValue).ticks, DateTime::MaxTicks);
    EXPECT_EQ(TimeSpan::FromDays(1e300), TimeSpan::MaxValue);
    EXPECT_EQ(TimeSpan::MaxValue + TimeSpan(1), TimeSpan::MaxValue);
    EXPECT_EQ(TimeSpan::MinValue - TimeSpan(1), TimeSpan::MinValue);
}

TEST(DateTime, FormatPatterns) {
    // Month, day and the parts of the time are single digits, so a missing or an unwanted leading
    // zero shows in the output.
    const DateTime d(2026, 1, 5, 7, 8, 9, 45);
    struct Case {
        const char* pattern;
        const char* out;
    };
    // The number of letters sets the width or the form: M gives 1, MM 01, MMM Jan and MMMM
    // January. Quoted text and a character after a backslash are copied as they are. A pattern
    // that is just "s" is a standard format for the whole date, not the seconds.
    const Case cases[] = {
        {"yyyyMMdd_HHmmss", "20260105_070809"},
        {"yyyy-MM-dd HH:mm:ss.fff", "2026-01-05 07:08:09.045"},
        {"d/M/yy H:m:s", "5/1/26 7:8:9"},
        {"hh:mm tt", "07:08 AM"},
        {"ddd dd MMM yyyy", "Mon 05 Jan 2026"},
        {"dddd, MMMM d", "Monday, January 5"},
        {"ss.FFF", "09.045"},
        {"'log_'yyyy\\y", "log_2026y"},
        {"s", "2026-01-05T07:08:09"},
    };
    for (const Case& c : cases) EXPECT_EQ(d.Format(c.pattern), c.out) << c.pattern;
    EXPECT_EQ(DateTime(2026, 1, 5, 19, 0, 0).Format("h tt"), "7 PM");
    // F drops trailing zeros; with no milliseconds left, the point before them goes too.
    EXPECT_EQ(DateTime(2026, 1, 5).Format("HH:mm:ss.FFF"), "00:00:00");
    EXPECT_EQ(DateTime::MaxValue.Format("yyyyMMdd_HHmmss"), "99991231_235959");
    EXPECT_EQ(DateTime(2026, 1, 5, Kind::Utc).Format("o"), "2026-01-05T00:00:00.0000000Z");
    // An unterminated quote or a trailing escape is not a crash.
    EXPECT_EQ(d.Format("yyyy'abc"), "2026abc");
    EXPECT_EQ(d.Format("yyyy\\"), "2026");
}

TEST(DateTime, LocalTimeThroughTheSystemZone) {
    // Central European time: +01:00 in winter, +02:00 in summer (from the last Sunday of March).
    TimeZoneScope tz("CET-1CEST,M3.5.0,M10.5.0/3");
    // In the zone text above, the sign is the POSIX one, so CET-1 lies one hour east of Greenwich.
    // M10.5.0/3 ends summer time on the last Sunday of October at 3:00.
    struct Case {
        DateTime utc;
        const char* localIso;
    };
    // One row in winter, one in summer and one where the added hour crosses into the next year.
    const Case cases[] = {
        {DateTime(2025, 1, 15, 12, 0, 0, Kind::Utc), "2025-01-15T13:00:00.0000000+01:00"},
        {DateTime(2025, 7, 15, 12, 0, 0, Kind::Utc), "2025-07-15T14:00:00.0000000+02:00"},
        {DateTime(2025, 12, 31, 23, 30, 0, Kind::Utc), "2026-01-01T00:30:00.0000000+01:00"},
    };
    for (const Case& c : cases) {
        const DateTime local = c.utc.ToLocalTime();
        EXPECT_EQ(local.kind, Kind::Local);
        EXPECT_EQ(local.ToIso8601(), c.localIso);
        // Going back must use the offset in force on that date, not the one of today, or the
        // summer or the winter row would be an hour off.
        EXPECT_EQ(local.ToUniversalTime().ticks, c.utc.ticks) << c.localIso;
        EXPECT_EQ(local.ToUniversalTime().kind, Kind::Utc);
        // The written offset brings a reader back to the same instant.
        EXPECT_EQ(DateTime::ParseIso8601(local.ToIso8601())->ticks, c.utc.ticks);
    }
    // Unspecified counts as local when converting to UTC.
    EXPECT_EQ(DateTime(2025, 1, 15, 13, 0, 0).ToUniversalTime(), DateTime(2025, 1, 15, 12, 0, 0));
    EXPECT_EQ(DateTime(2025, 1, 15, 13, 0, 0).Format("zzz"), "+01:00");
    // The far ends stay in range instead of wrapping.
    EXPECT_EQ(DateTime::MaxValue.WithKind(Kind::Utc).ToLocalTime().ticks, DateTime::MaxTicks);
    // Midnight at +01:00 would be an hour before the first tick, so the result stays at 0; the
    // line above does the same at the other end.
    EXPECT_EQ(DateTime::MinValue.WithKind(Kind::Local).ToUniversalTime().ticks, 0);
}

TEST(Clock, ManualProviderIsSeenEverywhere) {
    // The test keeps its own shared pointer, so it can go on moving the clock after handing it
    // over.
    auto manual = std::make_shared<ManualClock>(DateTime(2025, 1, 1, 10, 0, 0), TimeSpan::FromHours(-5));
    Clock::SetProvider(manual);
    // The clock was given a time without a kind, and it is still reported as UTC.
    EXPECT_EQ(Clock::UtcNow().ToIso8601(), "2025-01-01T10:00:00.0000000Z");
    EXPECT_EQ(DateTime::UtcNow(), Clock::UtcNow());
    EXPECT_EQ(Clock::LocalNow().kind, Kind::Local);
    // 10:00 UTC with an offset of -5 hours is 05:00; the offset comes from the provider and not
    // from the system zone.
    EXPECT_EQ(Clock::LocalNow().Format("yyyyMMdd_HHmmss"), "20250101_050000");
    manual->Advance(TimeSpan::FromHours(25));
    // 10:00 plus 25 hours is 11:00 on the next day. The 60.5 seconds added after this make it
    // 11:01:00.500.
    EXPECT_EQ(Clock::UtcNow(), DateTime(2025, 1, 2, 11, 0, 0));
    manual->AdvanceSeconds(60.5);
    EXPECT_EQ(Clock::UtcNow(), DateTime(2025, 1, 2, 11, 1, 0, 500));
    manual->SetUtcNow(DateTime::MaxValue);
    manual->Advance(TimeSpan::FromDays(1));
    EXPECT_EQ(Clock::UtcNow(), DateTime::MaxValue);

    // The provider is shared by the whole process; left in place, it would give later tests a
    // clock that stands still.
    Clock::ResetProvider();
    const DateTime now = Clock::UtcNow();
    EXPECT_EQ(now.kind, Kind::Utc);
    // The limits are wide on purpose: they show that a real clock answers again without tying the
    // test to the current date.
    EXPECT_GE(now.Year(), 2024);
    EXPECT_LT(now.Year(), 2200);
    Clock::SetProvider(nullptr);  // same as a reset
    EXPECT_GE(Clock::UtcNow().Year(), 2024);
}

TEST(Random, SeededStreamsRepeat) {
    // Mixes integer, float and unit draws, so two streams match just when each kind of call uses
    // up the generator in the same way. Fifty rounds give 150 numbers.
    auto draw = [](RandomService& r) {
        std::vector<double> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(r.Range(0, 1000));
            out.push_back(r.Range(-2.0f, 2.0f));
            out.push_back(r.Value());
        }
        return out;
    };
    RandomService a(42), b(42), c(43);
    const std::vector<double> first = draw(a);
    EXPECT_EQ(first, draw(b));
    EXPECT_NE(first, draw(c));
    // Reseeding starts the stream over, however many numbers have been drawn before.
    a.InitState(42);
    EXPECT_EQ(first, draw(a));

    // The static facade is one such stream; an instance of our own does not disturb it.
    Random::InitState(7);
    const int x1 = Random::Range(0, 1 << 30);
    const float y1 = Random::Value();
    Random::InitState(7);
    RandomService own(99);
    (void)own.Range(0, 10);
    EXPECT_EQ(Random::Range(0, 1 << 30), x1);
    EXPECT_EQ(Random::Value(), y1);
    // Puts the shared stream back, so that the fixed seed does not reach other tests.
    Random::ResetService();
}

TEST(Random, RangeBounds) {
    RandomService r(1234);
    std::set<int> seen;
    // The seed is fixed, so the outcome is the same on each run, and 3000 draws are plenty to hit
    // all three values.
    for (int i = 0; i < 3000; ++i) {
        const int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);  // the upper end is excluded
        seen.insert(v);
        ASSERT_EQ(r.Range(6, 7), 6);
        // The distance between the ends is 2^32 - 1, which overflows when worked out in int.
        const int w = r.Range(INT_MIN, INT_MAX);  // a span wider than int
        ASSERT_LT(w, INT_MAX);
        const float f = r.Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
        const float g = r.Range(0.1f, 0.3f);
        ASSERT_GE(g, 0.1f);
        ASSERT_LE(g, 0.3f);
        const float u = r.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        ASSERT_LE(r.InsideUnitCircle().sqrMagnitude(), 1.0f);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // An empty or reversed integer range gives back its first argument instead of failing.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);

    // Both float ends are reachable: drive the stream to its extremes.
    struct Extremes : RandomService {
        uint32_t next = 0;
        uint32_t NextUInt() override { return next; }
    } e;
    e.next = 0;
    EXPECT_EQ(e.Value(), 0.0f);
    EXPECT_EQ(e.Range(0.1f, 0.3f), 0.1f);
    e.next = UINT32_MAX;
    EXPECT_EQ(e.Value(), 1.0f);
    // Must equal the upper end exactly: the end point of a scaled float range can otherwise be off
    // by a rounding step, even past the limit.
    EXPECT_EQ(e.Range(0.1f, 0.3f), 0.3f);
    EXPECT_EQ(e.Range(-3.0f, 7.0f), 7.0f);
    EXPECT_EQ(e.Range(7.0f, -3.0f), -3.0f);  // reversed ends are still both inside
}

TEST(Random, NewGuidIsLowerCaseVersion4AndUnique) {
    // The 4 opens the version group, and 8, 9, a or b opens the group that carries the variant
    // bits.
    const std::regex shape("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> ids;
    for (int i = 0; i < 200; ++i) {
        // Re-seeding the gameplay stream must not make ids repeat.
        Random::InitState(1);
        const std::string id = Random::NewGuid();
        EXPECT_EQ(id.size(), 36u);
        EXPECT_TRUE(std::regex_match(id, shape)) << id;
        ids.insert(id);
    }
    // A repeated id would have been merged in the set and left it with fewer than 200 entries.
    EXPECT_EQ(ids.size(), 200u);
    Random::ResetService();
}
