// Wrapping and display width: the graphemes of a text are the text, piece by piece; a taken
// or truncated text fits its width; line breaks ascend and fall between graphemes; with either
// wrapper every line fits unless it is one grapheme too wide, and wrapping keeps every
// non-blank byte in order. On the text without its blanks, repeated into one long run, the
// greedy wrapper measures each byte a few times at most.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>

#include "check.hpp"
#include "text/wrap.hpp"
#include "tuifw/measure.hpp"
#include "tuifw/text.hpp"

namespace {

std::size_t visible_graphemes(std::string_view s) {
  std::size_t n = 0;
  for (const auto& g : vesk::tuifw::graphemes(s)) n += g.width > 0;
  return n;
}

std::string without_blanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') out += c;
  return out;
}

// `text` without its blanks, repeated to `size` bytes at least ("x" when nothing is left).
std::string unbroken(std::string_view text, std::size_t size) {
  std::string unit = without_blanks(text);
  if (unit.empty()) unit = "x";
  std::string out;
  while (out.size() < size) out += unit;
  return out;
}

// The bytes that the greedy wrapper hands to its measure while it wraps `line`.
std::size_t measured_bytes(std::string_view line, std::size_t width) {
  std::size_t bytes = 0;
  (void)vesk::tuifw::wrap_line(line, width, [&](std::string_view s) {
    bytes += s.size();
    return vesk::tuifw::display_width(s);
  });
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::size_t width = in.ConsumeIntegralInRange<std::size_t>(0, 120);
  const std::string text = in.ConsumeRemainingBytesAsString();

  std::string joined;
  std::size_t total = 0;
  for (const auto& g : vesk::tuifw::graphemes(text)) {
    FUZZ_CHECK(!g.text.empty());
    joined += g.text;
    total += g.width;
  }
  FUZZ_CHECK(joined == text);
  FUZZ_CHECK(total == vesk::tuifw::display_width(text));
  FUZZ_CHECK(vesk::tuifw::display_width(vesk::tuifw::take_width(text, width)) <= width);
  FUZZ_CHECK(vesk::tuifw::display_width(vesk::tuifw::truncate(text, width)) <= width);

  std::string wrapped;
  for (const auto& line : vesk::text::wrap(text, width)) {
    if (vesk::tuifw::display_width(line) > (width == 0 ? 1 : width)) FUZZ_CHECK(visible_graphemes(line) == 1);
    wrapped += line;
  }
  FUZZ_CHECK(without_blanks(wrapped) == without_blanks(text));

  const std::string_view line = std::string_view(text).substr(0, text.find('\n'));
  std::size_t previous = 0, grapheme = 0;
  for (std::size_t at : vesk::tuifw::line_breaks(line)) {
    FUZZ_CHECK(at > previous || (at == 0 && line.empty()));
    while (grapheme < at) grapheme += vesk::tuifw::next_grapheme(line, grapheme).text.size();
    FUZZ_CHECK(grapheme == at);
    previous = at;
  }
  FUZZ_CHECK(previous == line.size());
  // One at a time, the opportunities are the same as all at once.
  const auto all = vesk::tuifw::line_breaks(line);
  vesk::tuifw::LineBreaks one_by_one(line);
  for (std::size_t after = 0; after < line.size(); after += vesk::tuifw::next_grapheme(line, after).text.size()) {
    for (std::size_t at_most = after; at_most <= line.size(); ++at_most) {
      std::size_t expected = after;
      for (std::size_t b : all)
        if (b > after && b <= at_most) expected = b;
      FUZZ_CHECK(one_by_one.last(after, at_most) == expected);
    }
    if (after > 64) break;  // quadratic: a prefix is enough
  }
  std::string greedy;
  for (const auto& piece : vesk::tuifw::wrap_line(line, width, [](std::string_view s) { return vesk::tuifw::display_width(s); })) {
    if (vesk::tuifw::display_width(piece) > (width == 0 ? 1 : width)) FUZZ_CHECK(visible_graphemes(piece) == 1);
    greedy += piece;
  }
  FUZZ_CHECK(without_blanks(greedy) == without_blanks(line));

  // A loose bound: work that grew with the square of the run would pass it many times over.
  const std::string run = unbroken(text, 10240);
  FUZZ_CHECK(measured_bytes(run, width) <= 8 * run.size() + 1024);
  return 0;
}
