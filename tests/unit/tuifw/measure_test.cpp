#include "tuifw/measure.hpp"

#include <gtest/gtest.h>

namespace vesk::tuifw {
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
      {"a\tb", 3},        // a tab takes one column
      {"a\r\nb\x7f", 2},  // other control characters none
      {"x\xff", 2},        // an invalid byte one
  };
  for (const auto& c : cases) EXPECT_EQ(display_width(c.text), c.width) << c.text;
}

// Every byte belongs to exactly one piece, however an escape sequence ends, and an unfinished
// sequence takes no columns.
TEST(Width, GraphemesCoverEveryByteOfUnfinishedEscapes) {
  for (std::string text : {"\x1b", "a\x1b", "\x1b\x1b", "\x1b[", "\x1b[31", "ab\x1b]0;title",
                           "x\x1b\xc3\xa9", "name_popul\x1b"}) {
    std::string joined;
    for (const auto& g : graphemes(text)) {
      EXPECT_FALSE(g.text.empty()) << text;
      joined += g.text;
    }
    EXPECT_EQ(joined, text);
  }
  EXPECT_EQ(display_width("popul\x1b"), 5u);
  EXPECT_EQ(truncate("abcdef\x1b", 3), "ab…");
}

// An ESC before a character that is not ASCII stands alone and leaves the character whole.
TEST(Width, EscapeBeforeMultiByteCharacter) {
  const std::string text = "\x1b\u2010\u2010x";
  const auto pieces = graphemes(text);
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces[0].text, "\x1b");
  EXPECT_EQ(pieces[1].text, "\u2010");
  EXPECT_EQ(display_width(text), 3u);
  EXPECT_EQ(take_width(text, 1), "\x1b\u2010");
  EXPECT_EQ(truncate(text, 2), "\x1b\u2010…");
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

// Breaks fall at the Unicode opportunities, but only between graphemes.
TEST(Width, LineBreaks) {
  struct Case {
    std::string text;
    std::vector<std::size_t> breaks;
  } cases[] = {
      {"", {0}},
      {"word", {4}},
      {"two  words", {5, 10}},
      {"well-known", {5, 10}},                    // after a hyphen inside a word
      {"日本語", {3, 6, 9}},                       // between ideographs
      {"a\x1b[1 q b", {7, 8}},                    // never inside an escape sequence
      {"e\u0301 x", {4, 5}},                     // after the combining mark, not before it
      {"\U0001F469\u200D\U0001F467 x", {12, 13}},  // a joined emoji stays whole
  };
  for (const auto& c : cases) EXPECT_EQ(line_breaks(c.text), c.breaks) << c.text;
}

// Asked one at a time, the answers are those of the rules: the shortcut for plain words and
// the rules agree, and the shortcut is not taken where the rules forbid the break.
TEST(Width, LastLineBreak) {
  struct Case {
    std::string text;
    std::size_t after, at_most, last;
  } cases[] = {
      {"lorem ipsum dolor", 0, 14, 12},  // inside "dolor": its start
      {"lorem ipsum dolor", 0, 12, 12},  // at its start
      {"lorem ipsum dolor", 0, 11, 6},   // on the space before it
      {"lorem ipsum dolor", 6, 9, 6},    // nothing after `after`
      {"lorem ipsum dolor", 0, 99, 17},  // past the end: the end
      {"see (  note) x", 0, 9, 4},       // none after an opening bracket and spaces: before it
      {"a well-known x", 0, 10, 7},      // after the hyphen, from the rules
      {"x 12 34", 0, 6, 5},
      {"a\x1b[1 qb", 0, 5, 0},            // a space and letters inside an escape sequence
      {"\u65e5\u672c\u8a9e", 0, 7, 6},   // between ideographs
  };
  for (const auto& c : cases) {
    LineBreaks breaks(c.text);
    EXPECT_EQ(breaks.last(c.after, c.at_most), c.last) << c.text << " (" << c.after << ", " << c.at_most << "]";
  }
}

}  // namespace
}  // namespace vesk::tuifw
