// A review interface showing the debug console over a log buffer of its own, and records
// with a chosen local capture time.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "review/app.hpp"
#include "review/screens/console/screen.hpp"
#include "review/screens/console/view.hpp"
#include "review/theme.hpp"
#include "tui/probe.hpp"
#include "tuifw/harness.hpp"
#include "tuifw/log_buffer.hpp"

namespace vesk::review::screens::console::test {

// A record captured at 09:05:03.042 local time (plus `extra_ms`).
inline tuifw::LogRecord record(tuifw::LogLevel level, std::string message, int extra_ms = 0) {
  std::tm tm{};
  tm.tm_year = 2024 - 1900;
  tm.tm_mon = 0;
  tm.tm_mday = 15;
  tm.tm_hour = 9;
  tm.tm_min = 5;
  tm.tm_sec = 3;
  tm.tm_isdst = -1;
  auto t = std::chrono::system_clock::from_time_t(std::mktime(&tm)) + std::chrono::milliseconds(42 + extra_ms);
  return {level, t, std::move(message)};
}

// The console as the current screen, above a first screen (a probe) to go back to.
struct ConsoleApp {
  tuifw::LogBuffer buffer;
  tuifw::Harness h;
  app::view::AppView* app = nullptr;

  explicit ConsoleApp(tuifw::Vec2 size = {60, 10}, std::size_t limit = 1000) : buffer(limit), h(size) {
    std::vector<tuifw::BoxedView> screens;
    screens.push_back(std::make_unique<vesk::test::Probe>());
    screens.push_back(std::make_unique<vesk::test::Probe>());
    screens.push_back(std::make_unique<screen::ConsoleScreen>(buffer));
    screens.push_back(std::make_unique<vesk::test::Probe>());
    auto view = std::make_unique<app::view::AppView>(std::move(screens), app::AppScreen::Logs);
    app = view.get();
    app->push_screen(app::AppScreen::Console);
    h.root().set_theme(theme::theme());
    h.root().add_fullscreen_layer(std::move(view));
    h.render();
  }

  void log(tuifw::LogLevel level, std::string message) { buffer.push(record(level, std::move(message))); }
  void info(std::string message) { log(tuifw::LogLevel::Info, std::move(message)); }

  screen::ConsoleScreen& screen() {
    screen::ConsoleScreen* s = nullptr;
    app->with_screen<screen::ConsoleScreen>(app::AppScreen::Console, [&](screen::ConsoleScreen& c) { s = &c; });
    return *s;
  }
  view::ConsoleView& view() {
    view::ConsoleView* v = nullptr;
    tuifw::call_on_name<view::ConsoleView>(screen(), "console", [&](view::ConsoleView& c) { v = &c; });
    return *v;
  }
  // The rows of the list (between the title bar and the footer), trailing blanks removed.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (std::size_t y = 1; y + 1 < h.grid().size().y; ++y) out.push_back(h.row(y));
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
  }
  std::string footer() { return h.row(h.grid().size().y - 1); }
};

}  // namespace vesk::review::screens::console::test
