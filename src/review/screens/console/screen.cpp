#include "review/screens/console/screen.hpp"

#include "review/app.hpp"

namespace vesk::review::screens::console::screen {

ConsoleScreen::ConsoleScreen() : PlaceholderScreen("Debug Console", "`: back   q: back") {}

tuifw::EventResult ConsoleScreen::on_event(const tuifw::Event& e) {
  if (e.is_char(U'q') || e.is_char(U'Q') || e.is_char(U'`')) return tuifw::EventResult::consumed(app::go_back());
  return tuifw::EventResult::ignored();
}

}  // namespace vesk::review::screens::console::screen
