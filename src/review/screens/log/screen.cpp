#include "review/screens/log/screen.hpp"

#include "review/app.hpp"

namespace vesk::review::screens::log::screen {

LogScreen::LogScreen() : PlaceholderScreen("Log", "No log loaded.\n\n`: debug console   q: back") {}

tuifw::EventResult LogScreen::on_event(const tuifw::Event& e) {
  if (e.is_char(U'q') || e.is_char(U'Q')) return tuifw::EventResult::consumed(app::go_back());
  if (e.is_char(U'`')) return tuifw::EventResult::consumed(app::open_console());
  return tuifw::EventResult::ignored();
}

}  // namespace vesk::review::screens::log::screen
