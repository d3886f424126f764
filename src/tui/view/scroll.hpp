// Scrolling machinery: the core (scroll/core), the generic view operations (scroll/raw), and
// the important area of a scrollable view.
#pragma once

#include "tui/view/scroll/core.hpp"
#include "tui/view/scroll/raw.hpp"

namespace vesk::tui::view::scroll {

// The content's important area for `size`, in the coordinates of the visible part.
tuifw::Rect important_area(const core::Core& core, tuifw::Vec2 size, const tuifw::View& content);

}  // namespace vesk::tui::view::scroll
