/*
 * Tests the table renderer. A Table is built from rows whose first row is the header and is given
 * a border, padding and styles. render(width) narrows columns to fit the width, then cuts each
 * cell line with an ellipsis, or wraps it in the label_value form. fit can run ahead of render(),
 * and a later remove_column keeps the fitted widths. The FitTest cases read the column widths back
 * off the drawn top border.
 */
#include "table/table.hpp"

#include <gtest/gtest.h>

#include "tuifw/measure.hpp"
#include "test_support.hpp"

namespace vesk::table {
namespace {

using test_support::lines_of;

TEST(Table, RoundedLayout) {
  // Each column is its widest text plus one blank on either side, so Name gives 6 and Description
  // 13. Width 80 leaves room, so nothing narrows.
  Table t({{"Name", "Description"}, {"a", "first"}, {"bb", ""}});
  EXPECT_EQ(t.render(80),
            "╭──────┬─────────────╮\n"
            "│ Name │ Description │\n"
            "├──────┼─────────────┤\n"
            "│ a    │ first       │\n"
            "│ bb   │             │\n"
            "╰──────┴─────────────╯");
}

TEST(Table, WithoutHeaderRuleAndMultiLineCells) {
  Table t({{"k", "v1\nv2"}, {"key", "v"}});
  t.border = Border::rounded().without_header_rule();
  EXPECT_EQ(t.render(80),
            "╭─────┬────╮\n"
            "│ k   │ v1 │\n"
            "│     │ v2 │\n"
            "│ key │ v  │\n"
            "╰─────┴────╯");
}

TEST(Table, ControlCharactersShownAsPictures) {
  // A log named with ESC or other control bytes must not send them to the terminal.
  Table t({{"Task"}, {"popul\x1b"}, {"a\x07" "b\x7f"}, {"c\u009b2J"}});
  // Each control byte is drawn as its control picture and U+009B as escaped text, and the column
  // width counts what is drawn: 9 columns plus padding gives 11.
  EXPECT_EQ(t.render(80),
            "╭───────────╮\n"
            "│ Task      │\n"
            "├───────────┤\n"
            "│ popul␛    │\n"
            "│ a␇b␡      │\n"
            "│ c\\u{9b}2J │\n"
            "╰───────────╯");
}

struct FitCase {
  const char* name;
  std::vector<std::size_t> text_widths;  // widest text of each column
  std::size_t width;
  std::vector<std::size_t> columns;      // resulting column widths, padding included
};

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, NarrowsWidestRightmostFirst) {
  const auto& c = GetParam();
  std::vector<std::string> row;
  for (auto w : c.text_widths) row.push_back(std::string(w, 'x'));
  Table t({row});
  t.border = Border::rounded().without_header_rule();
  auto first = lines_of(t.render(c.width))[0];
  // Read the column widths back off the top border.
  std::vector<std::size_t> got;
  std::size_t run = 0;
  // Graphemes are walked rather than bytes because each box-drawing character takes several bytes.
  // A run of ─ ends at each ┬ or at the closing ╮, giving one width per column.
  for (const auto& g : tuifw::graphemes(first)) {
    if (g.text == "─") {
      ++run;
    } else if (g.text == "┬" || g.text == "╮") {
      got.push_back(run);
      run = 0;
    }
  }
  EXPECT_EQ(got, c.columns);
}

// The widths include padding, and each border character adds one column. In equal_rightmost_gives,
// 7 + 7 + 3 = 17 must come down to 12, so five steps alternate between the two columns, rightmost
// first, ending at 5 and 4. In floor_at_padding no column goes below its padding of 2, so the
// table stays wider than 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitTest,
    ::testing::Values(
        // 12 + 42 + 22 + 4 = 80: the description gives until it is as wide as the source,
        // then the two give in turn, the rightmost first.
        FitCase{"spec_example", {10, 40, 20}, 40, {12, 12, 12}},
        FitCase{"narrower_kept", {3, 4}, 40, {5, 6}},
        FitCase{"equal_rightmost_gives", {5, 5}, 12, {5, 4}},
        FitCase{"odd_step", {10, 10, 1}, 20, {7, 6, 3}},
        FitCase{"floor_at_padding", {5, 9, 3}, 3, {2, 2, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Table, CutCellsEndWithEllipsis) {
  Table t({{"Task", "Description"}, {"t", "a long description here"}, {"日本語テキスト", "x"}});
  // Both columns narrow to 8 (text width 6).
  auto out = t.render(19);
  // Border characters take 3 of the 19 columns, leaving 8 for each column. The wide text keeps 日本
  // (4 columns) and the ellipsis, and one blank fills the sixth column.
  EXPECT_EQ(out,
            "╭────────┬────────╮\n"
            "│ Task   │ Descr… │\n"
            "├────────┼────────┤\n"
            "│ t      │ a lon… │\n"
            "│ 日本…  │ x      │\n"
            "╰────────┴────────╯");
  // Every line, borders and cut cells alike, must come out exactly 19 columns wide.
  for (const auto& line : lines_of(out)) EXPECT_EQ(tuifw::display_width(line), 19u) << line;
}

TEST(Table, CutsEachLineOfAMultiLineCell) {
  Table t;
  t.add_row({"a", "short\na much longer line"});
  t.border = Border::none();
  t.padding = {0, 1};
  // Each line of the multi-line cell is cut on its own: the short first line stays whole and only
  // the second ends in an ellipsis.
  EXPECT_EQ(t.render(12), "a short\n  a much l…");
}

TEST(Table, CutToOneAndZero) {
  Table t({{"abc", "abc", "abc"}});
  t.border = Border::none();
  t.padding = {0, 0};
  // The rightmost of equal columns narrows first, so the third reaches 0 and shows nothing, while
  // a column of width 1 holds only the ellipsis. render() without a width keeps the widths that
  // fit chose.
  t.fit(2);  // widths 1, 1, 0
  EXPECT_EQ(t.render(), "……");
}

TEST(Table, StylesCellBeatsRowBeatsColumn) {
  Table t({{"h1", "h2"}, {"a", "b"}, {"", "c"}});
  t.set_column_style(0, term::bright(term::Color::Yellow));
  t.set_column_style(1, term::dim());
  t.set_row_style(0, term::dim());
  t.set_cell_style(1, 1, term::fg(term::Color::Red));
  t.border = Border::none();
  t.padding = {0, 1};
  // The header row's dim replaces both column styles, and the red cell replaces its column's dim.
  // Other cells take their column's style. Each styled text closes its own attribute, padding
  // stays outside it, and the empty cell gets no sequences.
  EXPECT_EQ(t.render(80),
            "\x1b[2mh1\x1b[22m \x1b[2mh2\x1b[22m\n"
            "\x1b[93ma\x1b[39m  \x1b[31mb\x1b[39m\n"
            "   \x1b[2mc\x1b[22m");
}

TEST(Table, BorderlessWrapVariant) {
  // Labels keep their column; the value column narrows and wraps between words.
  Table t = Table::label_value();
  t.add_row({"Name", "task"});
  t.add_row({"Description", "one two three four five six seven eight nine ten eleven twelve"});
  t.add_row({"", ""});
  t.add_row({"Input", "x"});
  t.set_column_style(0, term::dim());
  // The label column is as wide as Description plus a two-blank gap, 13 columns, which leaves 27
  // for values. The value therefore wraps between words, and the empty row renders as an empty
  // line.
  EXPECT_EQ(t.render(40),
            "\x1b[2mName\x1b[22m         task\n"
            "\x1b[2mDescription\x1b[22m  one two three four five six\n"
            "             seven eight nine ten eleven\n"
            "             twelve\n"
            "\n"
            "\x1b[2mInput\x1b[22m        x");
}

TEST(Table, RemoveColumnAfterFit) {
  Table t({{"#", "Id", "Task"}, {"1", "abcdef", "a task with a long name"}});
  t.set_cell_style(1, 2, term::bright(term::Color::Yellow));
  // fit(30) narrows only Task, to 15 columns. Removing the first column afterwards keeps the other
  // widths. The cell style set on column 2 moves with that column and wraps the cut text but not
  // its padding.
  t.fit(30);
  t.remove_column(0);
  EXPECT_EQ(t.render(),
            "╭────────┬───────────────╮\n"
            "│ Id     │ Task          │\n"
            "├────────┼───────────────┤\n"
            "│ abcdef │ \x1b[93ma task with …\x1b[39m │\n"
            "╰────────┴───────────────╯");
}

}  // namespace
}  // namespace vesk::table
