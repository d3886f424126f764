/*
 * Exercises the page layout, which stacks its children from the top, gives each the full width and
 * the height it asks for, and cuts off whatever runs past the bottom. It keeps one focused child
 * index and moves it with Tab, Shift+Tab, Up and Down over focusable children; a mouse press or
 * wheel on a child also moves it there. Events go on to the focused child with positions relative
 * to that child's top. Sizes reported by the children are remembered until a child needs a
 * relayout or a new child is added, and drawing skips children outside the visible rows.
 */
#include "tui/views/page_layout.hpp"

#include <gtest/gtest.h>

#include "tui/probe.hpp"
#include "tuifw/harness.hpp"

namespace vesk::tui::views::page_layout {
namespace {

using test::Probe;
using tuifw::Key;
using tuifw::MouseKind;

// Builds a layout of 3-wide probes from (height, focusable) pairs and keeps raw pointers to them,
// while the layout owns the probes.
struct Stack {
  PageLayout layout;
  std::vector<Probe*> kids;
  explicit Stack(std::vector<std::pair<std::size_t, bool>> heights) {
    for (auto [h, focusable] : heights) {
      Probe* p;
      layout.add_child(test::probe(p, {3, h}, focusable));
      kids.push_back(p);
    }
  }
};

TEST(PageLayout, EmptyLayout) {
  PageLayout l;
  EXPECT_EQ(l.required_size({10, 10}), (Vec2{0, 0}));
  EXPECT_EQ(tuifw::grid_text(tuifw::draw_view(l, {4, 4})), "");
  EXPECT_FALSE(l.on_event(Event::key_event(Key::Tab)).is_consumed());
  EXPECT_FALSE(l.take_focus(Direction::None));
  EXPECT_FALSE(l.focus_view("x"));
  // Rect holds inclusive corners, so the whole 5 by 3 area of an empty layout runs from (0, 0) to
  // (4, 2).
  EXPECT_EQ(l.important_area({5, 3}), (Rect{{0, 0}, {4, 2}}));
  EXPECT_FALSE(l.set_focus_index(0));
}

TEST(PageLayout, GivesFullWidthAndAskedHeightsFromTheTop) {
  struct Case {
    Vec2 size;
    std::vector<Vec2> got;
    std::vector<std::size_t> rows;  // where each child is drawn
  };
  // Children asking for 2, 3 and 4 rows start at rows 0, 2 and 5. In 4 rows the second child is
  // cut to 2, and the third, starting at row 4, gets 0. In 20 rows each child gets what it asked
  // for and the rest stays empty.
  const Case cases[] = {
      {{10, 6}, {{10, 2}, {10, 3}, {10, 1}}, {0, 2, 5}},
      {{10, 4}, {{10, 2}, {10, 2}, {10, 0}}, {0, 2, 4}},
      {{40, 20}, {{40, 2}, {40, 3}, {40, 4}}, {0, 2, 5}},
  };
  for (const auto& c : cases) {
    Stack s({{2, true}, {3, true}, {4, true}});
    // The size asked for is the widest child by the sum of the heights, 3 by 9, whatever the
    // constraint.
    EXPECT_EQ(s.layout.required_size(c.size), (Vec2{3, 9}));
    tuifw::Grid g(c.size);
    s.layout.layout(c.size);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(s.kids[i]->laid_out, c.got[i]) << c.size << " child " << i;
      s.kids[i]->label = std::string(1, static_cast<char>('a' + i));
    }
    s.layout.draw(tuifw::Printer(g, tuifw::Theme{}));
    for (std::size_t i = 0; i < 3; ++i) {
      // A child with no rows inside the area draws nothing, so only the visible children are
      // checked.
      if (c.rows[i] < c.size.y && c.got[i].y > 0) {
        EXPECT_EQ(g.at({0, c.rows[i]}).text, std::string(1, static_cast<char>('a' + i))) << c.size;
      }
    }
    // Only the focused child draws focused.
    EXPECT_TRUE(s.kids[0]->drawn_focused);
    EXPECT_FALSE(s.kids[1]->drawn_focused);
  }
}

TEST(PageLayout, DrawsOnlyTheChildrenThatReachTheVisibleArea) {
  Stack s({{3, true}, {3, true}, {3, true}, {3, true}, {3, true}, {3, true}});
  for (std::size_t i = 0; i < s.kids.size(); ++i) s.kids[i]->label = std::to_string(i);
  s.layout.required_size({3, 18});
  s.layout.layout({3, 18});
  // View rows 4 to 9 are visible: the second half of child 1, child 2 and the first of child 3.
  tuifw::Grid grid({3, 6});
  const auto theme = tuifw::Theme::terminal_default();
  s.layout.draw(tuifw::Printer(grid, theme).inner_size({3, 18}).content_offset({0, 4}));
  // Each label sits in its child's first row. Child 1's first row, row 3, is scrolled off; child
  // 2's row 6 shows as grid row 2, and child 3's row 9 shows as grid row 5.
  EXPECT_EQ(tuifw::grid_text(grid), "\n\n2\n\n\n3");
  std::vector<std::size_t> draws;
  for (auto* k : s.kids) draws.push_back(k->draws);
  EXPECT_EQ(draws, (std::vector<std::size_t>{0, 1, 1, 1, 0, 0}));
}

TEST(PageLayout, MouseFocusGrab) {
  struct Case {
    const char* name;
    Event event;
    std::size_t focus;
    std::size_t lost_first;
  };
  // Child 0 covers rows 0 and 1, and child 1 covers rows 2 to 4, so row 4 hits child 1 and row 7
  // hits no child. Only a press or a wheel moves the focus, and each move sends child 0 a
  // focus-lost.
  const Case cases[] = {
      {"press on the second child", Event::mouse_event(MouseKind::Press, {0, 4}), 1, 1},
      {"wheel on the second child", Event::mouse_event(MouseKind::WheelDown, {5, 2}), 1, 1},
      {"press below all children", Event::mouse_event(MouseKind::Press, {0, 7}), 0, 0},
      {"release never moves the focus", Event::mouse_event(MouseKind::Release, {0, 4}), 0, 0},
      {"hold never moves the focus", Event::mouse_event(MouseKind::Hold, {0, 4}), 0, 0},
  };
  for (const auto& c : cases) {
    Stack s({{2, true}, {3, true}});
    s.layout.layout({10, 10});
    s.layout.on_event(c.event);
    EXPECT_EQ(s.layout.focus_index(), c.focus) << c.name;
    EXPECT_EQ(s.kids[0]->focus_lost, c.lost_first) << c.name;
    // The event always goes on to the focused child, relative to it.
    Probe* target = s.kids[c.focus];
    ASSERT_EQ(target->events.size(), 1u) << c.name;
    // Child 1 starts at row 2, so its events carry an offset of (0, 2).
    EXPECT_EQ(target->events[0].offset, (Vec2{0, c.focus == 1 ? 2u : 0u})) << c.name;
  }
}

TEST(PageLayout, KeyFocusMoves) {
  struct Case {
    const char* name;
    std::size_t start;
    Event event;
    bool consumed;
    std::size_t focus;
  };
  // Child 1 cannot take the focus, so Down and Tab from child 0 land on child 2; a move past
  // either end is not consumed.
  const Case cases[] = {
      {"down skips an unfocusable child", 0, Event::key_event(Key::Down), true, 2},
      {"tab forward", 0, Event::key_event(Key::Tab), true, 2},
      {"tab on the last child is ignored", 2, Event::key_event(Key::Tab), false, 2},
      {"shift+tab back", 2, Event::shift(Key::Tab), true, 0},
      {"up on the first child is ignored", 0, Event::key_event(Key::Up), false, 0},
      {"shift+tab on the first is ignored", 0, Event::shift(Key::Tab), false, 0},
      {"other keys are ignored", 0, Event::key_event(Key::Left), false, 0},
  };
  for (const auto& c : cases) {
    Stack s({{1, true}, {1, false}, {1, true}});
    s.layout.layout({10, 3});
    if (c.start) {
      ASSERT_TRUE(s.layout.set_focus_index(c.start));
    }
    auto r = s.layout.on_event(c.event);
    EXPECT_EQ(r.is_consumed(), c.consumed) << c.name;
    EXPECT_EQ(s.layout.focus_index(), c.focus) << c.name;
  }
}

TEST(PageLayout, TakeFocusSearchOrder) {
  Stack s({{1, true}, {1, true}, {1, true}, {1, true}});
  ASSERT_TRUE(s.layout.set_focus_index(2));
  for (auto* k : s.kids) k->focus_requests.clear();
  s.kids[2]->focusable = false;
  // With no direction the search starts at the focused index 2 and goes forward. Child 2 now
  // refuses, so child 3 takes the focus and children 0 and 1 are never asked.
  ASSERT_TRUE(s.layout.take_focus(Direction::None));
  EXPECT_TRUE(s.kids[0]->focus_requests.empty());
  EXPECT_TRUE(s.kids[1]->focus_requests.empty());
  EXPECT_EQ(s.layout.focus_index(), 3u);
  // From below: searched from the last child backwards.
  s.kids[3]->focusable = false;
  // Down searches from the last child backwards: children 3 and 2 refuse, so child 1 takes the
  // focus.
  ASSERT_TRUE(s.layout.take_focus(Direction::Down));
  EXPECT_EQ(s.layout.focus_index(), 1u);
  EXPECT_EQ(s.kids[3]->focus_lost, 0u);  // no focus-lost when the layout takes focus
}

TEST(PageLayout, SetFocusIndexAndFocusByName) {
  PageLayout l;
  Probe* a;
  Probe* b;
  l.add_child(test::probe(a));
  l.add_child(tuifw::named("b", test::probe(b)));
  EXPECT_TRUE(l.set_focus_index(0));
  EXPECT_EQ(a->focus_lost, 0u);  // already focused: no focus-lost
  // With two children, index 2 is out of range and is refused.
  EXPECT_FALSE(l.set_focus_index(2));
  EXPECT_TRUE(l.focus_view("b"));
  EXPECT_EQ(l.focus_index(), 1u);
  EXPECT_EQ(a->focus_lost, 1u);
  EXPECT_FALSE(l.focus_view("nothing"));
  l.clear();
  // Clearing drops every child and resets the focus index to 0.
  EXPECT_EQ(l.focus_index(), 0u);
  EXPECT_EQ(l.len(), 0u);
}

TEST(PageLayout, ImportantAreaIsTheFocusedChildsMovedDown) {
  Stack s({{2, true}, {3, true}});
  s.kids[1]->important = Rect{{1, 1}, {2, 1}};
  s.layout.layout({10, 10});
  ASSERT_TRUE(s.layout.set_focus_index(1));
  // The focused child starts at row 2, so its important rows move from 1 to 3 while the columns
  // stay.
  EXPECT_EQ(s.layout.important_area({10, 10}), (Rect{{1, 3}, {2, 3}}));
}

// A probe that needs a relayout only when told, and counts its draws.
struct Settled : Probe {
  bool changed = false;
  // This counter hides Probe's own draws field; the test reads it through Settled pointers.
  mutable std::size_t draws = 0;
  using Probe::Probe;
  // Reports a relayout need only after a test sets changed, and layout clears the flag again, so
  // the layout's size cache can be tested.
  bool needs_relayout() const override { return changed; }
  void layout(Vec2 s) override {
    Probe::layout(s);
    changed = false;
  }
  void draw(const tuifw::Printer& p) const override {
    ++draws;
    Probe::draw(p);
  }
};

TEST(PageLayout, AsksItsChildrenAgainOnlyAfterAChange) {
  PageLayout l;
  std::vector<Settled*> kids;
  for (int i = 0; i < 3; ++i) {
    auto k = std::make_unique<Settled>(Vec2{5, 10});
    kids.push_back(k.get());
    l.add_child(std::move(k));
  }
  auto asked = [&] {
    std::size_t n = 0;
    for (auto* k : kids) n += k->constraints.size();
    return n;
  };
  EXPECT_TRUE(l.needs_relayout());
  // Three 10-row children add up to exactly 30 rows.
  EXPECT_EQ(l.required_size({20, 30}), (Vec2{5, 30}));
  l.layout({20, 30});
  EXPECT_FALSE(l.needs_relayout());
  EXPECT_EQ(l.required_size({20, 30}), (Vec2{5, 30}));
  EXPECT_EQ(l.required_size({18, 30}), (Vec2{5, 30}));
  // Records how many constraints the children have been asked so far, so later calls can be
  // checked against it.
  const std::size_t settled = asked();
  // The last two constraints are answered from memory, and the same layout is not done again.
  EXPECT_EQ(l.required_size({20, 30}), (Vec2{5, 30}));
  EXPECT_EQ(l.required_size({18, 30}), (Vec2{5, 30}));
  l.layout({20, 30});
  EXPECT_EQ(asked(), settled);

  kids[1]->changed = true;  // a child that changed makes the layout ask them all again
  kids[1]->want = {5, 4};
  EXPECT_TRUE(l.needs_relayout());
  // The changed child now asks for 4 rows: 10 + 4 + 10 = 24.
  EXPECT_EQ(l.required_size({20, 30}), (Vec2{5, 24}));
  l.layout({20, 30});
  EXPECT_EQ(kids[2]->laid_out, (Vec2{20, 10}));
  l.add_child(std::make_unique<Settled>(Vec2{5, 1}));
  EXPECT_TRUE(l.needs_relayout());
  l.layout({20, 30});
  // The added 1-row child brings the sum to 25.
  EXPECT_EQ(l.required_size({20, 30}), (Vec2{5, 25}));

  // Only the children in view are drawn: rows 11 and 12 show the second child alone.
  tuifw::Grid g({20, 2});
  for (auto* k : kids) k->draws = 0;
  // The children occupy rows 0 to 9, 10 to 13 and 14 to 23, so rows 11 and 12 lie inside the
  // second child only.
  l.draw(tuifw::Printer(g, tuifw::Theme{}).content_offset({0, 11}).inner_size({20, 30}));
  EXPECT_EQ(kids[0]->draws, 0u);
  EXPECT_EQ(kids[1]->draws, 1u);
  EXPECT_EQ(kids[2]->draws, 0u);
}

}  // namespace
}  // namespace vesk::tui::views::page_layout
