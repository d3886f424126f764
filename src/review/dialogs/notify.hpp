// A message with an "OK" button; q, Q and Esc close it too.
#pragma once

#include <string>

#include "review/dialogs/message.hpp"

namespace vesk::review::dialogs::notify {

class NotifyDialog : public message::MessageDialog {
 public:
  explicit NotifyDialog(std::string message);
};

}  // namespace vesk::review::dialogs::notify
