// The review application: starts the full-screen interface on a log directory, keeps it
// alive until the user quits, turns a fatal error inside it into one "PANIC! " line, and
// gives screens and dialogs the operations through which they reach one another.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "error/error.hpp"
#include "review/app/screen.hpp"
#include "review/app/view.hpp"
#include "tuifw/fatal.hpp"
#include "tuifw/root.hpp"

namespace vesk::review::screens::logs::screen {
class LogsScreen;
}

namespace vesk::review::app {

// Runs the interface on the calling thread until the user quits. A fatal error inside (or a
// terminal that cannot be taken over) restores the terminal, writes "PANIC! " and its text to
// standard error and fails silently (`Failed`). SIGHUP, SIGTERM and SIGINT (Ctrl-C before the
// interface has the terminal) end the process at once with status 128 + the signal's number,
// the terminal given back first, also while the logs or a log are being read.
error::Status run(const std::string& log_dir, bool dev);

// `run` with the root view built by `build` (tests drive the shell with views of their own).
error::Status run_with(const std::function<tuifw::BoxedView()>& build);

// The text of the last fatal error, shared between `run` and the hook.
struct PanicSlot {
  std::mutex mutex;
  std::optional<std::string> text;
};

// Installs the process-wide fatal-error hook, which stores "{message:?} {file}:{line}:{col}"
// (or the location alone, for a failure without text) in the slot.
void set_panic_hook(std::shared_ptr<PanicSlot> slot);
// The slot text for a failure: the message quoted and escaped, a blank and the location.
std::string panic_text(const std::optional<std::string>& message, const std::source_location& where);

// Operations on the UI root, run on the interface thread from callbacks.
struct App {
  // The application view: the bottom layer of the root (fatal when absent or not one).
  static view::AppView& app_view_from_back(tuifw::Root& root);
  // The application view as the top layer (fatal when absent or not one).
  static view::AppView& app_view_from_front(tuifw::Root& root);

  // Runs `action(V&)` on one screen of the application view; usable while dialogs are open.
  template <class V, class F>
  static auto with_screen(tuifw::Root& root, AppScreen screen, F&& action) {
    return app_view_from_back(root).with_screen<V>(screen, std::forward<F>(action));
  }
  // Pushes a screen on the application view of the top layer.
  static void push_screen(tuifw::Root& root, AppScreen screen);
};

// A callback that goes back to the previous screen (the back keys of the log screen and console).
tuifw::Callback go_back();
// A callback that shows the debug console (the backquote key).
tuifw::Callback open_console();
// A callback that runs `action` on the logs screen and then pops and drops the top layer.
tuifw::Callback with_logs_screen_and_pop(std::function<void(screens::logs::screen::LogsScreen&)> action);
// A callback that pops and drops the top layer (every dialog's close key).
tuifw::Callback pop_layer();
// A callback that makes the root stop its event loop.
tuifw::Callback quit();

}  // namespace vesk::review::app
