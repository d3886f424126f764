/*
 * Checks the RFC 3339 timestamp code. parse turns text into a Timestamp of seconds plus
 * non-negative nanoseconds, or refuses it. format writes a Timestamp back in UTC, so each accepted
 * case is checked through the formatter. The other tests cover the fraction settings, years
 * outside four digits, formatting at a fixed offset, the local offset read from TZ, and
 * conversions from milliseconds at both ends of int64.
 */
#include "rfc3339/rfc3339.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "test_support.hpp"

namespace vesk::rfc3339 {
namespace {

TEST(Rfc3339, ParseAndFormat) {
  struct Case {
    const char* text;
    const char* expected;  // formatted in UTC, or null when the text must be refused
  };
  // The offset is subtracted to reach UTC: 14:30+02:30 gives 12:00, and 23:59:59.5+23:59 gives
  // 00:00:59.5 on the same day. The leap second 23:59:60 rolls over into the next day. Fraction
  // digits past the ninth are dropped, not rounded, so .0000000019 keeps 000000001.
  const Case cases[] = {
      {"2024-05-01T12:00:00Z", "2024-05-01T12:00:00Z"},
      {"2024-05-01t12:00:00z", "2024-05-01T12:00:00Z"},
      {"2024-05-01 14:30:00+02:30", "2024-05-01T12:00:00Z"},
      {"2024-05-01T00:00:00-05:00", "2024-05-01T05:00:00Z"},
      {"2024-05-01T23:59:59.5+23:59", "2024-05-01T00:00:59.500Z"},
      {"2024-05-01T12:00:00.1Z", "2024-05-01T12:00:00.100Z"},
      {"2024-05-01T12:00:00.000001Z", "2024-05-01T12:00:00.000001Z"},
      {"2024-05-01T12:00:00.0000000019Z", "2024-05-01T12:00:00.000000001Z"},
      {"2016-12-31T23:59:60Z", "2017-01-01T00:00:00Z"},
      {"2024-02-29T00:00:00Z", "2024-02-29T00:00:00Z"},
      {"0000-01-01T00:00:00Z", "0000-01-01T00:00:00Z"},
      {"1969-12-31T23:59:59.999Z", "1969-12-31T23:59:59.999Z"},
      {"2023-02-29T00:00:00Z", nullptr},
      {"2024-13-01T00:00:00Z", nullptr},
      {"2024-05-01T24:00:00Z", nullptr},
      {"2024-05-01T12:60:00Z", nullptr},
      {"2024-05-01T12:00:61Z", nullptr},
      {"2024-05-01T12:00:00+24:00", nullptr},
      {"2024-05-01T12:00:00+0200", nullptr},
      {"2024-05-01T12:00:00", nullptr},
      {"2024-05-01T12:00:00.Z", nullptr},
      {"2024-05-01T12:00:00Z ", nullptr},
      {"2024-05-01X12:00:00Z", nullptr},
      {"2024-5-01T12:00:00Z", nullptr},
      {"2024-05-01", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const auto t = parse(c.text);
    if (!c.expected) {
      EXPECT_FALSE(t.has_value()) << c.text;
    } else {
      ASSERT_TRUE(t.has_value()) << c.text;
      // ASSERT_TRUE ends the test at the first refused valid text, so format is never called on an
      // empty optional.
      EXPECT_EQ(format(*t), c.expected) << c.text;
    }
  }
}

TEST(Rfc3339, FormatFractionsAndYears) {
  // By default the fraction is written in groups of three digits, as few as keep every nonzero
  // digit: 250000000 ns gives .250 and 123456000 gives .123456. Fraction::Millis writes three
  // digits even for zero, and Fraction::None drops them.
  const Timestamp t{1714564803, 250'000'000};
  EXPECT_EQ(format(t), "2024-05-01T12:00:03.250Z");
  EXPECT_EQ(format(t, Fraction::Millis), "2024-05-01T12:00:03.250Z");
  EXPECT_EQ(format(t, Fraction::None), "2024-05-01T12:00:03Z");
  EXPECT_EQ(format({1714564803, 0}, Fraction::Millis), "2024-05-01T12:00:03.000Z");
  EXPECT_EQ(format({1714564803, 123'456'000}), "2024-05-01T12:00:03.123456Z");
  EXPECT_EQ(format({1714564803, 123'456'789}), "2024-05-01T12:00:03.123456789Z");
  // Years outside 0 to 9999 carry a sign and at least four digits.
  EXPECT_EQ(format({parse("0000-01-01T00:00:00Z")->seconds - 1, 0}), "-0001-12-31T23:59:59Z");
  // 253402300800 formats one second past the end of year 9999, so the year takes five digits and a
  // plus sign.
  EXPECT_EQ(format({253402300800, 0}), "+10000-01-01T00:00:00Z");
}

TEST(Rfc3339, FormatWithOffset) {
  const Timestamp t{1714564803, 250'000'000};  // 2024-05-01T12:00:03.250Z
  EXPECT_EQ(format_with_offset(t, 0), "2024-05-01T12:00:03.250+00:00");
  // Offsets are in seconds east of UTC: -13 hours moves 12:00:03 back across midnight to 23:00:03
  // on April 30. A fraction of 1000 ns is written as .000001.
  EXPECT_EQ(format_with_offset(t, -13 * 3600), "2024-04-30T23:00:03.250-13:00");
  EXPECT_EQ(format_with_offset({1714564803, 0}, 5 * 3600 + 1800), "2024-05-01T17:30:03+05:30");
  EXPECT_EQ(format_with_offset({1714564803, 1000}, -(3600 + 1800)), "2024-05-01T10:30:03.000001-01:30");

  {
    test_support::ScopedEnv utc("TZ", "UTC");
    EXPECT_EQ(local_offset_now(), 0);
    // The scopes restore in reverse order: leaving the block puts TZ back to UTC, then to its
    // value before the test. The sign of a POSIX TZ string is the reverse of the offset, so -5:30
    // reads as +19800 seconds.
    test_support::ScopedEnv india("TZ", "<+0530>-5:30");
    EXPECT_EQ(local_offset_now(), 5 * 3600 + 1800);
  }
  local_offset_now();  // the process's own zone again
}

TEST(Rfc3339, MillisAndDifferences) {
  // Milliseconds are floor-divided so the nanoseconds stay in 0 to 999999999: -1 ms becomes one
  // second back plus 999 ms.
  EXPECT_EQ(Timestamp::from_millis(-1), (Timestamp{-1, 999'000'000}));
  EXPECT_EQ(Timestamp::from_millis(1001), (Timestamp{1, 1'000'000}));
  // whole_seconds_between truncates toward zero: 10.0 minus 0.5 is 9.5, giving 9, and the reverse
  // gives -9. Times 800 ns apart give 0.
  EXPECT_EQ(whole_seconds_between({10, 0}, {0, 500'000'000}), 9);
  EXPECT_EQ(whole_seconds_between({0, 500'000'000}, {10, 0}), -9);
  EXPECT_EQ(whole_seconds_between({5, 100}, {5, 900}), 0);
  EXPECT_LT(Timestamp::from_millis(-1), Timestamp::from_millis(0));
  // The ends of the range, without overflow on the way.
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  // INT64_MIN ms is -9223372036854775.808 s, which floors to -9223372036854776 s plus 0.192 s.
  // That lies far before year 0, so format writes a leading minus.
  EXPECT_EQ(Timestamp::from_millis(kMin), (Timestamp{-9'223'372'036'854'776, 192'000'000}));
  EXPECT_EQ(Timestamp::from_millis(kMax), (Timestamp{9'223'372'036'854'775, 807'000'000}));
  EXPECT_EQ(format(Timestamp::from_millis(kMin)).substr(0, 1), "-");
}

}  // namespace
}  // namespace vesk::rfc3339
