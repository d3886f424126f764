// The debug console (placeholder): q and the backquote go back.
#pragma once

#include "review/screens/placeholder.hpp"

namespace vesk::review::screens::console::screen {

class ConsoleScreen : public placeholder::PlaceholderScreen {
 public:
  ConsoleScreen();
  tuifw::EventResult on_event(const tuifw::Event& event) override;
};

}  // namespace vesk::review::screens::console::screen
