// The dev screen (placeholder): q quits, the backquote opens the console.
#pragma once

#include "review/screens/placeholder.hpp"

namespace vesk::review::screens::dev {

class DevScreen : public placeholder::PlaceholderScreen {
 public:
  DevScreen();
  tuifw::EventResult on_event(const tuifw::Event& event) override;
};

}  // namespace vesk::review::screens::dev
