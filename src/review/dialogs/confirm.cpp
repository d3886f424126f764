/*
 * Adds "Yes" and "No" buttons and a y/n shortcut to the message dialog; y presses the Yes button
 * itself, so both paths run the same callback.
 */
#include "review/dialogs/confirm.hpp"

#include "review/app.hpp"
#include "tuifw/fatal.hpp"

namespace vesk::review::dialogs::confirm {

using tuifw::Event;
using tuifw::EventResult;

ConfirmDialog::ConfirmDialog(std::string message, Action action) : MessageDialog(std::move(message)) {
  dialog_.title("Confirm");
  // Yes closes the dialog's layer first, then runs the action with the root.
  dialog_.button("Yes", [action = std::move(action)](tuifw::Root& root) {
    (void)root.pop_layer();
    action(root);
  });
  dialog_.button("No", app::pop_layer());
}

EventResult ConfirmDialog::on_event(const Event& event) {
  if (event.is_char('y')) {
    for (auto& b : dialog_.buttons_mut())
      if (b.button.label().source() == " Yes ") return b.button.on_event(Event::key_event(tuifw::Key::Enter));
    tuifw::fatal("confirm dialog without a \"Yes\" button");
  }
  if (event.is_char('n')) return EventResult::consumed(app::pop_layer());
  return MessageDialog::on_event(event);
}

}  // namespace vesk::review::dialogs::confirm
