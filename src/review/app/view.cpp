/*
 * Builds the application root over a ScreensView and maps each AppScreen to the index the
 * ScreensView assigned. It keeps a history stack whose top is the screen shown. Both push and pop
 * resolve screens through `index_of`, so an unmapped screen ends in `tuifw::fatal` rather than a
 * silent switch.
 */
#include "review/app/view.hpp"

#include "review/screens/console/screen.hpp"
#include "review/screens/dev.hpp"
#include "review/screens/log/screen.hpp"
#include "review/screens/logs/screen.hpp"
#include "tuifw/fatal.hpp"

namespace vesk::review::app::view {

namespace {
std::vector<tuifw::BoxedView> build_screens(const std::string& log_dir) {
  std::vector<tuifw::BoxedView> screens;
  screens.push_back(std::make_unique<screens::logs::screen::LogsScreen>(log_dir));
  screens.push_back(std::make_unique<screens::log::screen::LogScreen>());
  screens.push_back(std::make_unique<screens::console::screen::ConsoleScreen>());
  screens.push_back(std::make_unique<screens::dev::DevScreen>());
  return screens;
}
}  // namespace

AppView::AppView(const std::string& log_dir, bool dev)
    : AppView(build_screens(log_dir), dev ? AppScreen::Dev : AppScreen::Logs) {}

AppView::AppView(std::vector<tuifw::BoxedView> screens, AppScreen start) {
  const AppScreen order[] = {AppScreen::Logs, AppScreen::Log, AppScreen::Console, AppScreen::Dev};
  // Screens past the fourth are ignored. With fewer screens, the later identifiers stay unmapped:
  // two screens map only Logs and Log, and a Console start then fails in `index_of`.
  for (std::size_t i = 0; i < screens.size() && i < 4; ++i) index_[order[i]] = screens_.add_screen(std::move(screens[i]));
  screens_.set_active_screen(index_of(start));
  history_.push_back(start);
}

std::size_t AppView::index_of(AppScreen s) const {
  auto it = index_.find(s);
  if (it == index_.end()) tuifw::fatal("no entry found for key");
  return it->second;
}

void AppView::push_screen(AppScreen screen) {
  screens_.set_active_screen(index_of(screen));
  history_.push_back(screen);
}

std::optional<AppScreen> AppView::pop_screen() {
  // The start screen is never popped, so `history_` keeps at least one entry and `back()` below is
  // valid.
  if (history_.size() <= 1) return std::nullopt;
  AppScreen removed = history_.back();
  history_.pop_back();
  screens_.set_active_screen(index_of(history_.back()));
  return removed;
}

}  // namespace vesk::review::app::view
