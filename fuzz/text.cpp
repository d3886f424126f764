// Wrapping and display width: the graphemes of a text are the text, piece by piece; a taken
// or truncated text fits its width; every wrapped line fits unless it is one grapheme too
// wide, and wrapping keeps every non-blank byte in order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>

#include "check.hpp"
#include "term/width.hpp"
#include "text/wrap.hpp"

namespace {

std::size_t visible_graphemes(std::string_view s) {
  std::size_t n = 0;
  for (const auto& g : vesk::term::graphemes(s)) n += g.width > 0;
  return n;
}

std::string without_blanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') out += c;
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::size_t width = in.ConsumeIntegralInRange<std::size_t>(0, 120);
  const std::string text = in.ConsumeRemainingBytesAsString();

  std::string joined;
  std::size_t total = 0;
  for (const auto& g : vesk::term::graphemes(text)) {
    FUZZ_CHECK(!g.text.empty());
    joined += g.text;
    total += g.width;
  }
  FUZZ_CHECK(joined == text);
  FUZZ_CHECK(total == vesk::term::display_width(text));
  FUZZ_CHECK(vesk::term::display_width(vesk::term::take_width(text, width)) <= width);
  FUZZ_CHECK(vesk::term::display_width(vesk::term::truncate(text, width)) <= width);

  std::string wrapped;
  for (const auto& line : vesk::text::wrap(text, width)) {
    if (vesk::term::display_width(line) > (width == 0 ? 1 : width)) FUZZ_CHECK(visible_graphemes(line) == 1);
    wrapped += line;
  }
  FUZZ_CHECK(without_blanks(wrapped) == without_blanks(text));
  return 0;
}
