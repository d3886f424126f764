// The debug console: a title bar, the list of log records (named "console") and a footer
// (named "footer") showing the filter in force. "/" edits the filter, c clears the records
// after asking, "?" shows help, and q, Q or the backquote go back to the previous screen.
#pragma once

#include <memory>
#include <string>

#include "tuifw/log_buffer.hpp"
#include "tuifw/root.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::review::screens::console::screen {

class ConsoleScreen : public tuifw::ViewWrapper {
 public:
  // The screen over a log buffer (the UI log buffer unless a test gives its own).
  explicit ConsoleScreen(tuifw::LogBuffer& buffer = tuifw::LogBuffer::global());

  tuifw::LogBuffer& buffer() { return buffer_; }

  // Puts the filter in force on the list and shows it in the footer ("All events" for none).
  void set_filter(const std::string& text);
  // The filter in force.
  std::string filter();

  tuifw::EventResult on_event(const tuifw::Event& event) override;

  // Key actions, run on the UI root.
  static void on_help(tuifw::Root& root);
  // Asks "Clear console events?"; Yes empties the buffer.
  static void on_clear(tuifw::Root& root, tuifw::LogBuffer& buffer);
  // Opens the filter dialog on the filter in force.
  static void on_filter(tuifw::Root& root);

 protected:
  tuifw::View& inner() override { return *stack_; }
  const tuifw::View& inner() const override { return *stack_; }

 private:
  tuifw::LogBuffer& buffer_;
  std::unique_ptr<tuifw::ResizedView> stack_;
};

}  // namespace vesk::review::screens::console::screen
