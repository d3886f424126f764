/*
 * Holds a dialog by value with a text message; subclasses add buttons to dialog_ in their
 * constructors, and on_event filters out the close keys before passing the rest on.
 */
#include "review/dialogs/message.hpp"

#include "review/app.hpp"
#include "tuifw/views/text_view.hpp"

namespace vesk::review::dialogs::message {

using tuifw::Event;
using tuifw::EventResult;

MessageDialog::MessageDialog(std::string message) {
  dialog_.content(std::make_unique<tuifw::TextView>(std::move(message)));
  dialog_.set_padding(2, 2, 1, 0).set_button_align(tuifw::HAlign::Center);
}

EventResult MessageDialog::on_event(const Event& event) {
  // Close keys act before the dialog sees them.
  if (event.is_char('q') || event.is_char('Q') || event.is_key(tuifw::Key::Esc))
    return EventResult::consumed(app::pop_layer());
  return EventResult::consumed().and_then(dialog_.on_event(event));
}

}  // namespace vesk::review::dialogs::message
