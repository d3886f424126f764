/*
 * Converts between Timestamps, which hold seconds since the Unix epoch plus a forward nanosecond
 * part, and RFC 3339 text. parse reads fixed-width fields with digits and expect and checks them
 * against days_in_month. from_fields then turns the civil date into a day count with
 * days_from_civil and subtracts the zone offset. Formatting goes the other way: format_local_part
 * floors the seconds into days and second-of-day, converts the days with civil_from_days and
 * appends a fraction, and format or format_with_offset add the zone suffix. floor_div keeps each
 * of these splits correct for instants before 1970.
 */
#include "rfc3339/rfc3339.hpp"

#include <ctime>

#include <fmt/format.h>

namespace vesk::rfc3339 {
namespace {

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

// Divides rounding toward negative infinity, where C++ truncates toward zero: floor_div(-1, 1000)
// is -1 where -1 / 1000 is 0, so a pre-epoch instant falls in the earlier second or day.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  // Counts years from March, so the leap day ends the counted year; January and February belong to
  // the previous year.
  y -= m <= 2;
  // An era is 400 years of 146097 days (400 × 365 + 97 leap days); floor division keeps yoe in 0
  // to 399 even for negative years.
  const std::int64_t era = floor_div(y, 400);
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Worked: 1970-01-01 gives y 1969, era 4, yoe 369, doy 306 and doe 135080; 4 × 146097 + 135080 =
  // 719468, so the result is 0.
  return era * 146097 + doe - 719468;
}

struct Civil {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

// Inverts days_from_civil by finding the era, the year of the era (the divisions remove the leap
// days at 4, 100 and 400 years), the day of the year and the month. January and February are then
// moved into the next civil year.
Civil civil_from_days(std::int64_t z) {
  z += 719468;
  const std::int64_t era = floor_div(z, 146097);
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const unsigned d = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
  const unsigned m = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (m <= 2), m, d};
}

bool is_leap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned days_in_month(std::int64_t y, unsigned m) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1 to 12, because kDays[m - 1] is unchecked; parse tests the month before this call
  // is reached.
  return m == 2 && is_leap(y) ? 29 : kDays[m - 1];
}

// Reads exactly `n` decimal digits at `pos`.
bool digits(std::string_view s, std::size_t& pos, std::size_t n, unsigned& out) {
  // On failure neither pos nor out changes, so the caller can report the whole field as missing.
  if (pos + n > s.size()) return false;
  unsigned v = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = s[pos + i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<unsigned>(c - '0');
  }
  pos += n;
  out = v;
  return true;
}

bool expect(std::string_view s, std::size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

Timestamp Timestamp::from_millis(std::int64_t millis) {
  // The remainder is taken first: `secs * 1000` would overflow near the lower end.
  std::int64_t rem = millis % 1000;
  // % truncates toward zero, so -1 ms gives rem -1; adding 1000 makes it 999, which pairs with
  // floor_div's -1 second: -1 s + 999000000 ns.
  if (rem < 0) rem += 1000;
  return {floor_div(millis, 1000), static_cast<std::uint32_t>(rem * 1'000'000)};
}

Timestamp Timestamp::from_sys(std::chrono::system_clock::time_point tp) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(tp.time_since_epoch()).count();
  const std::int64_t secs = floor_div(ns, kNanosPerSecond);
  // floor_div keeps nanos in 0 to 999999999 even before the epoch.
  return {secs, static_cast<std::uint32_t>(ns - secs * kNanosPerSecond)};
}

Timestamp Timestamp::now() { return from_sys(std::chrono::system_clock::now()); }

std::int64_t whole_seconds_between(Timestamp a, Timestamp b) {
  std::int64_t secs = a.seconds - b.seconds;
  // Example: a = {5, 100} and b = {3, 900} give secs 2 and nanos -800. One second is borrowed, so
  // the result is 1 (1.9999992 s truncated).
  std::int64_t nanos = static_cast<std::int64_t>(a.nanos) - static_cast<std::int64_t>(b.nanos);
  // Bring both parts to the same sign, then the seconds are truncated toward zero.
  if (secs > 0 && nanos < 0) {
    --secs;
  } else if (secs < 0 && nanos > 0) {
    ++secs;
  }
  return secs;
}

