// The logs screen (placeholder): the log directory; q quits, the backquote opens the console.
#pragma once

#include <string>

#include "review/screens/placeholder.hpp"

namespace vesk::review::screens::logs::screen {

class LogsScreen : public placeholder::PlaceholderScreen {
 public:
  explicit LogsScreen(const std::string& log_dir);
  const std::string& log_dir() const { return log_dir_; }
  tuifw::EventResult on_event(const tuifw::Event& event) override;

 private:
  std::string log_dir_;
};

}  // namespace vesk::review::screens::logs::screen
