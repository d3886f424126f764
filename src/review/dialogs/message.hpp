// A message in a dialog, its buttons centred below it: q, Q and Esc close it; other keys go to
// the dialog. The notice and the question build on it and add their buttons (and keys).
#pragma once

#include <string>

#include "tui/views/dialog.hpp"

namespace vesk::review::dialogs::message {

class MessageDialog : public tuifw::ViewWrapper {
 public:
  explicit MessageDialog(std::string message);

  tui::views::dialog::Dialog& dialog() { return dialog_; }

  tuifw::EventResult on_event(const tuifw::Event& event) override;

 protected:
  tuifw::View& inner() override { return dialog_; }
  const tuifw::View& inner() const override { return dialog_; }

  tui::views::dialog::Dialog dialog_;
};

}  // namespace vesk::review::dialogs::message
