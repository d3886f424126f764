// A message shown while work runs: no title, no button, no keys of its own.
#pragma once

#include <string>

#include "tui/views/dialog.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::review::dialogs::status {

class StatusDialog : public tuifw::ViewWrapper {
 public:
  explicit StatusDialog(std::string message);

 protected:
  tuifw::View& inner() override { return *padded_; }
  const tuifw::View& inner() const override { return *padded_; }

 private:
  std::unique_ptr<tuifw::PaddedView> padded_;
};

}  // namespace vesk::review::dialogs::status
