// Focus handling shared by the layouts that hold several children.
#pragma once

#include <cstddef>
#include <string_view>

#include "tuifw/view.hpp"

namespace vesk::tuifw {

// Focuses the child of `children` (each with a `view`) that holds the view called `name`:
// consumed when that child has the focus already, else the answer of the child that had the
// focus to losing it. Nothing, and the focus unchanged, when no child holds such a view.
template <class Children>
FocusResult focus_child_by_name(Children& children, std::size_t& focus, std::string_view name) {
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (children[i].view->focus_view(name)) {
      if (i == focus) return EventResult::consumed();
      auto lost = children[focus].view->on_event(Event::focus_lost());
      focus = i;
      return lost;
    }
  }
  return std::nullopt;
}

}  // namespace vesk::tuifw
