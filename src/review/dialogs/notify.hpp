// A message with an "OK" button; q, Q and Esc close it too.
#pragma once

#include <string>

#include "tui/views/dialog.hpp"

namespace vesk::review::dialogs::notify {

class NotifyDialog : public tuifw::ViewWrapper {
 public:
  explicit NotifyDialog(std::string message);

  tui::views::dialog::Dialog& dialog() { return dialog_; }

  tuifw::EventResult on_event(const tuifw::Event& event) override;

 protected:
  tuifw::View& inner() override { return dialog_; }
  const tuifw::View& inner() const override { return dialog_; }

 private:
  tui::views::dialog::Dialog dialog_;
};

}  // namespace vesk::review::dialogs::notify
