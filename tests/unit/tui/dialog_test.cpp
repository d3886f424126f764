/*
 * Exercises the dialog view, which frames one content view in a rounded border, can set a title
 * into the top border and lays a row of buttons under the content. Focus is an optional index:
 * empty while the content holds it, otherwise the index of the focused button. Button callbacks do
 * not run inside on_event; they come back in the EventResult and run only when that result is
 * processed against a Root. Buttons get positions only when the dialog is drawn, so each test
 * draws before it sends mouse events.
 */
#include "tui/views/dialog.hpp"

#include <gtest/gtest.h>

#include "tui/probe.hpp"
#include "tuifw/harness.hpp"
#include "tuifw/views/text_view.hpp"

namespace vesk::tui::views::dialog {
namespace {

using test::Probe;
using tuifw::Direction;
using tuifw::Event;
using tuifw::Key;
using tuifw::MouseKind;
using tuifw::Root;

// Draws into a fresh grid of the given size and keeps only row 0, the border that carries the
// title.
std::string top_row(Dialog& d, Vec2 size) { return tuifw::draw_view(d, size).row_text(0); }

std::string repeat(const char* s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(Dialog, TitleIsSetIntoTheTopBorderWhenItFits) {
  Dialog d = Dialog::around(std::make_unique<Probe>(Vec2{1, 1}, false));
  d.title("Help");
  // At width 30 the corners take 2 cells and " Help " takes 6, leaving 22 dashes split 11 and 11;
  // at width 9 the title is left out and the border is plain.
  EXPECT_EQ(top_row(d, {30, 5}), "╭" + repeat("─", 11) + " Help " + repeat("─", 11) + "╮");
  EXPECT_EQ(top_row(d, {9, 5}), "╭" + repeat("─", 7) + "╮");
  // The width asked for is 10, one more than the 9 that drew without the title.
  EXPECT_EQ(d.required_size({9, 5}).x, 10u);
  d.set_title_align(tuifw::HAlign::Left);
  // Left alignment keeps one dash before the title: 12 minus 2 corners, 1 dash and 6 title cells
  // leaves 3 dashes after it.
  EXPECT_EQ(top_row(d, {12, 3}), "╭─ Help ───╮");
}

TEST(Dialog, ButtonRowAlignment) {
  struct Case {
    tuifw::HAlign align;
    std::size_t yes, no;
  };
  // The buttons form a 10-cell run: " Yes ", one gap and " No ". Left starts it at column 3, after
  // the border and two padding cells; Right ends it at 26, two cells before the right border at
  // 29; Center starts it at 10. Row 6 is the row just above the bottom border of the 8-row dialog.
  const Case cases[] = {{tuifw::HAlign::Center, 10, 16}, {tuifw::HAlign::Right, 17, 23}, {tuifw::HAlign::Left, 3, 9}};
  for (const auto& c : cases) {
    Dialog d = Dialog::around(std::make_unique<Probe>(Vec2{1, 1}, false));
    d.set_padding(2, 2, 1, 0).set_button_align(c.align);
    d.button("Yes", [](Root&) {}).button("No", [](Root&) {});
    auto g = tuifw::draw_view(d, {30, 8});
    EXPECT_EQ(d.buttons()[0].position, (Vec2{c.yes, 6}));
    EXPECT_EQ(d.buttons()[1].position, (Vec2{c.no, 6}));
    // Each label starts with a space, so its first letter sits one column right of the button's
    // position.
    EXPECT_EQ(g.at({c.yes + 1, 6}).text, "Y");
    EXPECT_EQ(g.at({c.no + 1, 6}).text, "N");
  }
}

TEST(Dialog, SizeRequestAndLayout) {
  Probe* content;
  Dialog d = Dialog::around(test::probe(content, {20, 3}, false));
  d.set_padding(2, 2, 1, 0).button("Yes", [](Root&) {}).button("No", [](Root&) {});
  // Width 26 is the content's 20, plus 2 and 2 of padding, plus two border columns. Height 8
  // counts both borders, the content's 3 rows, the button row, the blank row 5 above it and one
  // row from the padding.
  EXPECT_EQ(d.required_size({100, 100}), (Vec2{26, 8}));
  auto g = tuifw::draw_view(d, {26, 8});
  EXPECT_EQ(content->laid_out, (Vec2{20, 3}));
  EXPECT_EQ(d.buttons()[0].position.y, 6u);
  EXPECT_EQ(g.row_text(5), "│" + std::string(24, ' ') + "│");
  EXPECT_EQ(g.row_text(7), "╰" + repeat("─", 24) + "╯");
  content->constraints.clear();
  // Under a 5 by 10 constraint the dialog answers 6 by 5 without asking the content, as the still
  // empty constraint list shows.
  EXPECT_EQ(d.required_size({5, 10}), (Vec2{6, 5}));
  EXPECT_TRUE(content->constraints.empty());
  // Too small to draw anything.
  EXPECT_EQ(tuifw::grid_text(tuifw::draw_view(d, {5, 8})), "");
}

// A dialog with a content probe and two buttons whose callbacks record their names.
struct Fixture {
  Probe* content;
  Dialog d;
  // Kept in a shared_ptr that each button callback captures by value, so the lambdas hold no
  // pointer back into the fixture.
  std::shared_ptr<std::string> fired = std::make_shared<std::string>();
  explicit Fixture(bool focusable = true, bool with_buttons = true)
      : d(Dialog::around(test::probe(content, {10, 2}, focusable))) {
    if (with_buttons) {
      auto f = fired;
      d.button("Yes", [f](Root&) { *f += "yes"; }).button("No", [f](Root&) { *f += "no"; });
    }
    d.set_button_align(tuifw::HAlign::Center);
    // This draw is needed before any mouse test, since it gives the buttons their positions.
    tuifw::draw_view(d, {20, 6});  // buttons at row 4: " Yes " at 5..9, " No " at 11..14
  }
  tuifw::EventResult send(const Event& e) { return d.on_event(e); }
  // Processes the result against a throwaway Root; any button callback the result carries runs
  // here.
  void run(const tuifw::EventResult& r) {
    Root root;
    r.process(root);
  }
};

TEST(Dialog, KeyboardFocusMoves) {
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::optional<std::size_t> focus;
    bool last_consumed;
  };
  // An empty focus means the content holds it. Tab on the last button, Left on the first and Right
  // on the last are not consumed, which leaves them to a parent.
  const Case cases[] = {
      {"tab from the content goes to the first button", {Event::key_event(Key::Tab)}, 0, true},
      {"down from the content goes to the first button", {Event::key_event(Key::Down)}, 0, true},
      {"tab between buttons", {Event::key_event(Key::Tab), Event::key_event(Key::Tab)}, 1, true},
      {"tab on the last button is ignored",
       {Event::key_event(Key::Tab), Event::key_event(Key::Tab), Event::key_event(Key::Tab)}, 1, false},
      {"right and left", {Event::key_event(Key::Tab), Event::key_event(Key::Right), Event::key_event(Key::Left)}, 0, true},
      {"left on the first button is ignored", {Event::key_event(Key::Tab), Event::key_event(Key::Left)}, 0, false},
      {"right on the last button is ignored",
       {Event::key_event(Key::Tab), Event::key_event(Key::Right), Event::key_event(Key::Right)}, 1, false},
      {"up goes back to the content", {Event::key_event(Key::Tab), Event::key_event(Key::Up)}, std::nullopt, true},
      {"shift+tab on the first button goes to the content",
       {Event::key_event(Key::Tab), Event::shift(Key::Tab)}, std::nullopt, true},
      {"shift+tab on the second button", {Event::key_event(Key::Tab), Event::key_event(Key::Tab), Event::shift(Key::Tab)}, 0, true},
  };
  for (const auto& c : cases) {
    Fixture f;
    tuifw::EventResult r = tuifw::EventResult::ignored();
    // Only the result of the final event is kept and checked.
    for (const auto& e : c.events) r = f.send(e);
    EXPECT_EQ(f.d.focus(), c.focus) << c.name;
    EXPECT_EQ(r.is_consumed(), c.last_consumed) << c.name;
  }
  // The content keeps a Tab it uses.
  Fixture keep;
  // The content consumes every event, so the dialog sees its Tab used and leaves the focus with
  // the content.
  keep.content->consume_all = true;
  keep.send(Event::key_event(Key::Tab));
  EXPECT_EQ(keep.d.focus(), std::nullopt);
  // Leaving the content sends it focus-lost.
  Fixture lost;
  lost.send(Event::key_event(Key::Tab));
  EXPECT_EQ(lost.content->focus_lost, 1u);
}

TEST(Dialog, ButtonsFireOnEnterAndOnReleaseOverTheLabel) {
  Fixture f;
  f.send(Event::key_event(Key::Tab));
  // Enter only returns the callback; nothing fires until run processes it.
  auto r = f.send(Event::key_event(Key::Enter));
  EXPECT_TRUE(r.has_callback());
  f.run(r);
  EXPECT_EQ(*f.fired, "yes");

  // A press on "No" focuses it at once but does not fire; the release over the label fires.
  Fixture m;
  // Column 12 of row 4 falls inside " No ", which spans columns 11 to 14.
  auto press = m.send(Event::mouse_event(MouseKind::Press, {12, 4}));
  EXPECT_EQ(m.d.focus(), 1u);
  m.run(press);
  EXPECT_EQ(*m.fired, "");
  auto release = m.send(Event::mouse_event(MouseKind::Release, {12, 4}));
  m.run(release);
  EXPECT_EQ(*m.fired, "no");
  // A release beside the label does nothing.
  auto beside = m.send(Event::mouse_event(MouseKind::Release, {15, 4}));
  EXPECT_FALSE(beside.has_callback());
}

TEST(Dialog, MouseOverTheContentTakesTheFocusBack) {
  Fixture f;
  f.send(Event::key_event(Key::Tab));
  ASSERT_EQ(f.d.focus(), 0u);
  f.send(Event::mouse_event(MouseKind::WheelDown, {3, 1}));
  EXPECT_EQ(f.d.focus(), std::nullopt);
  ASSERT_FALSE(f.content->events.empty());
  // The wheel at (3, 1) arrives as (1, 0), relative to the content's own origin at column 2, row 1
  // of this 20 by 6 drawing.
  EXPECT_EQ(f.content->events.back().mouse_position(), (Vec2{1, 0}));
}

TEST(Dialog, TakeFocus) {
  struct Case {
    const char* name;
    bool content_focusable;
    bool buttons;
    Direction dir;
    bool accepted;
    std::optional<std::size_t> focus;
  };
  // With unfocusable content and no buttons every direction is refused; Front picks the content,
  // Down picks the last button, and None with unfocusable content falls to the first button.
  const Case cases[] = {
      {"no buttons, content refuses: none", false, false, Direction::None, false, std::nullopt},
      {"no buttons, content refuses: front", false, false, Direction::Front, false, std::nullopt},
      {"no buttons, content refuses: back", false, false, Direction::Back, false, std::nullopt},
      {"text content: the first button", false, true, Direction::None, true, 0},
      {"from the front: the content", true, true, Direction::Front, true, std::nullopt},
      {"from below: the last button", true, true, Direction::Down, true, 1},
      {"from the back without buttons: the content", true, false, Direction::Back, true, std::nullopt},
  };
  for (const auto& c : cases) {
    Fixture f(c.content_focusable, c.buttons);
    auto r = f.d.take_focus(c.dir);
    EXPECT_EQ(r.has_value(), c.accepted) << c.name;
    EXPECT_EQ(f.d.focus(), c.focus) << c.name;
  }
}

// While it runs, the OK callback pops the very layer that holds the dialog and its button; the
// test then checks the log and that only the base layer is left.
TEST(Dialog, AButtonThatPopsItsOwnLayerIsSafe) {
  tuifw::Harness h({30, 10});
  auto log = std::make_shared<std::string>();
  auto d = std::make_unique<Dialog>(Dialog::around(std::make_unique<tuifw::TextView>("Sure?")));
  d->button("OK", [log](Root& root) {
    (void)root.pop_layer();  // drops the dialog and its button
    *log += "closed";
  });
  h.root().add_fullscreen_layer(std::make_unique<tuifw::TextView>("base"));
  h.root().add_layer(std::move(d));
  h.render();
  EXPECT_TRUE(h.find("Sure?"));
  auto ok = h.find(" OK ");
  ASSERT_TRUE(ok);
  // The focused button is drawn in the highlight style, the title-less border in Primary.
  tuifw::Theme theme;
  theme[tuifw::PaletteColor::Highlight] = tuifw::Color::light(tuifw::BaseColor::Blue);
  h.root().set_theme(theme);
  h.render();
  // The focused button's background follows the Highlight entry set in the theme just above.
  EXPECT_EQ(h.style_at(*ok).back, tuifw::Color::light(tuifw::BaseColor::Blue));
  EXPECT_EQ(h.style_at({0, 0}).back, tuifw::Color::terminal_default());
  h.key(Key::Enter);  // the text takes no focus, so "OK" has it from the start
  EXPECT_EQ(*log, "closed");
  EXPECT_EQ(h.root().layer_count(), 1u);
  EXPECT_FALSE(h.find("Sure?"));
}

}  // namespace
}  // namespace vesk::tui::views::dialog
