/*
 * Tests ToggleView, a collapsible section whose button header reads " ▶ title " when closed and "
 * ▼ label " when open, over a body shown only while expanded. The Fixture wraps a Probe body that
 * asks for 3 rows; the probe records its laid-out size, the events it gets and its focus requests.
 * The tests cover which events flip the state, the dirty flag and relayout, keeping a hidden body
 * out of focus and events, finding the body by name, and the one draw-time log record each flip
 * leaves.
 */
#include "review/components/toggle.hpp"

#include <gtest/gtest.h>

#include "logger/logger.hpp"
#include "tui/probe.hpp"
#include "tuifw/harness.hpp"
#include "tuifw/log_buffer.hpp"
#include "tuifw/views/text_view.hpp"

namespace vesk::review::components::toggle {
namespace {

using test::Probe;
using tuifw::Event;
using tuifw::Harness;
using tuifw::Key;
using tuifw::MouseKind;

// A section over a body that asks for 3 rows, as the only layer of a harness screen.
struct Fixture {
  Harness h{{30, 8}};
  ToggleView<Probe>* t;
  Probe* body;
  explicit Fixture(bool expanded = false, std::optional<std::string> label = {}) {
    // test::probe fills body with the probe it builds, which asks for 10 x 3; the toggle owns it
    // from then on, and body is only read.
    auto view = make_toggle<Probe>("Input", test::probe(body, {10, 3}));
    view->expanded(expanded);
    if (label) view->expanded_label(*label);
    t = view.get();
    h.root().add_fullscreen_layer(std::move(view));
    h.render();
  }
};

// rfind with position 0 is a prefix test, so only messages that begin with "Toggle draw: " are
// counted.
std::size_t toggle_records() {
  return tuifw::LogBuffer::global().with_records([](const auto& records) {
    std::size_t n = 0;
    for (const auto& r : records) n += r.message.rfind("Toggle draw: ", 0) == 0;
    return n;
  });
}

// Closed, the section needs 9 x 1, the header " ▶ Input ". Open, it needs one header row plus the
// body's 3 rows (height 4), and the body is laid out over the full width of 30.
TEST(ToggleView, HeaderGlyphsFollowTheState) {
  Fixture collapsed;
  EXPECT_EQ(collapsed.t->button().label().source(), " ▶ Input ");
  EXPECT_FALSE(collapsed.t->body_visible());
  EXPECT_EQ(collapsed.t->required_size({30, 8}), (Vec2{9, 1}));
  EXPECT_EQ(collapsed.h.screen(), " ▶ Input");

  Fixture expanded(true, "Input (3 messages)");
  EXPECT_EQ(expanded.t->button().label().source(), " ▼ Input (3 messages) ");
  EXPECT_TRUE(expanded.t->body_visible());
  EXPECT_EQ(expanded.t->required_size({30, 8}).y, 4u);
  EXPECT_EQ(expanded.body->laid_out, (Vec2{30, 3}));

  // The expanded label waits until the section opens, and the title comes back on closing.
  Fixture later;
  later.t->expanded_label("Open");
  later.h.render();
  EXPECT_EQ(later.t->button().label().source(), " ▶ Input ");
  later.h.key(Key::Enter);
  EXPECT_EQ(later.t->button().label().source(), " ▼ Open ");
  later.h.key(Key::Enter);
  EXPECT_EQ(later.t->button().label().source(), " ▶ Input ");
}

// Setting the same state leaves dirty false; a change sets dirty and asks for a relayout, and the
// next render clears dirty.
TEST(ToggleView, ExpandedMarksDirtyOnlyOnAChange) {
  Fixture f;
  EXPECT_FALSE(f.t->state()->dirty);
  f.t->expanded(false);
  EXPECT_FALSE(f.t->state()->dirty);
  f.t->expanded(true);
  EXPECT_TRUE(f.t->state()->dirty);
  EXPECT_TRUE(f.t->needs_relayout());
  f.h.render();
  EXPECT_FALSE(f.t->state()->dirty);
  EXPECT_TRUE(f.t->body_visible());
}

// Only Enter, or a left-button release on row 0 within columns 0 to 8, flips the section. A press,
// a right-button release and a space leave it closed.
TEST(ToggleView, KeyAndMouseActivation) {
  // The collapsed header " ▶ Input " takes columns 0 to 8 at the left of its row.
  struct Case {
    const char* name;
    Event event;
    bool flips;
  };
  const Case cases[] = {
      {"Enter", Event::key_event(Key::Enter), true},
      {"release on the label", Event::mouse_event(MouseKind::Release, {4, 0}), true},
      {"release on its first cell", Event::mouse_event(MouseKind::Release, {0, 0}), true},
      {"release on its last cell", Event::mouse_event(MouseKind::Release, {8, 0}), true},
      {"release right of the label", Event::mouse_event(MouseKind::Release, {9, 0}), false},
      {"release below the label", Event::mouse_event(MouseKind::Release, {4, 1}), false},
      {"press on the label", Event::mouse_event(MouseKind::Press, {4, 0}), false},
      {"right button", Event::mouse_event(MouseKind::Release, {4, 0}, tuifw::MouseButton::Right), false},
      {"space", Event::character(' '), false},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.h.send(c.event);
    EXPECT_EQ(f.t->is_expanded(), c.flips) << c.name;
    EXPECT_EQ(f.t->body_visible(), c.flips) << c.name;
    EXPECT_EQ(f.h.row(0).find("▼") != std::string::npos, c.flips) << c.name;
  }
  // Collapsing by mouse: the expanded header is as wide as the collapsed one.
  Fixture f;
  f.h.key(Key::Enter);
  f.h.send(Event::mouse_event(MouseKind::Release, {8, 0}));
  EXPECT_FALSE(f.t->is_expanded());
  EXPECT_EQ(f.t->required_size({30, 8}).y, 1u);
}

// While closed, no key or character reaches the body and it gets no focus request; once open, the
// typed 'x' is the only event it receives.
TEST(ToggleView, CollapsedBodyTakesNeitherFocusNorEvents) {
  Fixture f;
  f.h.key(Key::Down);
  f.h.key(Key::Tab);
  f.h.chars("x");
  EXPECT_TRUE(f.body->events.empty());
  EXPECT_TRUE(f.body->focus_requests.empty());
  f.h.key(Key::Enter);
  f.h.key(Key::Down);
  f.h.chars("x");
  ASSERT_EQ(f.body->events.size(), 1u);
  EXPECT_EQ(f.body->events[0], Event::character('x'));
}

// The body answers to "body": found while collapsed, focused only while shown.
TEST(ToggleView, BodyIsNamed) {
  // The body is found by name while closed, but focus_view fails until the section has opened and
  // been rendered; then it focuses the body once.
  Fixture f;
  tuifw::View* found = nullptr;
  f.t->call_on_any("body", [&](tuifw::View& v) { found = &v; });
  EXPECT_EQ(found, f.body);
  EXPECT_FALSE(f.t->focus_view("body").has_value());
  f.h.key(Key::Enter);
  f.h.render();
  EXPECT_TRUE(f.t->focus_view("body").has_value());
  EXPECT_EQ(f.body->focus_requests.size(), 1u);
}

// Focus by name works before any layout even though the body is still hidden; an unknown name
// yields no value.
TEST(ToggleView, SectionBuiltExpandedCanBeFocusedByNameAtOnce) {
  Probe* target;
  auto inner = tuifw::named("target", test::probe(target));
  auto view = make_toggle<tuifw::NamedView<Probe>>("Output", std::move(inner));
  view->expanded(true);
  // Not laid out yet: the body is still hidden, but the name is found.
  EXPECT_TRUE(view->focus_view("target").has_value());
  EXPECT_EQ(target->focus_requests.size(), 1u);
  EXPECT_FALSE(view->focus_view("missing").has_value());
}

// A section built open logs no record. Each flip logs one record at its draw, and a render without
// a change logs nothing. Two flips before one render end with the section expanded and log a
// single record.
TEST(ToggleView, EachFlipLogsOneDrawTime) {
  (void)logger::init(false);
  logger::use_tui();
  Fixture built_open(true, "Open");
  built_open.h.render();
  const std::size_t start = toggle_records();
  EXPECT_EQ(start, 0u);

  Fixture f;
  f.h.key(Key::Enter);  // the event, then one draw
  EXPECT_EQ(toggle_records(), start + 1);
  f.h.render();
  EXPECT_EQ(toggle_records(), start + 1);

  // Two activations before the next size request: back to collapsed, one record.
  f.h.root().on_event(Event::key_event(Key::Enter));
  f.h.root().on_event(Event::key_event(Key::Enter));
  f.h.render();
  EXPECT_TRUE(f.t->is_expanded());
  EXPECT_EQ(f.t->button().label().source(), " ▼ Input ");
  EXPECT_EQ(toggle_records(), start + 2);
  // The default logger is restored so later tests do not log into the TUI buffer.
  logger::use_default();
}

}  // namespace
}  // namespace vesk::review::components::toggle
