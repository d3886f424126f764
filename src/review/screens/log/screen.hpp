// The log screen (placeholder): q goes back, the backquote opens the console.
#pragma once

#include "review/screens/placeholder.hpp"

namespace vesk::review::screens::log::screen {

class LogScreen : public placeholder::PlaceholderScreen {
 public:
  LogScreen();
  tuifw::EventResult on_event(const tuifw::Event& event) override;
};

}  // namespace vesk::review::screens::log::screen
