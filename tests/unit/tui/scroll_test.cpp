#include "tui/view/scroll.hpp"

#include <gtest/gtest.h>

#include "tui/probe.hpp"
#include "tuifw/harness.hpp"

namespace vesk::tui::view::scroll {
namespace {

using core::Axis;
using core::Core;
using core::FollowMode;
using test::Probe;
using tuifw::Event;
using tuifw::Key;
using tuifw::MouseKind;
using tuifw::Rect;
using tuifw::Vec2;

// A core laid out over a probe asking for `want`, at `size`.
struct Fixture {
  Core core;
  Probe content;
  Fixture(Vec2 want, Vec2 size, bool x = false, bool y = true) : content(want, false) {
    core.set_scroll_x(x);
    core.set_scroll_y(y);
    raw::layout(core, size, true, content);
  }
  tuifw::EventResult send(const Event& e) { return raw::on_event(core, e, content); }
};

TEST(ScrollCore, ThumbGeometry) {
  struct Case {
    std::size_t inner, viewport, offset;
    std::size_t length, steps, max, position;
  };
  const Case cases[] = {
      {20, 10, 10, 5, 6, 10, 5},
      {20, 10, 0, 5, 6, 10, 0},
      {100, 10, 90, 1, 10, 90, 9},
  };
  for (const auto& c : cases) {
    Fixture f({5, c.inner}, {7, c.viewport});
    f.core.set_offset({0, c.offset});
    EXPECT_EQ(f.core.viewport_size().y, c.viewport);
    EXPECT_EQ(f.core.thumb_length(Axis::Vertical), c.length);
    EXPECT_EQ(f.core.thumb_steps(Axis::Vertical), c.steps);
    EXPECT_EQ(f.core.max_offset().y, c.max);
    EXPECT_EQ(f.core.thumb_position(Axis::Vertical), c.position);
  }
}

TEST(ScrollCore, DrawsTheBarInTheLastColumnAfterAGap) {
  Fixture f({5, 20}, {8, 10});
  f.core.set_offset({0, 10});
  tuifw::Grid g({8, 10});
  f.content.label = "hello";
  raw::draw(f.core, tuifw::Printer(g, tuifw::Theme{}), f.content);
  for (std::size_t y = 0; y < 10; ++y) EXPECT_EQ(g.at({7, y}).text, y >= 5 ? "▒" : " ") << y;
  EXPECT_EQ(f.core.viewport_size(), (Vec2{6, 10}));
  EXPECT_EQ(g.at({0, 0}).text, " ");  // the label is in content row 0, scrolled away
}

TEST(ScrollCore, SizesWithScrollbars) {
  Core c;
  Probe p({20, 25}, false);
  EXPECT_EQ(raw::required_size(c, {30, 10}, true, p), (Vec2{22, 10}));
  raw::layout(c, {30, 10}, true, p);
  EXPECT_EQ(p.laid_out, (Vec2{28, 25}));
  EXPECT_EQ(c.viewport_size(), (Vec2{28, 10}));

  // Both switches on, content larger on both axes.
  Fixture both({50, 25}, {30, 10}, true, true);
  EXPECT_EQ(both.core.viewport_size(), (Vec2{28, 9}));
  EXPECT_EQ(both.core.thumb_length(Axis::Vertical), 3u);
  EXPECT_EQ(both.core.thumb_length(Axis::Horizontal), 15u);
  tuifw::Grid g({30, 10});
  g.clear();
  const tuifw::Theme theme;
  tuifw::Printer pr(g, theme);
  pr.fill({0, 0}, {30, 10}, ".");
  raw::draw(both.core, pr, both.content);
  EXPECT_EQ(g.at({29, 0}).text, "▒");
  EXPECT_EQ(g.at({29, 8}).text, " ");
  EXPECT_EQ(g.at({29, 9}).text, " ");  // corner
  EXPECT_EQ(g.at({28, 9}).text, ".");  // the gap column's last cell is not drawn
  EXPECT_EQ(g.at({0, 9}).text, "🮑");

  // Both switches on, content only wider than the view: a horizontal bar directly below.
  Core c2;
  c2.set_scroll_x(true);
  Probe small({10, 5}, false);
  EXPECT_EQ(raw::required_size(c2, {8, 10}, true, small), (Vec2{8, 6}));
  raw::layout(c2, {8, 6}, true, small);
  EXPECT_EQ(c2.viewport_size(), (Vec2{8, 5}));
  EXPECT_EQ(c2.scrollbar_row(), 5u);
  EXPECT_FALSE(raw::on_event(c2, Event::mouse_event(MouseKind::WheelDown, {0, 0}), small).is_consumed());
}

TEST(ScrollCore, KeysAndWheel) {
  struct Case {
    const char* name;
    Vec2 want;
    std::size_t offset;
    Event event;
    bool consumed;
    std::size_t after;
  };
  const Case cases[] = {
      {"page down clamps", {5, 20}, 5, Event::key_event(Key::PageDown), true, 10},
      {"wheel down clamps", {5, 20}, 8, Event::mouse_event(MouseKind::WheelDown, {0, 0}), true, 10},
      {"wheel up", {5, 20}, 5, Event::mouse_event(MouseKind::WheelUp, {0, 0}), true, 2},
      {"up at the top is ignored", {5, 20}, 0, Event::key_event(Key::Up), false, 0},
      {"down at the bottom is ignored", {5, 20}, 10, Event::key_event(Key::Down), false, 10},
      {"ctrl+down scrolls", {5, 20}, 0, Event::ctrl(Key::Down), true, 1},
      {"shift+down is ignored", {5, 20}, 0, Event::shift(Key::Down), false, 0},
      {"page up", {5, 20}, 7, Event::key_event(Key::PageUp), true, 0},
      {"end", {5, 20}, 0, Event::key_event(Key::End), true, 10},
      {"home", {5, 20}, 7, Event::key_event(Key::Home), true, 0},
      {"fitting content: down ignored", {5, 5}, 0, Event::key_event(Key::Down), false, 0},
      {"fitting content: page down ignored", {5, 5}, 0, Event::key_event(Key::PageDown), false, 0},
      {"fitting content: home consumed", {5, 5}, 0, Event::key_event(Key::Home), true, 0},
      {"fitting content: end consumed", {5, 5}, 0, Event::key_event(Key::End), true, 0},
      {"characters ignored", {5, 20}, 0, Event::character(U'j'), false, 0},
  };
  for (const auto& c : cases) {
    Fixture f(c.want, {10, 10});
    f.core.set_offset({0, c.offset});
    EXPECT_EQ(f.send(c.event).is_consumed(), c.consumed) << c.name;
    EXPECT_EQ(f.core.offset().y, c.after) << c.name;
  }
}

TEST(ScrollCore, SwitchesOffIgnoreEverything) {
  for (const Event& e : {Event::key_event(Key::Home), Event::key_event(Key::End), Event::key_event(Key::Down),
                         Event::mouse_event(MouseKind::WheelDown, {0, 0})}) {
    Fixture f({5, 20}, {10, 10}, false, false);
    EXPECT_EQ(f.core.viewport_size(), (Vec2{10, 10}));
    EXPECT_FALSE(f.send(e).is_consumed()) << e;
  }
}

TEST(ScrollCore, HorizontalPaging) {
  Fixture f({60, 5}, {20, 6}, true, true);
  EXPECT_EQ(f.core.viewport_size().x, 20u);
  EXPECT_EQ(f.core.thumb_length(Axis::Horizontal), 6u);
  EXPECT_EQ(f.core.thumb_steps(Axis::Horizontal), 15u);
  EXPECT_EQ(f.core.max_offset().x, 40u);
  EXPECT_TRUE(f.send(Event::key_event(Key::Right)).is_consumed());
  EXPECT_EQ(f.core.offset().x, 20u);
  EXPECT_EQ(f.core.thumb_position(Axis::Horizontal), 7u);
  EXPECT_TRUE(f.send(Event::key_event(Key::Right)).is_consumed());
  EXPECT_EQ(f.core.offset().x, 40u);
  EXPECT_FALSE(f.send(Event::key_event(Key::Right)).is_consumed());
  EXPECT_TRUE(f.send(Event::key_event(Key::Left)).is_consumed());
  EXPECT_EQ(f.core.offset().x, 20u);
}

TEST(ScrollCore, ThumbDragging) {
  // Grab the thumb at its first cell (offset 0: rows 0..4) and drag it to row 3.
  Fixture f({5, 20}, {8, 10});
  EXPECT_TRUE(f.send(Event::mouse_event(MouseKind::Press, {7, 0})).is_consumed());
  ASSERT_TRUE(f.core.thumb_grab());
  EXPECT_EQ(f.core.thumb_grab()->offset, 0u);
  EXPECT_TRUE(f.send(Event::mouse_event(MouseKind::Hold, {7, 3})).is_consumed());
  EXPECT_EQ(f.core.offset().y, 6u);  // ceil(11 * 3 / 6)
  EXPECT_TRUE(f.send(Event::mouse_event(MouseKind::Release, {0, 0})).is_consumed());
  EXPECT_FALSE(f.core.thumb_grab());
  // A release with nothing grabbed is still consumed.
  EXPECT_TRUE(f.send(Event::mouse_event(MouseKind::Release, {3, 3})).is_consumed());

  // A press on the track below the thumb grabs its middle and brings it to the pointer.
  Fixture g({5, 20}, {8, 10});
  EXPECT_TRUE(g.send(Event::mouse_event(MouseKind::Press, {7, 8})).is_consumed());
  EXPECT_EQ(g.core.thumb_grab()->offset, 2u);
  EXPECT_EQ(g.core.offset().y, 10u);  // ceil(11 * 6 / 6) = 11, clamped to 10

  // Content that fits: a press on its last column is taken as a press on the bar.
  Fixture fit({5, 5}, {8, 10});
  EXPECT_TRUE(fit.send(Event::mouse_event(MouseKind::Press, {7, 2})).is_consumed());
  EXPECT_TRUE(fit.core.thumb_grab());
}

TEST(ScrollCore, ContentSeesEventsFirstInContentCoordinates) {
  Fixture f({5, 20}, {8, 10});
  f.core.set_offset({0, 4});
  f.content.consume_all = true;
  f.content.important = Rect{{0, 17}, {0, 18}};
  EXPECT_TRUE(f.send(Event::mouse_event(MouseKind::Press, {1, 2})).is_consumed());
  EXPECT_EQ(f.content.events.back().position, (Vec2{1, 6}));
  // After a consumed event the core scrolls to the content's important area.
  EXPECT_EQ(f.core.offset().y, 9u);
  // The bar's column is outside: the content does not receive it.
  f.content.events.clear();
  f.send(Event::mouse_event(MouseKind::Press, {7, 2}));
  EXPECT_TRUE(f.content.events.empty());
  // The gap column is inside.
  f.send(Event::mouse_event(MouseKind::Press, {6, 2}));
  EXPECT_EQ(f.content.events.size(), 1u);
}

TEST(ScrollCore, FollowBottomUntilTheUserScrolls) {
  Core c;
  c.set_follow_mode(FollowMode::Bottom);
  Probe p({5, 20}, false);
  raw::layout(c, {8, 10}, true, p);
  EXPECT_EQ(c.offset().y, 10u);
  p.want = {5, 30};  // the content grew
  raw::layout(c, {8, 10}, true, p);
  EXPECT_EQ(c.offset().y, 20u);
  EXPECT_TRUE(raw::on_event(c, Event::key_event(Key::Up), p).is_consumed());
  EXPECT_EQ(c.follow_mode(), FollowMode::Keep);
  p.want = {5, 40};
  raw::layout(c, {8, 10}, true, p);
  EXPECT_EQ(c.offset().y, 19u);
}

TEST(ScrollCore, ScrollToRectMovesAsLittleAsPossible) {
  struct Case {
    std::size_t offset;
    Rect rect;
    std::size_t after;
  };
  const Case cases[] = {
      {0, {{0, 12}, {0, 13}}, 4},   // below: bottom edge aligned
      {8, {{0, 2}, {0, 3}}, 2},     // above: top edge aligned
      {3, {{0, 5}, {0, 6}}, 3},     // already visible: unchanged
      {0, {{0, 5}, {0, 30}}, 5},    // taller than the viewport: its top
  };
  for (const auto& c : cases) {
    Fixture f({5, 40}, {8, 10});
    f.core.set_offset({0, c.offset});
    f.core.scroll_to_rect(c.rect);
    EXPECT_EQ(f.core.offset().y, c.after) << c.rect;
  }
}

TEST(ScrollCore, SizeCacheAcceptance) {
  core::CacheAxis unconstrained{10, false, false};
  core::CacheAxis constrained{10, true, false};
  EXPECT_TRUE(unconstrained.accepts(10));
  EXPECT_TRUE(unconstrained.accepts(12));
  EXPECT_FALSE(unconstrained.accepts(9));
  EXPECT_TRUE(constrained.accepts(10));
  EXPECT_FALSE(constrained.accepts(12));
  Core c;
  Probe p({3, 3}, false);
  raw::layout(c, {10, 10}, false, p);
  EXPECT_FALSE(c.needs_relayout());
  c.set_scroll_x(true);
  EXPECT_TRUE(c.needs_relayout());

  // Content that needs no relayout, at a size the cache accepts, is neither measured nor
  // laid out again; once it needs one, it is.
  Core settled;
  raw::layout(settled, {10, 10}, false, p);
  p.laid_out = {999, 999};
  p.constraints.clear();
  raw::layout(settled, {10, 10}, false, p);
  EXPECT_EQ(p.laid_out, (Vec2{999, 999}));
  EXPECT_TRUE(p.constraints.empty());
  raw::layout(settled, {10, 10}, true, p);
  EXPECT_EQ(p.laid_out, (Vec2{10, 3}));
  EXPECT_FALSE(p.constraints.empty());
}

}  // namespace
}  // namespace vesk::tui::view::scroll
