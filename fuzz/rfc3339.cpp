// RFC 3339 times: a parsed text, and any count of milliseconds, formats to a text that parses
// back to the same instant (parsing knows the four-digit years only; an offset can move a
// time of year 0 or 9999 beyond them).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "check.hpp"
#include "rfc3339/rfc3339.hpp"

using vesk::rfc3339::Fraction;
using vesk::rfc3339::Timestamp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto t = vesk::rfc3339::parse(text)) {
    FUZZ_CHECK(t->nanos < 1'000'000'000u);
    const auto text_form = vesk::rfc3339::format(*t);
    if (text_form[0] != '-' && text_form[0] != '+') {
      auto again = vesk::rfc3339::parse(text_form);
      FUZZ_CHECK(again && *again == *t);
    }
  }
  if (size >= 8) {
    std::int64_t millis;
    std::memcpy(&millis, data, sizeof millis);
    const Timestamp t = Timestamp::from_millis(millis);
    FUZZ_CHECK(t.nanos < 1'000'000'000u && t.nanos % 1'000'000 == 0);
    const auto text_form = vesk::rfc3339::format(t, Fraction::Millis);
    if (text_form[0] != '-' && text_form[0] != '+') {
      auto back = vesk::rfc3339::parse(text_form);
      FUZZ_CHECK(back && *back == t);
    }
    (void)vesk::rfc3339::whole_seconds_between(t, Timestamp::from_millis(millis / -2));
  }
  return 0;
}
