/*
 * Checks the plain text view's sizing and wrapping, then a scroll view over a page layout of
 * probes. The scroll view tests cover when it shows a bar, when it takes the focus, how keys move
 * its offset, and how focusing a child scrolls that child into view.
 */
#include "tui/views/scroll_view.hpp"

#include <gtest/gtest.h>

#include "tui/probe.hpp"
#include "tui/views/page_layout.hpp"
#include "tui/views/plain_text.hpp"
#include "tuifw/harness.hpp"

namespace vesk::tui::views {
namespace {

using plain_text::PlainTextView;
using scroll_view::ScrollView;
using test::Probe;
using tuifw::Direction;
using tuifw::Event;
using tuifw::Key;
using tuifw::Vec2;

TEST(PlainTextView, SplitsAtLineFeedsAndCountsBytes) {
  struct Case {
    std::string text;
    Vec2 size;
  };
  // Lines split only at line feeds, and widths count bytes. "é" is two bytes wide, a trailing line
  // feed adds an empty last line, empty text is one empty line, and a carriage return is kept.
  const Case cases[] = {
      {"a\nb\n", {1, 3}},
      {"", {0, 1}},
      {"é", {2, 1}},
      {"x\r\nyy", {2, 2}},  // the carriage return stays and counts
  };
  for (const auto& c : cases) {
    PlainTextView v(c.text, false);
    EXPECT_EQ(v.required_size({1, 1}), c.size) << c.text;
  }
}

TEST(PlainTextView, WrapsOnlyWhenTheConstraintChanges) {
  PlainTextView v("aaaa bbbb cccc dddd eeeee", true);
  Vec2 s = v.required_size({10, 5});
  ASSERT_TRUE(v.wrapped_lines());
  for (const auto& piece : *v.wrapped_lines()) EXPECT_LE(piece.size(), 10u);
  // Wrapping at 10 gives "aaaa bbbb", "cccc dddd" and "eeeee", so the size is 9 wide and 3 high.
  EXPECT_EQ(s, (Vec2{9, 3}));
  // The address of the wrapped lines' storage shows whether they were built again.
  const auto* before = v.wrapped_lines()->data();
  EXPECT_EQ(v.required_size({10, 5}), s);
  EXPECT_EQ(v.wrapped_lines()->data(), before);  // not wrapped again
  EXPECT_EQ(v.required_size({10, 6}), s);  // wrapped again, same result
  EXPECT_EQ(tuifw::grid_text(tuifw::draw_view(v, {10, 3})), "aaaa bbbb\ncccc dddd\neeeee");
}

// Names the children c0, c1 and so on so that focus_view can find them; each probe is 4 wide.
std::unique_ptr<ScrollView> over_layout(std::vector<Probe*>& kids, std::vector<std::pair<std::size_t, bool>> rows) {
  auto layout = std::make_unique<page_layout::PageLayout>();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Probe* p;
    auto pv = test::probe(p, {4, rows[i].first}, rows[i].second);
    layout->add_child(tuifw::named("c" + std::to_string(i), std::move(pv)));
    kids.push_back(p);
  }
  return std::make_unique<ScrollView>(std::move(layout));
}

TEST(ScrollView, FittingUnfocusableContentRefusesFocus) {
  std::vector<Probe*> kids;
  // Four rows fit in ten, so no bar is drawn. With no focusable child and nothing to scroll, the
  // focus is refused.
  auto sv = over_layout(kids, {{2, false}, {2, false}});
  auto g = tuifw::draw_view(*sv, {10, 10});
  EXPECT_FALSE(sv->core().is_scrolling().y);
  EXPECT_EQ(sv->core().viewport_size().x, 10u);  // no bar
  EXPECT_EQ(tuifw::grid_text(g), "");
  EXPECT_FALSE(sv->take_focus(Direction::Up));
}

TEST(ScrollView, TallUnfocusableContentTakesFocusAndScrolls) {
  std::vector<Probe*> kids;
  // Sixteen rows in a 5-row viewport give offsets from 0 to 11. Page Down and Page Up move by the
  // viewport's 5 rows, while Up and Down move by one.
  auto sv = over_layout(kids, {{8, false}, {8, false}});
  tuifw::draw_view(*sv, {10, 5});
  ASSERT_TRUE(sv->take_focus(Direction::Up));
  struct Step {
    Event e;
    std::size_t offset;
  };
  const Step steps[] = {{Event::key_event(Key::Down), 1},     {Event::key_event(Key::PageDown), 6},
                        {Event::key_event(Key::End), 11},     {Event::key_event(Key::PageUp), 6},
                        {Event::key_event(Key::Up), 5},       {Event::key_event(Key::Home), 0}};
  for (const auto& s : steps) {
    EXPECT_TRUE(sv->on_event(s.e).is_consumed()) << s.e;
    EXPECT_EQ(sv->core().offset().y, s.offset) << s.e;
  }
}

TEST(ScrollView, FocusingANamedViewScrollsItIntoView) {
  std::vector<Probe*> kids;
  auto sv = over_layout(kids, {{3, true}, {3, true}, {3, true}, {3, true}});
  int scrolled = 0;
  // Counts every call of the scroll callback.
  sv->set_on_scroll([&](ScrollView&, tuifw::Rect) {
    ++scrolled;
    return tuifw::EventResult::ignored();
  });
  tuifw::draw_view(*sv, {10, 4});
  ASSERT_TRUE(sv->focus_view("c3"));
  EXPECT_EQ(sv->core().offset().y, 8u);  // rows 9..11 visible in a viewport of 4
  EXPECT_EQ(scrolled, 1);
  // Taking the focus with no direction never scrolls.
  sv->core().set_offset({0, 0});
  ASSERT_TRUE(sv->take_focus(Direction::None));
  EXPECT_EQ(sv->core().offset().y, 0u);
  EXPECT_EQ(scrolled, 1);
  // Down moves the focus between children; the view follows the focused child.
  ASSERT_TRUE(sv->on_event(Event::key_event(Key::Down)).is_consumed());
  EXPECT_EQ(scrolled, 2);
}

}  // namespace
}  // namespace vesk::tui::views
