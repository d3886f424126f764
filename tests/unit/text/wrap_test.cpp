#include "text/wrap.hpp"

#include <gtest/gtest.h>

#include "tuifw/measure.hpp"

namespace vesk::text {
namespace {

struct WrapCase {
  const char* name;
  std::string text;
  std::size_t width;
  std::vector<std::string> lines;
};

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, Lines) {
  const auto& c = GetParam();
  EXPECT_EQ(wrap(c.text, c.width), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTest,
    ::testing::Values(
        WrapCase{"fits", "hello world", 20, {"hello world"}},
        WrapCase{"empty", "", 10, {""}},
        WrapCase{"line_breaks_kept", "a\n\nb c\n", 10, {"a", "", "b c", ""}},
        WrapCase{"paragraphs_alone", "aa bb\ncc dd ee", 5, {"aa bb", "cc dd", "ee"}},
        // Greedy filling gives "aaa bb" / "cc" / "ddddd"; balancing the gaps moves "bb" down.
        WrapCase{"optimal_not_greedy", "aaa bb cc ddddd", 6, {"aaa", "bb cc", "ddddd"}},
        WrapCase{"trailing_blanks_dropped", "a    b   ", 3, {"a", "b"}},
        WrapCase{"hyphenated_word", "well-known", 6, {"well-", "known"}},
        WrapCase{"overlong_word_broken", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        WrapCase{"overlong_word_then_words", "xx abcdefgh y", 5, {"xx", "abcde", "fgh y"}},
        WrapCase{"wide_characters", "日本語テキスト", 6, {"日本語", "テキス", "ト"}},
        WrapCase{"emoji", "😀😀 ab", 4, {"😀😀", "ab"}},
        WrapCase{"emoji_sequence_not_split", "👩‍👩‍👧x 👩‍👩‍👧y", 3, {"👩‍👩‍👧x", "👩‍👩‍👧y"}},
        WrapCase{"zero_width_counts_as_one", "ab", 0, {"a", "b"}},
        WrapCase{"indentation_kept", "  ab cd", 5, {"  ab", "cd"}},
        WrapCase{"indentation_too_wide_alone", "    abcdef", 3, {"", "abc", "def"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Wrap, NoLineWiderThanWidth) {
  const std::string text =
      "The quick brown fox jumps over the lazy dog, then rests for a very long while near "
      "the riverbank, contemplating state-of-the-art philosophies of extraordinarily "
      "long-winded sentences.";
  for (std::size_t width : {5u, 8u, 13u, 21u, 34u, 55u, 89u}) {
    for (const auto& line : wrap(text, width)) {
      EXPECT_LE(tuifw::display_width(line), width) << "width " << width << ": " << line;
      EXPECT_FALSE(line.ends_with(" "));
    }
  }
}

TEST(Wrap, WideWidthsKeepLinesWithinBounds) {
  // With a gap of more than 50 columns left open the alternative would be one column of
  // overflow; a line must still never stick out.
  std::string text = std::string(40, 'a') + " " + std::string(100, 'b');
  for (const auto& line : wrap(text, 100)) EXPECT_LE(tuifw::display_width(line), 100u);
}

// Texts of many pieces that take no columns: the result is the whole text on one line, and
// the time grows linearly (2 MB here; quadratic growth would run into the test timeout).
TEST(Wrap, ZeroWidthPiecesStayLinear) {
  std::string text;
  while (text.size() < (2u << 20)) text += "\u0301\u200b";
  EXPECT_EQ(wrap(text, 80), std::vector<std::string>{text});
  EXPECT_EQ(wrap("ab\u200b\u200bcd\u200b ef", 4), (std::vector<std::string>{"ab\u200b\u200bcd\u200b", "ef"}));
}

// An escape sequence holding a blank is never broken at the blank: its pieces would be
// measured as other sequences and the text after it hidden from the line-fitting.
TEST(Wrap, BreaksFallBetweenGraphemesOnly) {
  for (const auto& line : wrap("\x1b[0< \x1b]abcdefgh ij", 4)) EXPECT_LE(tuifw::display_width(line), 4u) << line;
}

TEST(Wrap, FillJoinsLines) { EXPECT_EQ(fill("aa bb cc", 5), "aa bb\ncc"); }

}  // namespace
}  // namespace vesk::text
