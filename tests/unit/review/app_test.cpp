/*
 * Checks the review application's screen handling. AppView keeps a history of AppScreen values and
 * a ScreensView whose active index follows pushes and pops. ScreensView sends events only to its
 * active screen, while lookups by name reach every screen. App's static helpers find the AppView
 * through a tuifw::Root even when a dialog layer sits above it, and they raise FatalError when
 * none is present. The panic slot records the quoted fatal message with its source location, and
 * the theme keeps terminal defaults.
 */
#include "review/app.hpp"

#include <gtest/gtest.h>

#include "debug/debug.hpp"
#include "review/screens/console/screen.hpp"
#include "review/screens/dev.hpp"
#include "review/screens/log/screen.hpp"
#include "review/screens/logs/screen.hpp"
#include "review/theme.hpp"
#include "tui/probe.hpp"
#include "tui/views/screens_view.hpp"
#include "tuifw/harness.hpp"

namespace vesk::review::app {
namespace {

using screens::console::screen::ConsoleScreen;
using screens::log::screen::LogScreen;
using screens::logs::screen::LogsScreen;
using test::Probe;
using view::AppView;

// History starts with the Logs screen at index 0. pop_screen returns the screen it removed and
// never goes below the first entry.
TEST(AppView, HistoryOfShownScreens) {
  AppView v("/nonexistent/logs", false);
  EXPECT_EQ(v.history(), std::vector<AppScreen>{AppScreen::Logs});
  EXPECT_EQ(v.pop_screen(), std::nullopt);  // the first screen is never popped
  EXPECT_EQ(v.screens().active_screen(), 0u);

  v.push_screen(AppScreen::Log);
  EXPECT_EQ(v.screens().active_screen(), 1u);
  v.push_screen(AppScreen::Console);
  EXPECT_EQ(v.screens().active_screen(), 2u);
  EXPECT_EQ(v.pop_screen(), AppScreen::Console);
  EXPECT_EQ(v.screens().active_screen(), 1u);
  EXPECT_EQ(v.pop_screen(), AppScreen::Log);
  EXPECT_EQ(v.screens().active_screen(), 0u);
  EXPECT_EQ(v.pop_screen(), std::nullopt);

  // Pushing does not collapse duplicates.
  v.push_screen(AppScreen::Logs);  // pushing the current screen adds a second entry
  EXPECT_EQ(v.history().size(), 2u);
}

// In dev mode all four screens exist and the Dev screen, at index 3, is active. with_screen passes
// the callback's result back, here the log directory given to the constructor.
TEST(AppView, DevStartsOnTheDevScreenWithAllScreensBuilt) {
  AppView v("/data/logs", true);
  EXPECT_EQ(v.history(), std::vector<AppScreen>{AppScreen::Dev});
  EXPECT_EQ(v.screens().active_screen(), 3u);
  EXPECT_EQ(v.screens().len(), 4u);
  auto dir = v.with_screen<LogsScreen>(AppScreen::Logs, [](LogsScreen& s) { return s.log_dir(); });
  EXPECT_EQ(dir, "/data/logs");
}

// The callback runs only when the screen for that kind has the requested type, and with_screen
// returns false otherwise.
TEST(AppView, WithScreenChecksTheType) {
  AppView v("/nonexistent", false);
  int runs = 0;
  EXPECT_FALSE(v.with_screen<LogScreen>(AppScreen::Console, [&](LogScreen&) { ++runs; }));
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(v.with_screen<ConsoleScreen>(AppScreen::Console, [&](ConsoleScreen&) { ++runs; }));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(v.history().size(), 1u);  // neither history nor active screen changes
  EXPECT_EQ(v.screens().active_screen(), 0u);
}

// With no screens, every query gets a neutral answer instead of failing.
TEST(ScreensView, RoutesToTheActiveScreenAndSearchesAll) {
  tui::views::screens_view::ScreensView sv;
  EXPECT_EQ(sv.required_size({5, 5}), (tuifw::Vec2{0, 0}));
  EXPECT_FALSE(sv.on_event(tuifw::Event::key_event(tuifw::Key::Enter)).is_consumed());
  EXPECT_FALSE(sv.take_focus(tuifw::Direction::None));
  EXPECT_TRUE(sv.needs_relayout());
  EXPECT_EQ(sv.important_area({4, 2}), (tuifw::Rect{{0, 0}, {3, 1}}));

  Probe* a;
  Probe* b;
  sv.add_screen(test::probe(a, {3, 3}));
  sv.add_screen(tuifw::named("hidden", test::probe(b, {4, 4})));
  // Only the active first screen sizes the view, so the hidden {4,4} probe is not counted.
  EXPECT_EQ(sv.required_size({9, 9}), (tuifw::Vec2{3, 3}));
  sv.on_event(tuifw::Event::key_event(tuifw::Key::Enter));
  EXPECT_EQ(a->events.size(), 1u);
  EXPECT_TRUE(b->events.empty());
  EXPECT_TRUE(tuifw::call_on_name<Probe>(sv, "hidden", [](Probe&) {}));
  // Focusing by name also makes the screen holding that name the active one.
  EXPECT_TRUE(sv.focus_view("hidden"));
  EXPECT_EQ(sv.active_screen(), 1u);
  try {
    // Index 2 is one past the last of two screens, so it raises FatalError with a message naming
    // the count.
    sv.set_active_screen(2);
    FAIL() << "no fatal error";
  } catch (const tuifw::FatalError& e) {
    EXPECT_EQ(e.message(), "Tried to set an invalid screen ID: 2, but only 2 screens present.");
  }
}

TEST(App, KeysSwitchScreensThroughCallbacks) {
  tuifw::Harness h({40, 8});
  h.root().set_theme(theme::theme());
  h.root().add_fullscreen_layer(std::make_unique<AppView>("/nonexistent/l", false));
  h.render();
  EXPECT_EQ(h.row(0).find("Logs") != std::string::npos, true);
  // The backtick key opens the debug console, and q goes back to the Logs screen.
  h.chars("`");
  EXPECT_NE(h.row(0).find("Vesk - Debug console"), std::string::npos);
  h.chars("q");
  EXPECT_NE(h.row(0).find("Logs"), std::string::npos);
  EXPECT_TRUE(h.root().is_running());
  // with_screen reaches the bottom layer while a dialog is above it, and the log screen
  // can be pushed from a callback on the application view.
  h.root().add_layer(std::make_unique<Probe>());
  // The AppView is found under the Probe layer added above it.
  bool reached = App::with_screen<LogsScreen>(h.root(), AppScreen::Logs, [](LogsScreen&) {});
  EXPECT_TRUE(reached);
  (void)h.root().pop_layer();
  App::push_screen(h.root(), AppScreen::Log);
  h.render();
  EXPECT_NE(h.row(0).find("Vesk - Review"), std::string::npos);
  h.chars("q");
  // After the log screen was pushed, the first q returns to Logs. The second q, with nothing left
  // to pop, stops the root.
  h.chars("q");
  EXPECT_FALSE(h.root().is_running());
}

TEST(App, MissingApplicationViewIsFatal) {
  tuifw::Root root;
  root.add_fullscreen_layer(std::make_unique<Probe>());
  // Both helpers need an AppView among the layers and raise FatalError without one.
  EXPECT_THROW(go_back()(root), tuifw::FatalError);
  EXPECT_THROW(App::with_screen<LogsScreen>(root, AppScreen::Logs, [](LogsScreen&) {}), tuifw::FatalError);
}

TEST(PanicHook, SlotTextQuotesTheMessageAndAddsTheLocation) {
  struct Case {
    std::string message;
    std::string quoted;
  };
  const Case cases[] = {
      {"index out of range", "\"index out of range\""},
      {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
      {std::string("a\tb\r\nc\0d", 8), "\"a\\tb\\r\\nc\\0d\""},
      {"bell\x07", "\"bell\\u{7}\""},
      {"é ok", "\"é ok\""},
  };
  for (const auto& c : cases) EXPECT_EQ(debug::quote(c.message), c.quoted);

  auto slot = std::make_shared<PanicSlot>();
  set_panic_hook(slot);
  int line = 0;
  try {
    // The line is taken just before the fatal call, so the recorded location must name the line
    // that follows.
    line = __LINE__ + 1;
    tuifw::fatal("boom");
  } catch (const tuifw::FatalError&) {
  }
  ASSERT_TRUE(slot->text);
  // The slot text starts with the quoted message followed by a space.
  EXPECT_EQ(slot->text->rfind("\"boom\" ", 0), 0u);
  EXPECT_NE(slot->text->find("app_test.cpp:" + std::to_string(line) + ":"), std::string::npos);
  try {
    tuifw::fatal_without_message();
  } catch (const tuifw::FatalError&) {
  }
  // A fatal error without a message replaces the text with the location alone.
  EXPECT_EQ(slot->text->find('"'), std::string::npos);  // the location alone
  EXPECT_NE(slot->text->find("app_test.cpp:"), std::string::npos);
  tuifw::set_fatal_hook(nullptr);
}

TEST(Theme, TerminalDefaultsWithLightBlueHighlight) {
  auto t = theme::theme();
  // The theme drops shadows, uses simple borders and the terminal's default primary color, and
  // highlights in light blue.
  EXPECT_FALSE(t.shadow);
  EXPECT_EQ(t.borders, tuifw::BorderStyle::Simple);
  EXPECT_EQ(t[tuifw::PaletteColor::Highlight], tuifw::Color::light(tuifw::BaseColor::Blue));
  EXPECT_EQ(t[tuifw::PaletteColor::Primary], tuifw::Color::terminal_default());
}

}  // namespace
}  // namespace vesk::review::app
