#include "tuifw/printer.hpp"

#include <gtest/gtest.h>

#include "tuifw/harness.hpp"
#include "tuifw/runner.hpp"

namespace vesk::tuifw {
namespace {

TEST(Vec2, SubtractionStopsAtZero) {
  EXPECT_EQ(Vec2(3, 1) - Vec2(1, 5), Vec2(2, 0));
  EXPECT_EQ(Rect::from_size({2, 3}, {4, 1}), (Rect{{2, 3}, {5, 3}}));
  EXPECT_EQ(Rect::from_corners({5, 1}, {2, 4}), (Rect{{2, 1}, {5, 4}}));
}

TEST(Printer, OffsetCropAndContentOffsetClip) {
  struct Case {
    const char* name;
    std::function<Printer(const Printer&)> sub;
    std::string row0, row1;
  };
  const Case cases[] = {
      {"moved right and down", [](const Printer& p) { return p.offset({2, 1}); }, "", "  abcdef"},
      {"cropped to 3 columns", [](const Printer& p) { return p.cropped({3, 1}); }, "abc", ""},
      {"content offset hides the first two columns and the row",
       [](const Printer& p) { return p.content_offset({2, 0}); }, "cdef", ""},
      {"moved into a scrolled printer skips through the content offset",
       [](const Printer& p) { return p.content_offset({0, 1}).offset({0, 1}); }, "abcdef", ""},
      {"moved then cropped", [](const Printer& p) { return p.offset({5, 0}).cropped({2, 2}); }, "     ab", ""},
  };
  for (const auto& c : cases) {
    Grid g({8, 2});
    Theme t;
    Printer p(g, t);
    c.sub(p).print({0, 0}, "abcdef");
    EXPECT_EQ(grid_text(g).substr(0, grid_text(g).find('\n')), c.row0) << c.name;
    std::string text = grid_text(g);
    auto nl = text.find('\n');
    EXPECT_EQ(nl == std::string::npos ? "" : text.substr(nl + 1), c.row1) << c.name;
  }
}

TEST(Printer, WideCharactersAreDrawnWholeOrNotAtAll) {
  Grid g({5, 1});
  Theme t;
  Printer p(g, t);
  p.print({0, 0}, "a漢b");  // 漢 takes two cells
  EXPECT_EQ(g.row_text(0), "a漢b ");
  EXPECT_TRUE(g.at({2, 0}).continuation());
  // Cut at the right edge: the wide character does not fit whole and is left out.
  Grid g2({3, 1});
  Printer(g2, t).print({0, 0}, "ab漢");
  EXPECT_EQ(g2.row_text(0), "ab ");
  // Overwriting half of a wide character blanks the other half.
  Printer(g, t).print({2, 0}, "x");
  EXPECT_EQ(g.row_text(0), "a xb ");
  // A combining mark joins the previous cell.
  Grid g3({3, 1});
  Printer(g3, t).print({0, 0}, "e\u0301x");
  EXPECT_EQ(g3.at({0, 0}).text, "e\u0301");
  EXPECT_EQ(g3.at({1, 0}).text, "x");
}

// The printer steps by the graphemes that the widths are measured by, so what is drawn takes
// the columns that were measured, and nothing but text reaches the terminal.
TEST(Printer, DrawsGraphemesAsMeasured) {
  struct Case {
    const char* in;
    const char* row;
  };
  const Case cases[] = {
      {"\x1b[31mred\x1b[0m!", "red!      "},                         // escape sequences dropped whole
      {"a\tb", "a b       "},                                         // a tab is one blank column
      {"a\rb\x07" "c\u0085d", "abcd      "},                           // control characters dropped
      {"x\xffy", "x\uFFFDy       "},                                  // a byte that is not UTF-8
      {"\U0001F469\u200D\U0001F469\u200D\U0001F467|", "\U0001F469\u200D\U0001F469\u200D\U0001F467|       "},  // one wide cell
      {"\u2764\uFE0F|", "\u2764\uFE0F|       "},                       // emoji presentation: two columns
  };
  Theme t;
  for (const auto& c : cases) {
    Grid g({10, 1});
    Printer(g, t).print({0, 0}, c.in);
    EXPECT_EQ(g.row_text(0), c.row) << c.in;
    const std::string row = g.row_text(0);
    EXPECT_EQ(display_width(c.in), display_width(row.substr(0, row.find_last_not_of(' ') + 1))) << c.in;
  }
}

TEST(Printer, StylesResolveAgainstThePaletteAndInherit) {
  Grid g({4, 1});
  Theme t = Theme::terminal_default();
  t[PaletteColor::Highlight] = Color::light(BaseColor::Blue);
  Printer p(g, t);
  p.with_style(Style::highlight(), [](const Printer& q) {
    q.with_style(Style(ColorStyle::front_only(ColorType::of(Color::dark(BaseColor::Red))), Effect::Bold),
                 [](const Printer& r) { r.print({0, 0}, "x"); });
  });
  const auto& s = g.at({0, 0}).style;
  EXPECT_EQ(s.front, Color::dark(BaseColor::Red));
  EXPECT_EQ(s.back, Color::light(BaseColor::Blue));  // inherited from the highlight scope
  EXPECT_TRUE(s.effects.has(Effect::Bold));
  // Border scopes: none draws nothing.
  t.borders = BorderStyle::None;
  Grid g2({4, 4});
  Printer(g2, t).print_box({0, 0}, {4, 4}, false);
  EXPECT_EQ(grid_text(g2), "");
}

TEST(Text, WrapsAtWordsAndSplitsLongWords) {
  auto bytes = [](std::string_view s) { return s.size(); };
  struct Case {
    std::string in;
    std::size_t width;
    std::vector<std::string_view> out;
  };
  const Case cases[] = {
      {"", 10, {""}},
      {"short", 10, {"short"}},
      {"aaa bbb ccc ddd", 7, {"aaa bbb", "ccc ddd"}},
      {"aaa  bbb", 4, {"aaa", "bbb"}},
      {"abcdefghij kl", 4, {"abcd", "efgh", "ij", "kl"}},
      {"a well-known fact", 7, {"a well-", "known", "fact"}},
      {"\x1b[1 q ab", 5, {"\x1b[1 q", "ab"}},  // bytes: the escape is one piece
      {"e\u0301e\u0301e\u0301", 3, {"e\u0301", "e\u0301", "e\u0301"}},  // split between graphemes
  };
  for (const auto& c : cases) EXPECT_EQ(wrap_line(c.in, c.width, bytes), c.out) << c.in;
}

// A long run without a blank is measured a few times over in all, not again for every piece
// cut from it; its pieces are as wide as the width.
TEST(Text, WrappingALongRunMeasuresItOnce) {
  const std::string run(100000, 'x');
  std::size_t measured = 0;
  const auto pieces = wrap_line(run, 80, [&](std::string_view s) {
    measured += s.size();
    return display_width(s);
  });
  ASSERT_EQ(pieces.size(), 1250u);
  EXPECT_EQ(pieces.back(), std::string(80, 'x'));
  EXPECT_LE(measured, 3 * run.size());
}

TEST(RenderDiff, WritesOnlyChangedCells) {
  Grid a({3, 1}), b({3, 1});
  Theme t;
  Printer(b, t).print({1, 0}, "x");
  std::string out = render_diff(&a, b, false);
  EXPECT_NE(out.find("\x1b[1;2H"), std::string::npos);
  EXPECT_NE(out.find("x"), std::string::npos);
  EXPECT_EQ(render_diff(&b, b, false), "");
  EXPECT_EQ(render_diff(&b, b, true).rfind("\x1b[0m\x1b[2J", 0), 0u);
}

}  // namespace
}  // namespace vesk::tuifw
