#include "review/dialogs/confirm.hpp"

#include "review/app.hpp"
#include "tuifw/fatal.hpp"
#include "tuifw/views/text_view.hpp"

namespace vesk::review::dialogs::confirm {

using tuifw::Event;
using tuifw::EventResult;

ConfirmDialog::ConfirmDialog(std::string message, Action action) {
  dialog_.title("Confirm");
  dialog_.content(std::make_unique<tuifw::TextView>(std::move(message)));
  dialog_.set_padding(2, 2, 1, 0).set_button_align(tuifw::HAlign::Center);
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
  if (event.is_char('n') || event.is_char('q') || event.is_char('Q') || event.is_key(tuifw::Key::Esc))
    return EventResult::consumed(app::pop_layer());
  return EventResult::consumed().and_then(dialog_.on_event(event));
}

}  // namespace vesk::review::dialogs::confirm
