#include "term/safe.hpp"

#include <gtest/gtest.h>

namespace vesk::term {
namespace {

TEST(ShownSafely, ControlsAndOddBytesAreShownNotSent) {
  struct Case {
    std::string_view text;
    std::string_view shown;
  } cases[] = {
      {"plain text, two\nlines\tand a tab", "plain text, two\nlines\tand a tab"},
      {"é ✓ 🙂", "é ✓ 🙂"},
      {"\x1b]52;c;SU5K\x07\x1b[2J", "␛]52;c;SU5K␇␛[2J"},
      {std::string_view("nul\0cr\rdel\x7f", 11), "nul␀cr␍del␡"},
      {"csi \u009b2J osc \u009d0;x \u0080\u009f", "csi \\u{9b}2J osc \\u{9d}0;x \\u{80}\\u{9f}"},
      {"lone \x9b byte, cut \xc2", "lone \\x9B byte, cut \\xC2"},
      {"\xff\xfe", "\\xFF\\xFE"},
      {"\u00a0\u00a1", "\u00a0\u00a1"},  // just past the C1 controls
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shown_safely(c.text), c.shown) << c.text;
    // Running it again on its own output must change nothing, so the escapes it writes are
    // themselves plain text.
    EXPECT_EQ(shown_safely(shown_safely(c.text)), c.shown) << c.text;
  }
}

}  // namespace
}  // namespace vesk::term