std::optional<Timestamp> parse(std::string_view s) {
  std::size_t pos = 0;
  unsigned year, month, day, hour, minute, second;
  if (!digits(s, pos, 4, year) || !expect(s, pos, '-') || !digits(s, pos, 2, month) ||
      !expect(s, pos, '-') || !digits(s, pos, 2, day))
    return std::nullopt;
  if (pos >= s.size() || (s[pos] != 'T' && s[pos] != 't' && s[pos] != ' ')) return std::nullopt;
  ++pos;
  if (!digits(s, pos, 2, hour) || !expect(s, pos, ':') || !digits(s, pos, 2, minute) ||
      !expect(s, pos, ':') || !digits(s, pos, 2, second))
    return std::nullopt;
  // The ranges are checked only after all six fields are read. February 29 is valid only in a leap
  // year of the parsed year.
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) return std::nullopt;
  // A second of 60 passes: from_fields adds it as a plain second, so 23:59:60 lands on 00:00:00 of
  // the next day.
  if (hour > 23 || minute > 59 || second > 60) return std::nullopt;

  std::uint32_t nanos = 0;
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    std::size_t count = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
      // Only the first nine digits accumulate; later ones still advance pos, so the fraction is
      // truncated, not rounded.
      if (count < 9) nanos = nanos * 10 + static_cast<std::uint32_t>(s[pos] - '0');
      ++count;
      ++pos;
    }
    if (count == 0) return std::nullopt;
    // Scales a short fraction up to nanoseconds: ".5" has count 1 and becomes 500000000.
    for (std::size_t i = count; i < 9; ++i) nanos *= 10;
  }

  std::int64_t offset = 0;
  if (pos < s.size() && (s[pos] == 'Z' || s[pos] == 'z')) {
    ++pos;
  } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
    const bool negative = s[pos] == '-';
    ++pos;
    unsigned oh, om;
    if (!digits(s, pos, 2, oh) || !expect(s, pos, ':') || !digits(s, pos, 2, om)) return std::nullopt;
    if (oh > 23 || om > 59) return std::nullopt;
    // The offset is local time minus UTC: "+02:00" gives 7200, which from_fields subtracts to
    // reach UTC.
    offset = static_cast<std::int64_t>(oh * 3600 + om * 60) * (negative ? -1 : 1);
  } else {
    return std::nullopt;
  }
  if (pos != s.size()) return std::nullopt;

  return from_fields(year, month, day, hour, minute, second, nanos, offset);
}

Timestamp from_fields(std::int64_t year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                      unsigned second, std::uint32_t nanos, std::int64_t offset_seconds) {
  const std::int64_t days = days_from_civil(year, month, day);
  // Example: 2000-01-01T01:00:00+01:00 gives days 10957, then 10957 × 86400 + 3600 - 3600 =
  // 946684800.
  const std::int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second - offset_seconds;
  return Timestamp{secs, nanos};
}

namespace {

// The date, "T", the time and the fraction, without a zone.
std::string format_local_part(Timestamp t, Fraction fraction) {
  // Floor division keeps sod in 0 to 86399: seconds -1 give day -1 and sod 86399, which is
  // 1969-12-31T23:59:59.
  const std::int64_t days = floor_div(t.seconds, 86400);
  const std::int64_t sod = t.seconds - days * 86400;
  const Civil c = civil_from_days(days);
  std::string out;
  if (c.year >= 0 && c.year <= 9999) {
    out = fmt::format("{:04}", c.year);
  } else {
    out = fmt::format("{}{:04}", c.year < 0 ? '-' : '+', c.year < 0 ? -c.year : c.year);
  }
  fmt::format_to(std::back_inserter(out), "-{:02}-{:02}T{:02}:{:02}:{:02}", c.month, c.day, sod / 3600,
                 (sod / 60) % 60, sod % 60);
  switch (fraction) {
    case Fraction::None:
      break;
    case Fraction::Millis:
      // Millis truncates: 999999999 ns prints ".999".
      fmt::format_to(std::back_inserter(out), ".{:03}", t.nanos / 1'000'000);
      break;
    case Fraction::Auto:
      if (t.nanos == 0) break;
      // Prints the shortest exact form: 120000000 gives ".120", 120500000 gives ".120500" and 1
      // gives ".000000001".
      if (t.nanos % 1'000'000 == 0) {
        fmt::format_to(std::back_inserter(out), ".{:03}", t.nanos / 1'000'000);
      } else if (t.nanos % 1000 == 0) {
        fmt::format_to(std::back_inserter(out), ".{:06}", t.nanos / 1000);
      } else {
        fmt::format_to(std::back_inserter(out), ".{:09}", t.nanos);
      }
      break;
  }
  return out;
}

}  // namespace

std::string format(Timestamp t, Fraction fraction) { return format_local_part(t, fraction) + 'Z'; }

std::string format_with_offset(Timestamp t, std::int32_t offset_seconds, Fraction fraction) {
  // Offsets are whole minutes; seconds of an odd historical offset are dropped from the text
  // and from the shift alike, so the text always reads back as the same instant to the minute.
  const std::int64_t minutes = offset_seconds / 60;
  Timestamp shifted = t;
  // Moves the instant by the offset so the UTC fields read as wall-clock time at that zone; -90 s
  // becomes minutes -1 and the suffix "-00:01".
  shifted.seconds += minutes * 60;
  const std::int64_t m = minutes < 0 ? -minutes : minutes;
  return format_local_part(shifted, fraction) +
         fmt::format("{}{:02}:{:02}", minutes < 0 ? '-' : '+', m / 60, m % 60);
}

std::int32_t local_offset_now() {
  const std::time_t now = std::time(nullptr);
  ::tzset();  // localtime_r need not look at TZ again by itself
  std::tm local{};
  // A failed conversion falls back to an offset of zero.
  if (!localtime_r(&now, &local)) return 0;
  // tm_gmtoff counts seconds east of UTC, the sign convention that parse and format_with_offset
  // use.
  return static_cast<std::int32_t>(local.tm_gmtoff);
}

}  // namespace vesk::rfc3339
