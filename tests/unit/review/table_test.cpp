/*
 * Tests the generic TableView over a small Item type whose three columns get their order, cell
 * text and first sort direction from a TableColExt specialization, and whose identity comes from
 * TableItemId. A Fixture puts one table in a harness, records each activated id and feeds the
 * table a clock that moves only when a test says so, which keeps double-press timing
 * deterministic. The tests cover the drawn frame, sorting by title presses with a stable order, a
 * selection that follows its item across sorts and reloads, paging keys and double-press
 * activation.
 */
#include "review/components/table.hpp"

#include <gtest/gtest.h>

#include "tuifw/harness.hpp"

namespace {

// The id is what TableItemId returns and what the tests read back; task and score are the other
// sort keys.
struct Item {
  std::string id;
  std::string task;
  int score = 0;
};

// The enum order is not the display order: each table adds its columns through col().
enum class Col { Id, Task, Score };

// Appended to every task cell: lets a test grow cells between a layout and a draw.
std::string g_task_suffix;

}  // namespace

namespace vesk::review::components::table {

// The closing return is reached only for a value outside the three enumerators, and it makes such
// rows compare as equal.
template <>
struct TableColExt<Item, Col> {
  static std::weak_ordering cmp(Col c, const Item& a, const Item& b) {
    switch (c) {
      case Col::Id: return a.id <=> b.id;
      case Col::Task: return a.task <=> b.task;
      case Col::Score: return a.score <=> b.score;
    }
    return std::weak_ordering::equivalent;
  }
  // Only Task cells get g_task_suffix, so a test can lengthen those cells alone.
  static tuifw::StyledString fmt(Col c, const Item& i) {
    switch (c) {
      case Col::Id: return i.id;
      case Col::Task: return i.task + g_task_suffix;
      case Col::Score: return std::to_string(i.score);
    }
    return {};
  }
  // Only Score starts descending on its first title press; Id and Task start ascending.
  static bool descending_first(Col c) { return c == Col::Score; }
};

// The table finds the selected item again by this id after a sort and in set_items_with_active.
template <>
struct TableItemId<Item> {
  static std::string id(const Item& i) { return i.id; }
};

namespace {
using tuifw::Harness;
using tuifw::Key;
using Table = TableView<Item, Col>;

const tuifw::Color kBlue = tuifw::Color::dark(tuifw::BaseColor::Blue);

// items(3) gives ids i0, i1, i2, each with task "t" and a score equal to its index (0, 1, 2).
std::vector<Item> items(std::size_t n) {
  std::vector<Item> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back({"i" + std::to_string(i), "t", static_cast<int>(i)});
  return out;
}

// A table as the only layer of a harness screen (its top-left corner at (0, 0)).
struct Fixture {
  Harness h;
  Table* t;
  std::vector<std::string> activated;
  // The time the table's clock returns; it starts at the clock's epoch and moves only through
  // press_at.
  std::chrono::steady_clock::time_point now{};

