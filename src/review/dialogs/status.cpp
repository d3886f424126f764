/*
 * Wraps the message in a dialog built with Dialog::around, then pads it one column left and right;
 * it has no buttons or key handling of its own.
 */
#include "review/dialogs/status.hpp"

#include "tuifw/views/text_view.hpp"

namespace vesk::review::dialogs::status {

StatusDialog::StatusDialog(std::string message) {
  auto dialog = std::make_unique<tui::views::dialog::Dialog>(
      tui::views::dialog::Dialog::around(std::make_unique<tuifw::TextView>(std::move(message))));
  dialog->set_padding(2, 2, 0, 0).set_button_align(tuifw::HAlign::Center);
  padded_ = tuifw::PaddedView::lrtb(1, 1, 0, 0, std::move(dialog));
}

}  // namespace vesk::review::dialogs::status
