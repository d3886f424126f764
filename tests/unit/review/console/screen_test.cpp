/*
 * Tests of the debug console screen, driven through a harness that draws the whole app with the
 * console as the current screen. Records fills the console with two INFO records and one WARN
 * record and draws them. Keys typed through the harness open the layers under test: "/" opens a
 * FilterDialog, "c" opens a confirmation and "?" opens the help. The checks read the list rows and
 * the footer from the drawn grid. The screen's own filter() and the app history confirm what each
 * key changed.
 */
#include "review/screens/console/screen.hpp"

#include <gtest/gtest.h>

#include "review/console/console_fixture.hpp"
#include "review/screens/console/filter.hpp"

namespace vesk::review::screens::console::screen {
namespace {

using filter::FilterDialog;
using test::ConsoleApp;
using tuifw::BaseColor;
using tuifw::Color;
using tuifw::Effect;
using tuifw::Key;
using tuifw::LogLevel;

// Three records with the same capture time: "alpha one" and "beta two" at INFO, "Gamma three" at
// WARN; the render puts them in the grid before any key is sent.
struct Records : ConsoleApp {
  explicit Records(tuifw::Vec2 size = {60, 10}) : ConsoleApp(size) {
    info("alpha one");
    info("beta two");
    log(LogLevel::Warn, "Gamma three");
    h.render();
  }
  // The front layer as a FilterDialog, or null when the front layer is of another type, which is
  // how a closed dialog is detected.
  FilterDialog* dialog() { return h.root().find_layer_from_front<FilterDialog>(0); }
  // Clicks the first place the label is drawn; a missing label fails the test and prints the whole
  // screen to show what was there.
  void click(std::string_view label) {
    auto at = h.find(label);
    ASSERT_TRUE(at) << label << "\n" << h.screen();
    h.click(*at);
  }
};

// With no filter the footer reads "All events" in dim; "GAM" keeps only the WARN row because
// matching ignores case ("Gamma"), and the footer then shows the filter text, dark yellow at
// column 8.
TEST(ConsoleScreen, FilterDialogPutsTheTypedTextInForce) {
  Records c;
  EXPECT_EQ(c.footer().substr(1, 10), "All events");
  EXPECT_TRUE(c.h.style_at({1, 9}).effects.has(Effect::Dim));

  c.h.chars("/");
  ASSERT_TRUE(c.dialog());
  EXPECT_TRUE(c.h.find("Filter output"));
  EXPECT_TRUE(c.h.find("Apply"));
  EXPECT_TRUE(c.h.find("Cancel"));
  c.h.chars("GAM");
  c.h.key(Key::Enter);
  EXPECT_FALSE(c.dialog());
  EXPECT_EQ(c.rows(), std::vector<std::string>{"09:05:03.042 WARN  Gamma three"});
  EXPECT_EQ(c.footer().substr(1, 10), "Filter GAM");
  EXPECT_EQ(c.h.style_at({8, 9}).front, Color::dark(BaseColor::Yellow));

  // The field starts with the filter in force; q, Q and Esc close it unchanged.
  for (auto close : {tuifw::Event::character(U'q'), tuifw::Event::character(U'Q'), tuifw::Event::key_event(Key::Esc)}) {
    c.h.chars("/");
    ASSERT_TRUE(c.dialog());
    EXPECT_EQ(c.dialog()->text(), "GAM");
    c.h.send(close);
    EXPECT_FALSE(c.dialog());
    EXPECT_EQ(c.screen().filter(), "GAM");
  }

  // Apply takes the field as typed; Cancel drops it.
  c.h.chars("/");
  // The field opens holding "GAM", so three backspaces empty it before the new text is typed.
  c.h.key(Key::Backspace);
  c.h.key(Key::Backspace);
  c.h.key(Key::Backspace);
  c.h.chars("a o");  // used as typed, blank included
  c.click("Apply");
  EXPECT_EQ(c.screen().filter(), "a o");
  // "a o" is found only inside "alpha one", so a blank in the filter is matched literally.
  EXPECT_EQ(c.rows(), std::vector<std::string>{"09:05:03.042 INFO  alpha one"});
  c.h.chars("/");
  c.h.chars("zzz");
  c.click("Cancel");
  EXPECT_FALSE(c.dialog());
  EXPECT_EQ(c.screen().filter(), "a o");

  // An empty field removes the filter.
  c.h.chars("/");
  c.h.key(Key::Backspace);
  c.h.key(Key::Backspace);
  c.h.key(Key::Backspace);
  c.h.key(Key::Enter);
  // Deleting all three letters of "a o" and pressing Enter clears the filter, so all three records
  // come back.
  EXPECT_EQ(c.rows().size(), 3u);
  EXPECT_EQ(c.footer().substr(1, 10), "All events");
}

// "c" only asks: No closes the question and keeps the records, Yes empties the buffer so the
// waiting placeholder shows, and records pushed later appear again.
TEST(ConsoleScreen, ClearAsksFirst) {
  Records c;
  c.h.chars("c");
  EXPECT_TRUE(c.h.find("Clear console events?"));
  c.click("No");
  EXPECT_EQ(c.h.root().layer_count(), 1u);
  EXPECT_EQ(c.rows().size(), 3u);

  c.h.chars("c");
  c.click("Yes");
  EXPECT_EQ(c.h.root().layer_count(), 1u);
  EXPECT_EQ(c.buffer.size(), 0u);
  EXPECT_EQ(c.rows(), std::vector<std::string>{"Waiting for events…"});
  c.info("after");
  c.h.render();
  EXPECT_EQ(c.rows(), std::vector<std::string>{"09:05:03.042 INFO  after"});
}

// The help lists the console's keys and "q" closes it. Each of q, Q and the backquote then pops
// the console and leaves Logs; Console is pushed again whenever the history is down to one screen.
TEST(ConsoleScreen, HelpAndBackKeys) {
  Records c({80, 24});
  c.h.chars("?");
  EXPECT_TRUE(c.h.find("Help - Debug console"));
  for (const char* row : {"Up, Down     Scroll events", "Left, Right", "/            Filter events",
                          "c            Clear events", "q            Go back to previous screen"})
    EXPECT_TRUE(c.h.find(row)) << row << "\n" << c.h.screen();
  c.h.chars("q");
  EXPECT_EQ(c.h.root().layer_count(), 1u);

  for (char32_t back : {U'q', U'Q', U'`'}) {
    if (c.app->history().size() == 1) c.app->push_screen(app::AppScreen::Console);
    c.h.send(tuifw::Event::character(back));
    EXPECT_EQ(c.app->history(), std::vector<app::AppScreen>{app::AppScreen::Logs});
  }
}

}  // namespace
}  // namespace vesk::review::screens::console::screen