  // The single render at the end lays the table out, so tests can read widths and rows right away.
  explicit Fixture(Vec2 size, std::vector<Item> its = items(3), bool three_cols = false) : h(size) {
    auto table = std::make_unique<Table>();
    table->col(Col::Id, "Id").col(Col::Task, "Task");
    if (three_cols) table->col(Col::Score, "Score");
    table->on_select([this](const Item& i) {
      activated.push_back(i.id);
      return tuifw::EventResult::consumed();
    });
    table->clock([this] { return now; });
    table->set_items(std::move(its));
    // The pointer is taken before the table moves into the harness root, which owns it from then
    // on; it stays valid as long as h lives.
    t = table.get();
    h.root().add_fullscreen_layer(std::move(table));
    h.render();
  }
  std::string selected() const { return t->selected() ? t->selected()->id : "-"; }
  // The ids in display order.
  std::vector<std::string> ids() const {
    std::vector<std::string> out;
    for (auto i : *t->order()) out.push_back(t->items()[i].id);
    return out;
  }
  // The clock moves before the press, so after_ms is exactly the gap the table sees between two
  // presses.
  void press_at(std::size_t x, std::size_t y, int after_ms = 0) {
    now += std::chrono::milliseconds(after_ms);
    h.press({x, y});
  }
};

TEST(TableView, ColumnsSeparatorsAndFrame) {
  Fixture f({20, 8});
  // Widths 4 and 6 fit "Id" and "Task"/"t"; each cell gets one space of padding on both sides, and
  // the last column is drawn out to the right border.
  EXPECT_EQ(f.t->columns()[0].width, 4u);
  EXPECT_EQ(f.t->columns()[1].width, 6u);
  EXPECT_EQ(f.h.screen(),
            "╭──────┬───────────╮\n"
            "│ Id   │ Task      │\n"
            "├──────┼───────────┤\n"
            "│ i0   │ t         │\n"
            "│ i1   │ t         │\n"
            "│ i2   │ t         │\n"
            "│      │           │\n"
            "╰──────┴───────────╯");
  // The selected row is blue over the whole rows area, also without focus.
  for (std::size_t x = 1; x < 19; ++x) EXPECT_EQ(f.h.style_at({x, 3}).back, kBlue) << x;
  // The highlight covers only the selected row.
  EXPECT_NE(f.h.style_at({1, 4}).back, kBlue);
  // The title text is dim.
  EXPECT_TRUE(f.h.style_at({2, 1}).effects.has(tuifw::Effect::Dim));
}

// Layout fixes the Task width at 6 for "task". The suffix added afterwards makes "task-longer",
// which the draw then cuts with an ellipsis instead of widening the column.
TEST(TableView, CellGrownSinceTheLayoutIsCutWithAnEllipsis) {
  Table t;
  t.col(Col::Task, "Task").col(Col::Id, "Id");
  t.set_items({{"a", "task", 0}});
  t.layout({24, 6});
  EXPECT_EQ(t.columns()[0].width, 6u);
  g_task_suffix = "-longer";
  tuifw::Grid g({24, 6});
  t.draw(tuifw::Printer(g, tuifw::Theme::terminal_default()));
  // g_task_suffix is global, so it is cleared here to keep it out of other tests' cells.
  g_task_suffix.clear();
  EXPECT_EQ(g.row_text(3), "│ task-l…│ a           │");
}

// With no items the header separator joins with "┴", no column lines are drawn, and Down and Enter
// neither select nor activate anything ("-" means no selection).
TEST(TableView, EmptyTableShowsItsMessageAndNoColumnLines) {
  Fixture f({20, 9}, {});
  EXPECT_EQ(f.h.screen(),
            "╭──────┬───────────╮\n"
            "│ Id   │ Task      │\n"
            "├──────┴───────────┤\n"
            "│                  │\n"
            "│                  │\n"
            "│      Empty       │\n"
            "│                  │\n"
            "│                  │\n"
            "╰──────────────────╯");
  EXPECT_EQ(f.selected(), "-");
  f.h.key(Key::Down);
  f.h.key(Key::Enter);
  EXPECT_TRUE(f.activated.empty());
}

// Height 6 leaves two item rows for five items, so the scroll mark "▒" takes the rightmost cell of
// the rows area while the bottom border stays plain.
TEST(TableView, ScrollingTableGetsOnlyTheBottomMarks) {
  Fixture f({20, 6}, items(5));
  EXPECT_EQ(f.h.row(5), "╰──────┴───────────╯");
  EXPECT_EQ(f.h.row(3), "│ i0   │ t        ▒│");
}

// With column starts 0, 7 and 16: x 20 hits Score, which starts descending (2, 1, 0 gives a, b,
// c). x 37 toggles it to ascending. x 8 switches to Task ascending (x, y, z gives c, b, a). x 12
// toggles Task. x 1 sorts by Id ascending.
TEST(TableView, TitlePressSortsByThatColumn) {
  // Scores 2, 0, 1; ids a, c, b.
  Fixture f({40, 8}, {{"a", "z", 2}, {"c", "x", 0}, {"b", "y", 1}}, true);
  // Columns: Id width 4 (s 0), Task 6 (s 7), Score 7 (s 16).
  struct Case {
    std::size_t x;
    std::vector<std::string> ids;
    std::string arrow_text;  // as it reads on the title row
  };
  const Case cases[] = {
      {20, {"a", "b", "c"}, "Score ↑"},   // descending first
      {39 - 2, {"c", "b", "a"}, "Score ↓"},  // the last column reaches the right border
      {8, {"c", "b", "a"}, "Task ↓"},     // ascending: x < y < z
      {12, {"a", "b", "c"}, "Task ↑"},
      {1, {"a", "b", "c"}, "Id ↓"},
  };
  for (const auto& c : cases) {
    f.press_at(c.x, 1);
    EXPECT_EQ(f.ids(), c.ids) << c.x;
    EXPECT_NE(f.h.row(1).find(c.arrow_text), std::string::npos) << f.h.row(1);
  }
  // Separators and the border sort nothing.
  for (std::size_t x : {0u, 7u, 39u}) {
    auto before = f.t->sort();
    f.press_at(x, 1);
    EXPECT_EQ(f.t->sort(), before) << x;
  }
}

// "aaa" sorts before "same", so ascending gives c, a, b. Descending gives a, b, c: the tied a and
// b keep their listing order and are not reversed.
TEST(TableView, EqualCellsKeepTheirListingOrderInBothDirections) {
  Fixture f({30, 8}, {{"a", "same", 0}, {"b", "same", 0}, {"c", "aaa", 0}});
  f.t->set_sort(Direction::Ascending, Col::Task);
  f.h.render();
  EXPECT_EQ(f.ids(), (std::vector<std::string>{"c", "a", "b"}));
  f.t->set_sort(Direction::Descending, Col::Task);
  f.h.render();
  EXPECT_EQ(f.ids(), (std::vector<std::string>{"a", "b", "c"}));
}

// After Down, "c" is at row 1. Task ascending moves it to row 0 (screen y 3), and descending moves
// it to row 2 (y 5); the highlight follows it each time.
TEST(TableView, SelectionFollowsItsItemAcrossSorts) {
  Fixture f({40, 10}, {{"a", "z", 2}, {"c", "x", 0}, {"b", "y", 1}}, true);
  f.h.key(Key::Down);
  EXPECT_EQ(f.selected(), "c");
  f.press_at(8, 1);  // by Task: c, b, a
  EXPECT_EQ(f.selected(), "c");
  EXPECT_EQ(f.t->selected_row(), 0u);
  EXPECT_EQ(f.h.style_at({2, 3}).back, kBlue);
  f.press_at(8, 1);  // descending: a, b, c
  EXPECT_EQ(f.t->selected_row(), 2u);
  EXPECT_EQ(f.h.style_at({2, 5}).back, kBlue);
  EXPECT_NE(f.h.style_at({2, 3}).back, kBlue);
}

// The page is the visible row count minus one, but at least 1. Height 24 shows 20 rows, giving 19;
// height 6 shows 2, giving 1; height 3 still gives 1. PageUp stops at row 0.
TEST(TableView, KeysMoveTheSelectionAndPage) {
  struct Case {
    std::size_t height;
    std::size_t page;
  };
  for (const auto& c : {Case{24, 19}, Case{6, 1}, Case{3, 1}}) {
    Fixture f({30, c.height}, items(50));
    EXPECT_EQ(f.t->page(), c.page);
    f.h.key(Key::PageDown);
    EXPECT_EQ(f.t->selected_row(), c.page);
    f.h.key(Key::PageDown);
    f.h.key(Key::PageUp);
    EXPECT_EQ(f.t->selected_row(), c.page);
    f.h.key(Key::PageUp);
    f.h.key(Key::PageUp);
    EXPECT_EQ(f.t->selected_row(), 0u);
  }
  // With 10 items and 4 visible rows, Down stops at i9 and the offset becomes 6 = 10 - 4, showing
  // i6 to i9.
  Fixture f({30, 8}, items(10));  // 4 rows visible
  f.h.key(Key::Up);
  EXPECT_EQ(f.t->selected_row(), 0u);
  EXPECT_EQ(f.t->core().offset().y, 0u);
  for (int i = 0; i < 20; ++i) f.h.key(Key::Down);
  EXPECT_EQ(f.selected(), "i9");
  // The selected row was scrolled into view, and Down at the end was kept from the core.
  EXPECT_EQ(f.t->core().offset().y, 6u);
  EXPECT_NE(f.h.row(6).find("i9"), std::string::npos);
  // Home scrolls back to the top but leaves the selection on i9, and Enter still activates the
  // off-screen selected item.
  f.h.key(Key::Home);
  EXPECT_EQ(f.t->core().offset().y, 0u);
  EXPECT_EQ(f.selected(), "i9");
  f.h.key(Key::Enter);
  EXPECT_EQ(f.activated, std::vector<std::string>{"i9"});
}

// Rows start at screen y 3. A second press on the same row activates only if it comes less than
// 500 ms after the first; a press on another row starts over. After an activation the count
// restarts, so the third press only selects and the fourth activates again.
TEST(TableView, DoublePressActivatesOnce) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::size_t, int>> presses;  // (row, ms after the previous press)
    std::vector<std::string> activated;
    std::string selected;
  };
  const Case cases[] = {
      {"300 ms apart", {{1, 0}, {1, 300}}, {"i1"}, "i1"},
      {"499 ms apart", {{1, 0}, {1, 499}}, {"i1"}, "i1"},
      {"500 ms apart", {{1, 0}, {1, 500}}, {}, "i1"},
      {"600 ms apart", {{1, 0}, {1, 600}}, {}, "i1"},
      {"other row", {{3, 0}, {4, 100}}, {}, "i4"},
      {"third press", {{2, 0}, {2, 100}, {2, 100}}, {"i2"}, "i2"},
      {"fourth press", {{2, 0}, {2, 100}, {2, 100}, {2, 100}}, {"i2", "i2"}, "i2"},
  };
  for (const auto& c : cases) {
    Fixture f({30, 12}, items(5));
    for (auto [row, ms] : c.presses) f.press_at(5, 3 + row, ms);
    EXPECT_EQ(f.activated, c.activated) << c.name;
    EXPECT_EQ(f.selected(), c.selected) << c.name;
  }
}

// Selecting i8 among 10 items with 4 visible scrolls to offset 5, which puts i8 on the last
// visible row. An unknown id falls back to row 0. Plain set_items resets the selection to the
// first row even when the old item is still present.
TEST(TableView, NewItemsKeepTheActiveOne) {
  Fixture f({30, 8}, items(10));
  f.t->set_items_with_active(items(10), "i8");
  f.h.render();
  EXPECT_EQ(f.selected(), "i8");
  EXPECT_NE(f.h.screen().find("i8"), std::string::npos);
  EXPECT_EQ(f.t->core().offset().y, 5u);
  f.t->set_items_with_active(items(10), "nope");
  f.h.render();
  EXPECT_EQ(f.t->selected_row(), 0u);
  EXPECT_EQ(f.selected(), "i0");
  f.h.key(Key::Down);
  f.t->set_items(items(2));
  f.h.render();
  EXPECT_EQ(f.selected(), "i0");
}

}  // namespace
}  // namespace vesk::review::components::table
