/*
 * Runs the review interface and turns any failure inside it into one line on standard error, and
 * defines the root operations that screens and dialogs call. `run` builds an AppView and hands it
 * to `run_with`. `run_with` installs the fatal hook on a shared slot before the runner starts, so
 * a `tuifw::FatalError` caught later can read the text the hook stored. Callbacks find the
 * application view by layer position: from the back for screens reached while dialogs are open,
 * and from the front where the view must be on top.
 */
#include "review/app.hpp"

#include <cstdio>

#include <fmt/format.h>

#include "debug/debug.hpp"
#include "logger/logger.hpp"
#include "py/call.hpp"
#include "review/screens/logs/screen.hpp"
#include "review/theme.hpp"
#include "tuifw/runner.hpp"

namespace vesk::review::app {


std::string panic_text(const std::optional<std::string>& message, const std::source_location& where) {
  std::string location = fmt::format("{}:{}:{}", where.file_name(), where.line(), where.column());
  if (!message) return location;
  return debug::quote(*message) + " " + location;
}

void set_panic_hook(std::shared_ptr<PanicSlot> slot) {
  // The lambda holds its own copy of the shared pointer, so the slot lives as long as the hook
  // does. The text is built before locking, so the mutex covers only the store.
  tuifw::set_fatal_hook([slot](const std::optional<std::string>& message, const std::source_location& where) {
    std::string text = panic_text(message, where);
    std::lock_guard lock(slot->mutex);
    slot->text = std::move(text);
  });
}

error::Status run_with(const std::function<tuifw::BoxedView()>& build) {
  auto slot = std::make_shared<PanicSlot>();
  set_panic_hook(slot);
  std::optional<std::string> failure;
  try {
    logger::use_tui();
    {
      // From here on a signal ends the process at once, Ctrl-C while the logs are read as well.
      py::InterruptsKeptByProcess interrupts;
      tuifw::Runner runner;
      runner.root().set_theme(theme::theme());
      runner.root().add_fullscreen_layer(build());
      runner.run();
    }  // dropping the runner gives the terminal back
  } catch (const tuifw::FatalError&) {
    std::lock_guard lock(slot->mutex);
    // An empty slot still counts as a failure; it is printed as "PANIC! " with nothing after it.
    failure = slot->text.value_or("");
  } catch (const std::exception& e) {
    // A failure that did not pass through the hook (a library exception, or the terminal
    // that could not be taken over): its text alone.
    failure = debug::quote(e.what());
  } catch (...) {
    // Any other thrown value is a failure with no text.
    failure = std::string();
  }
  // Logging is reset only after the runner's scope has closed, so the terminal is already given
  // back before the line below goes to stderr.
  logger::use_default();
  if (failure) {
    std::string line = "PANIC! " + *failure + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    // The text is already on stderr, so the status carries none.
    return Error::failed();
  }
  return {};
}

error::Status run(const std::string& log_dir, bool dev) {
  // `build` is called inside `run_with`, while the referenced `log_dir` is still alive.
  return run_with([&]() -> tuifw::BoxedView { return std::make_unique<view::AppView>(log_dir, dev); });
}

view::AppView& App::app_view_from_back(tuifw::Root& root) {
  auto* v = root.find_layer_from_back<view::AppView>(0);
  if (!v) tuifw::fatal("the application view is not the bottom layer");
  return *v;
}

view::AppView& App::app_view_from_front(tuifw::Root& root) {
  auto* v = root.find_layer_from_front<view::AppView>(0);
  if (!v) tuifw::fatal("the application view is not the top layer");
  return *v;
}

void App::push_screen(tuifw::Root& root, AppScreen screen) { app_view_from_front(root).push_screen(screen); }

tuifw::Callback go_back() {
  // At the first screen `pop_screen` changes nothing, and the result is dropped.
  return [](tuifw::Root& root) { (void)App::app_view_from_front(root).pop_screen(); };
}

tuifw::Callback open_console() {
  return [](tuifw::Root& root) { App::push_screen(root, AppScreen::Console); };
}

tuifw::Callback with_logs_screen_and_pop(std::function<void(screens::logs::screen::LogsScreen&)> action) {
  return [action = std::move(action)](tuifw::Root& root) {
    // The action reaches the application view from the bottom layer, under the dialog that issued
    // it. The pop runs even when the logs screen was not a LogsScreen.
    App::with_screen<screens::logs::screen::LogsScreen>(root, AppScreen::Logs, action);
    (void)root.pop_layer();
  };
}

tuifw::Callback pop_layer() {
  return [](tuifw::Root& root) { (void)root.pop_layer(); };
}

tuifw::Callback quit() {
  return [](tuifw::Root& root) { root.quit(); };
}

}  // namespace vesk::review::app
