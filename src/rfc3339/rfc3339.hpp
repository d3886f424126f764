// Points in time in UTC and their RFC 3339 text.
//
// A Timestamp counts whole seconds since 1970-01-01T00:00:00Z plus a nanosecond part, so it
// covers every instant that a signed 64-bit count of milliseconds can name, with nanosecond
// resolution, far beyond the range of a 64-bit nanosecond clock.
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::rfc3339 {

struct Timestamp {
  std::int64_t seconds = 0;    // since the epoch, may be negative
  std::uint32_t nanos = 0;     // 0 to 999'999'999, always forward from `seconds`

  static Timestamp from_millis(std::int64_t millis);
  static Timestamp from_sys(std::chrono::system_clock::time_point tp);
  static Timestamp now();

  friend auto operator<=>(const Timestamp&, const Timestamp&) = default;
  friend bool operator==(const Timestamp&, const Timestamp&) = default;
};

// The whole seconds of `a - b`, truncated toward zero.
std::int64_t whole_seconds_between(Timestamp a, Timestamp b);

// Parses "YYYY-MM-DD" + ("T" | "t" | " ") + "HH:MM:SS" + optional "." and one or more digits
// (digits past the ninth are ignored) + "Z" | "z" | "+HH:MM" | "-HH:MM"; nothing may follow.
// A second of 60 is accepted (it rolls into the next minute). The result is in UTC.
std::optional<Timestamp> parse(std::string_view text);

// The instant of a calendar date and wall-clock time at a UTC offset (local time minus UTC, in
// seconds). The fields are taken as valid: the caller has checked them (month 1 to 12, a day of
// that month, hour below 24, minute below 60, second at most 60, nanoseconds below one second).
Timestamp from_fields(std::int64_t year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                      unsigned second, std::uint32_t nanos, std::int64_t offset_seconds);

enum class Fraction {
  Auto,     // none when the nanoseconds are zero, else 3, 6 or 9 digits, the fewest that are exact
  Millis,   // always 3 digits
  None,     // whole seconds only
};

// "YYYY-MM-DDTHH:MM:SS[.fff]Z". Years outside 0 to 9999 carry a sign and at least four
// digits ("-0001", "+10000").
std::string format(Timestamp t, Fraction fraction = Fraction::Auto);

// "YYYY-MM-DDTHH:MM:SS[.fff]+HH:MM": the instant as read at `offset_seconds` east of UTC (whole
// minutes; an offset of zero is written "+00:00", never "Z").
std::string format_with_offset(Timestamp t, std::int32_t offset_seconds, Fraction fraction = Fraction::Auto);

// The offset, in seconds east of UTC, that the local time zone has at this moment (0 when the
// zone cannot be read). A view calls it once and shows all its times with that one offset.
std::int32_t local_offset_now();

}  // namespace vesk::rfc3339
