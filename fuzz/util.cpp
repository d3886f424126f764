// The text helpers: a fitted path fits its width and keeps whole characters; lines split and
// rejoin to the text; a lossy text is valid UTF-8 and leaves valid text unchanged; a text shown
// safely is valid UTF-8 without a control a terminal acts on, and showing it again changes
// nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>

#include "check.hpp"
#include "term/safe.hpp"
#include "tuifw/measure.hpp"
#include "util/util.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::size_t width = in.ConsumeIntegralInRange<std::size_t>(0, 100);
  const std::string text = in.ConsumeRemainingBytesAsString();
  namespace util = vesk::util;

  const std::string fitted = util::fit_path_name(text, width);
  FUZZ_CHECK(vesk::tuifw::display_width(fitted) <= width);
  if (util::valid_utf8(text)) FUZZ_CHECK(util::valid_utf8(fitted));

  std::string joined;
  const auto lines = util::split_lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += lines[i];
  }
  FUZZ_CHECK(joined == text);
  auto [first, more] = util::first_line(text);
  FUZZ_CHECK(more == (text.find('\n') != std::string::npos));
  FUZZ_CHECK(text.starts_with(first));

  const std::string lossy = util::lossy_text(text);
  FUZZ_CHECK(util::valid_utf8(lossy));
  if (util::valid_utf8(text)) FUZZ_CHECK(lossy == text);

  const std::string safe = vesk::term::shown_safely(text);
  FUZZ_CHECK(util::valid_utf8(safe));
  for (std::size_t i = 0; i < safe.size(); ++i) {
    const auto c = static_cast<unsigned char>(safe[i]);
    FUZZ_CHECK(c >= 0x20 || c == '\n' || c == '\t');
    FUZZ_CHECK(c != 0x7f);
    // A C1 control in UTF-8: C2 80 to C2 9F.
    if (c == 0xC2 && i + 1 < safe.size()) FUZZ_CHECK(static_cast<unsigned char>(safe[i + 1]) > 0x9F);
  }
  FUZZ_CHECK(vesk::term::shown_safely(safe) == safe);
  if (util::valid_utf8(text) && safe.size() == text.size()) FUZZ_CHECK(safe == text);

  (void)util::wrap_map(text, width, [](std::string_view line) { return std::string(line); });
  return 0;
}
