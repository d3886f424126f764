// A yes/no question that runs an action on yes: y or the "Yes" button confirms; n, q, Q,
// Esc or the "No" button close it without the action.
#pragma once

#include <functional>
#include <string>

#include "review/dialogs/message.hpp"

namespace vesk::review::dialogs::confirm {

class ConfirmDialog : public message::MessageDialog {
 public:
  using Action = std::function<void(tuifw::Root&)>;

  ConfirmDialog(std::string message, Action action);

  tuifw::EventResult on_event(const tuifw::Event& event) override;
};

}  // namespace vesk::review::dialogs::confirm
