#include "term/width.hpp"

#include <gtest/gtest.h>

namespace vesk::term {
namespace {

TEST(Width, DisplayWidths) {
  struct Case {
    std::string text;
    std::size_t width;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"日本", 4},
      {"é", 1},            // e and a combining acute accent
      {"😀", 2},
      {"👍🏽", 2},           // with a skin-tone modifier
      {"👩‍👩‍👧", 2},          // joined by zero-width joiners
      {"❤️", 2},           // text symbol asking for emoji presentation
      {"🇩🇪", 2},           // flag
      {"\x1b[2mdim\x1b[22m", 3},
      {"…", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(display_width(c.text), c.width) << c.text;
}

TEST(Width, Truncate) {
  struct Case {
    std::string text;
    std::size_t width;
    std::string out;
  } cases[] = {
      {"abcdef", 6, "abcdef"}, {"abcdef", 5, "abcd…"}, {"abcdef", 1, "…"},
      {"abcdef", 0, ""},       {"日本語", 4, "日…"},     {"😀😀", 3, "😀…"},
      {"👩‍👩‍👧ab", 2, "…"},
  };
  for (const auto& c : cases) EXPECT_EQ(truncate(c.text, c.width), c.out) << c.text << " " << c.width;
}

}  // namespace
}  // namespace vesk::term
