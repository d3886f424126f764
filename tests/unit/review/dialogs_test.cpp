/*
 * Tests the review dialogs (confirm, notify, help, status) by pushing each one as a layer over a
 * probe screen in a 60x20 harness. Each test sends key events, then checks whether the dialog is
 * still open, whether its action ran, what it drew, and that nothing reached the probe underneath.
 * expect_keys builds a fresh screen and dialog for every key case, so a case that closes the
 * dialog cannot affect the next one. The HelpView and size tests instead draw a view straight into
 * a grid and check its padding, margins and styles.
 */
#include <functional>
#include <initializer_list>

#include <gtest/gtest.h>

#include "review/dialogs/confirm.hpp"
#include "review/dialogs/help.hpp"
#include "review/dialogs/notify.hpp"
#include "review/dialogs/status.hpp"
#include "review/theme.hpp"
#include "tui/probe.hpp"
#include "tuifw/harness.hpp"

namespace vesk::review::dialogs {
namespace {

using test::Probe;
using tuifw::Event;
using tuifw::Harness;
using tuifw::Key;
using tuifw::Vec2;

// A screen under the dialog, then the dialog pushed as a layer above it.
struct Screen {
  // The dialog size checks further down pass this same 60x20 as the space they may use.
  Harness h{{60, 20}};
  // test::probe sets this in the constructor; its events list records whatever gets through to the
  // screen below a dialog.
  Probe* base;
  // The probe is the bottom layer, so pushing one dialog makes two layers, which is what open()
  // tests for.
  Screen() { h.root().add_fullscreen_layer(test::probe(base)); }
  void push(tuifw::BoxedView dialog) {
    h.root().add_layer(std::move(dialog));
    // Rendering right after the push lets find and style_at see the dialog as first drawn.
    h.render();
  }
  // Open means exactly the probe and the dialog are on the root; a dialog that closed itself
  // leaves one layer. h is cast out of const so root() can be called from this const member.
  bool open() const { return const_cast<Harness&>(h).root().layer_count() == 2; }
};

struct KeyCase {
  Event event;
  // Each case needs exactly one event; sequences of keys are tested through ConfirmDialog's own
  // cases.
  bool open;  // whether the dialog stays open after the event
};

// Each case's event goes to a fresh dialog from `make` on a fresh screen (after `shown`, when
// given, has checked the dialog): the dialog stays open or closes as the case says, and no event
// reaches the screen below.
void expect_keys(std::initializer_list<KeyCase> cases, const std::function<tuifw::BoxedView()>& make,
                 const std::function<void(Harness&)>& shown = {}) {
  for (const auto& c : cases) {
    Screen s;
    s.push(make());
    // shown runs before the event is sent, so it checks the dialog as first drawn, not after the
    // key.
    if (shown) shown(s.h);
    s.h.send(c.event);
    // Streaming the event names the failing case in the test output.
    EXPECT_EQ(s.open(), c.open) << c.event;
    // Every event must be taken by the dialog, including those that close it.
    EXPECT_TRUE(s.base->events.empty());
  }
}

TEST(ConfirmDialog, ButtonsAndKeys) {
  // action says whether the callback must have run, and then exactly once.
  struct Case {
    const char* name;
    std::vector<Event> events;
    bool action;
    bool open;
  };
  // Only lower-case y and n answer; upper-case Y and N leave the dialog open, while both q and Q
  // close it as a No.
  const Case cases[] = {
      {"y", {Event::character('y')}, true, false},
      {"Enter on Yes, where the focus starts", {Event::key_event(Key::Enter)}, true, false},
      {"Tab to No", {Event::key_event(Key::Tab), Event::key_event(Key::Enter)}, false, false},
      {"Right to No", {Event::key_event(Key::Right), Event::key_event(Key::Enter)}, false, false},
      {"n", {Event::character('n')}, false, false},
      {"q", {Event::character('q')}, false, false},
      {"Q", {Event::character('Q')}, false, false},
      {"Esc", {Event::key_event(Key::Esc)}, false, false},
      {"Y is no key", {Event::character('Y')}, false, true},
      {"N is no key", {Event::character('N')}, false, true},
  };
  for (const auto& c : cases) {
    Screen s;
    int runs = 0;
    std::size_t layers_at_action = 0;
    // The callback counts its runs and records how many layers the root holds at the moment it
    // runs.
    s.push(std::make_unique<confirm::ConfirmDialog>("Clear the log?", [&](tuifw::Root& root) {
      ++runs;
      layers_at_action = root.layer_count();
    }));
    for (const auto& e : c.events) s.h.send(e);
    EXPECT_EQ(runs, c.action ? 1 : 0) << c.name;
    EXPECT_EQ(s.open(), c.open) << c.name;
    if (c.action) {
      // One layer at action time means the dialog had already removed itself before calling its
      // action.
      EXPECT_EQ(layers_at_action, 1u) << c.name;  // the dialog was gone first
    }
    EXPECT_TRUE(s.base->events.empty()) << c.name;
  }
}

TEST(ConfirmDialog, LooksAndSwallowsEverything) {
  Screen s;
  auto d = std::make_unique<confirm::ConfirmDialog>("Clear the log?", [](tuifw::Root&) {});
  auto* dialog = d.get();
  s.push(std::move(d));
  EXPECT_TRUE(s.h.find("Confirm").has_value());
  EXPECT_TRUE(s.h.find("Clear the log?").has_value());
  auto yes = s.h.find(" Yes ");
  auto no = s.h.find(" No ");
  ASSERT_TRUE(yes && no);
  // Both buttons sit on the same row.
  EXPECT_EQ(yes->y, no->y);
  // The cell after the leading space of " Yes " matches that space's style, so the whole focused
  // label is drawn in one style.
  EXPECT_EQ(s.h.style_at(*yes + Vec2{1, 0}), s.h.style_at(*yes));
  // on_event is called directly, so unbound keys such as x and F5 are shown to be consumed too,
  // not only the ones that act.
  for (const auto& e : {Event::character('Y'), Event::character('x'), Event::key_event(Key::F5)})
    EXPECT_TRUE(dialog->on_event(e).is_consumed()) << e;
}

TEST(NotifyDialog, OkAndKeys) {
  // Enter, q, Q and Esc close the notice; other keys such as x and Tab leave it open.
  expect_keys({{Event::key_event(Key::Enter), false}, {Event::character('q'), false},
               {Event::character('Q'), false}, {Event::key_event(Key::Esc), false},
               {Event::character('x'), true}, {Event::key_event(Key::Tab), true}},
              [] { return std::make_unique<notify::NotifyDialog>("Select a log first"); });
  Screen s;
  s.push(std::make_unique<notify::NotifyDialog>("Select a log first"));
  auto top = s.h.find("╭");
  ASSERT_TRUE(top.has_value());
  // From the corner to the end of its row there is no space, where a title framed by spaces would
  // show.
  EXPECT_EQ(s.h.row(top->y).substr(top->x).find(' '), std::string::npos) << "no title in the top border";
  EXPECT_TRUE(s.h.find(" OK ").has_value());
}

help::HelpSections two_sections() {
  // Two untitled sections; the longest key, "Up, Down", is 8 wide and sets the key column for
  // every section.
  return {{std::nullopt, {{"Up, Down", "Navigate"}, {"Enter", "Open log"}}}, {std::nullopt, {{"s", "Sort"}}}};
}

TEST(HelpView, KeysArePaddedToTheLongest) {
  help::HelpView v(two_sections());
  auto g = tuifw::draw_view(v, {30, 6}, true, theme::theme());
  // Keys are padded to 8 plus a two-space gap, so each description starts at column 10.
  EXPECT_EQ(tuifw::grid_text(g),
            "Up, Down  Navigate\n"
            "Enter     Open log\n"
            "\n"
            "s         Sort");
  // Column 0 is the key, in light blue; column 10 is the description, in another colour.
  EXPECT_EQ(g.at({0, 0}).style.front, tuifw::Color::light(tuifw::BaseColor::Blue));
  EXPECT_NE(g.at({10, 0}).style.front, tuifw::Color::light(tuifw::BaseColor::Blue));

  // Here the longest key is one wide, so descriptions start at column 3, and each title takes a
  // row of its own.
  help::HelpView titled({{"Moving", {{"j", "Down"}}}, {"Other", {{"?", "Help"}}}});
  auto t = tuifw::draw_view(titled, {30, 6});
  EXPECT_EQ(tuifw::grid_text(t),
            "Moving\n"
            "j  Down\n"
            "\n"
            "Other\n"
            "?  Help");
  EXPECT_TRUE(t.at({0, 0}).style.effects.has(tuifw::Effect::Dim));
  EXPECT_FALSE(t.at({0, 1}).style.effects.has(tuifw::Effect::Dim));

  help::HelpView empty({});
  // With no sections the view asks for no space at all.
  EXPECT_EQ(empty.required_size({30, 6}), (Vec2{0, 0}));
}

TEST(HelpDialog, CloseButtonAndKeys) {
  expect_keys(
      {{Event::key_event(Key::Enter), false}, {Event::character('q'), false},
       {Event::character('Q'), false}, {Event::key_event(Key::Esc), false},
       {Event::character('x'), true}, {Event::key_event(Key::Down), true}},
      [] {
        auto d = std::make_unique<help::HelpDialog>(two_sections());
        // The title is set before the dialog is pushed, so the first draw shows it framed by
        // spaces in the top border.
        d->title("Help - Logs");
        return d;
      },
      [](Harness& h) {
        EXPECT_TRUE(h.find(" Help - Logs ").has_value());
        EXPECT_TRUE(h.find("Enter     Open log").has_value());
        EXPECT_TRUE(h.find(" Close ").has_value());
      });
}

TEST(HelpDialog, FocusStartsOnTheTextWhenItScrolls) {
  // Thirty rows cannot fit the 20-row screen, so the text scrolls and starts with the focus.
  help::HelpSections many{{std::nullopt, {}}};
  for (int i = 0; i < 30; ++i) many[0].rows.push_back({"k" + std::to_string(i), "row " + std::to_string(i)});
  Screen s;
  s.push(std::make_unique<help::HelpDialog>(many));
  // The trailing space keeps "k1 " from matching k10 to k19.
  EXPECT_TRUE(s.h.find("k0 ").has_value());
  s.h.key(Key::Down);
  EXPECT_FALSE(s.h.find("k0 ").has_value());  // scrolled by one row
  EXPECT_TRUE(s.h.find("k1 ").has_value());
  // Enter on the text does nothing; only Enter on the Close button closes the dialog.
  s.h.key(Key::Enter);
  EXPECT_TRUE(s.open());
  s.h.key(Key::Tab);  // to "Close"
  s.h.key(Key::Enter);
  EXPECT_FALSE(s.open());
}

TEST(HelpDialog, SizeIncludesItsMargins) {
  help::HelpDialog d(two_sections());
  // Rows 18 wide + padding 4 + border 2 + margins 2; 4 rows + top padding 1 + borders 2 + buttons 2.
  EXPECT_EQ(d.required_size({60, 20}), (Vec2{26, 9}));
  auto g = tuifw::draw_view(d, {26, 9});
  // Column 0 is the left margin, and the right corner at 24 leaves column 25 as the right margin.
  EXPECT_EQ(g.at({0, 0}).text, " ");
  EXPECT_EQ(g.at({1, 0}).text, "╭");
  EXPECT_EQ(g.at({24, 0}).text, "╮");
}

TEST(StatusDialog, NoButtonAndNoKeys) {
  status::StatusDialog d("Refreshing...");
  // 13 wide + padding 4 + border 2 + margins 2; the message and the two border rows.
  EXPECT_EQ(d.required_size({60, 20}), (Vec2{21, 3}));
  auto g = tuifw::draw_view(d, {21, 3});
  // Row 1: one margin space, the border, two padding spaces, the 13-character message, two padding
  // spaces, the border and a margin.
  EXPECT_EQ(g.row_text(1), " │  Refreshing...  │ ");
  // A title would break the border's run of dashes with a space.
  EXPECT_EQ(tuifw::grid_text(g).find("─ "), std::string::npos);  // no title
  // Without buttons the dialog takes no key, so all of them pass on.
  for (const auto& e : {Event::character('q'), Event::key_event(Key::Esc), Event::key_event(Key::Enter)})
    EXPECT_FALSE(d.on_event(e).is_consumed()) << e;

  Screen s;
  s.push(std::make_unique<status::StatusDialog>("Refreshing..."));
  // Pushed as a layer, the status dialog still stays open on q, unlike the dialogs with buttons.
  s.h.send(Event::character('q'));
  EXPECT_TRUE(s.open());
}

}  // namespace
}  // namespace vesk::review::dialogs
