#include "review/screens/logs/screen.hpp"

#include "review/app.hpp"

namespace vesk::review::screens::logs::screen {

LogsScreen::LogsScreen(const std::string& log_dir)
    : PlaceholderScreen("Logs", "Log directory: " + log_dir + "\n\n`: debug console   q: quit"), log_dir_(log_dir) {}

tuifw::EventResult LogsScreen::on_event(const tuifw::Event& e) {
  if (e.is_char(U'q') || e.is_char(U'Q')) return tuifw::EventResult::consumed(app::quit());
  if (e.is_char(U'`')) return tuifw::EventResult::consumed(app::open_console());
  return tuifw::EventResult::ignored();
}

}  // namespace vesk::review::screens::logs::screen
