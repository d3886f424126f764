// The generic operations of a scrollable view, given its core and its content (the view
// operations of what scrolls: a child view, or the rows of a table or console).
#pragma once

#include "tui/view/scroll/core.hpp"
#include "tuifw/view.hpp"

namespace vesk::tui::view::scroll::raw {

using core::Core;
using core::XY;
using tuifw::Vec2;

struct Sizes {
  Vec2 content;
  Vec2 outer;
  XY scrolling;
};

// One pass: the content's size, the outer size and the scrolling axes for a constraint,
// assuming the scrollbars of `bars` (x: the horizontal bar, y: the vertical bar).
Sizes sizes_when_scrolling(const Core& core, Vec2 constraint, XY bars, bool strict, tuifw::View& content);
// Up to three passes until the scrollbars agree with the scrolling.
Sizes sizes(const Core& core, Vec2 constraint, bool strict, tuifw::View& content);

Vec2 required_size(Core& core, Vec2 constraint, bool needs_relayout, tuifw::View& content);
void layout(Core& core, Vec2 size, bool needs_relayout, tuifw::View& content);
void draw(const Core& core, const tuifw::Printer& printer, const tuifw::View& content);
tuifw::EventResult on_event(Core& core, const tuifw::Event& event, tuifw::View& content);

}  // namespace vesk::tui::view::scroll::raw
