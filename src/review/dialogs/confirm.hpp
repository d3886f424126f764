// A yes/no question that runs an action on yes: y or the "Yes" button confirms; n, q, Q,
// Esc or the "No" button close it without the action.
#pragma once

#include <functional>
#include <string>

#include "tui/views/dialog.hpp"

namespace vesk::review::dialogs::confirm {

class ConfirmDialog : public tuifw::ViewWrapper {
 public:
  using Action = std::function<void(tuifw::Root&)>;

  ConfirmDialog(std::string message, Action action);

  tui::views::dialog::Dialog& dialog() { return dialog_; }

  tuifw::EventResult on_event(const tuifw::Event& event) override;

 protected:
  tuifw::View& inner() override { return dialog_; }
  const tuifw::View& inner() const override { return dialog_; }

 private:
  tui::views::dialog::Dialog dialog_;
};

}  // namespace vesk::review::dialogs::confirm
