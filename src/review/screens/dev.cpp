#include "review/screens/dev.hpp"

#include "review/app.hpp"

namespace vesk::review::screens::dev {

DevScreen::DevScreen() : PlaceholderScreen("Dev", "`: debug console   q: quit") {}

tuifw::EventResult DevScreen::on_event(const tuifw::Event& e) {
  if (e.is_char(U'q') || e.is_char(U'Q')) return tuifw::EventResult::consumed(app::quit());
  if (e.is_char(U'`')) return tuifw::EventResult::consumed(app::open_console());
  return tuifw::EventResult::ignored();
}

}  // namespace vesk::review::screens::dev
