/*
 * Implements the layout, drawing and event handling that scrollable views share, working on a Core
 * for the scroll state and a View for the content. required_size and layout both go through sizes,
 * which asks the content for its size once per guess of which scrollbars show, and asks again
 * until the guess matches the scrolling it found. layout stores the result in the core's size
 * cache, so a later call with an accepted size skips the content. on_event routes an event to the
 * content first, shifted by the offset, and handles scroll keys, the wheel and scrollbar drags
 * only when the content does not consume it.
 */
#include "tui/view/scroll.hpp"

namespace vesk::tui::view::scroll {

namespace raw {

namespace {
// Subtraction clamped at zero, so unsigned sizes never wrap: sub(2, 5) is 0.
std::size_t sub(std::size_t a, std::size_t b) { return a > b ? a - b : 0; }
}  // namespace

Sizes sizes_when_scrolling(const Core& core, Vec2 c, XY bars, bool strict, tuifw::View& content) {
  Vec2 gap = core.scrollbar_gap();
  // The vertical bar takes columns, the horizontal one rows.
  Vec2 room{bars.y ? gap.x + 1 : 0, bars.x ? gap.y + 1 : 0};
  // The content is asked within what the bars leave: with the vertical bar on and gap.x 1, room.x
  // is 2 and the content gets two columns fewer.
  Vec2 ideal = content.required_size(c - room);
  XY on = core.enabled();
  Sizes s;
  // On an enabled axis the content keeps its ideal size and the outer size is capped by the
  // constraint, so inner exceeds the space after the bar exactly when it must scroll; enabled,
  // ideal 50, r 0, cv 40 gives outer 40, inner 50, scrolling. On a disabled axis the content is
  // squeezed to the outer size less the bar room, and strict mode takes the whole constraint as
  // the outer size.
  auto axis = [&](bool enabled, std::size_t ideal_v, std::size_t r, std::size_t cv, std::size_t& outer,
                  std::size_t& inner, bool& scrolls) {
    if (enabled) {
      outer = std::min(ideal_v + r, cv);
      inner = ideal_v;
    } else {
      outer = strict ? cv : ideal_v + r;
      inner = sub(outer, r);
    }
    scrolls = enabled && inner > sub(outer, r);
  };
  axis(on.x, ideal.x, room.x, c.x, s.outer.x, s.content.x, s.scrolling.x);
  axis(on.y, ideal.y, room.y, c.y, s.outer.y, s.content.y, s.scrolling.y);
  return s;
}

Sizes sizes(const Core& core, Vec2 c, bool strict, tuifw::View& content) {
  // The first pass assumes no bars; when nothing scrolls, no bar is needed and that answer stands.
  Sizes first = sizes_when_scrolling(core, c, {false, false}, strict, content);
  if (!first.scrolling.any()) return first;
  // Adding bars shrinks the room, which can make the other axis scroll too, so the pass is
  // repeated with the bars just found.
  Sizes second = sizes_when_scrolling(core, c, first.scrolling, strict, content);
  if (second.scrolling == first.scrolling) return second;
  // The third pass assumes the bars of the second, and its scrolling flags are replaced by the
  // second's, so the result always reports the bars its sizes were computed with.
  Sizes third = sizes_when_scrolling(core, c, second.scrolling, strict, content);
  third.scrolling = second.scrolling;
  return third;
}

Vec2 required_size(Core& core, Vec2 c, bool needs_relayout, tuifw::View& content) {
  // The cache answers only when no relayout is pending and the request equals the cached size, or
  // exceeds it on an unconstrained axis; otherwise a non-strict pass runs, which leaves the core
  // unchanged.
  if (!needs_relayout && core.size_cache() && core.size_cache()->accepts(c))
    return {core.size_cache()->x.value, core.size_cache()->y.value};
  return sizes(core, c, false, content).outer;
}

void layout(Core& core, Vec2 size, bool needs_relayout, tuifw::View& content) {
  Sizes s;
  // Nothing changed and the size is served from the cache: the content keeps its layout.
  const bool settled = !needs_relayout && core.size_cache() && core.size_cache()->accepts(size);
  if (settled) {
    const auto& cache = *core.size_cache();
    // Rebuilds the sizes from the core and its cache, so the content is neither asked nor laid out
    // again.
    s = {core.inner_size(), {cache.x.value, cache.y.value}, {cache.x.scrolling, cache.y.scrolling}};
  } else {
    s = sizes(core, size, true, content);
  }
  Vec2 gap = core.scrollbar_gap();
  // The viewport is the outer size less the room of the bar on that side: outer (40, 10) with a
  // vertical bar and gap.x 1 gives viewport.x 38.
  Vec2 viewport{s.scrolling.y ? sub(s.outer.x, gap.x + 1) : s.outer.x,
                s.scrolling.x ? sub(s.outer.y, gap.y + 1) : s.outer.y};
  // An axis is constrained when the layout used at least the size given, so a later, larger
  // request on it cannot reuse this value.
  core::SizeCache cache{{s.outer.x, s.outer.x >= size.x, s.scrolling.x}, {s.outer.y, s.outer.y >= size.y, s.scrolling.y}};
  core.set_layout(s.content, viewport, cache);
  if (!settled) content.layout(s.content);
  // Clamps the offset to the new max_offset after the content shrinks; the follow mode then
  // overrides the vertical offset.
  Vec2 o = Vec2::min(core.offset(), core.max_offset());
  switch (core.follow_mode()) {
    case core::FollowMode::Top: o.y = 0; break;
    case core::FollowMode::Bottom: o.y = core.max_offset().y; break;
    case core::FollowMode::Keep: break;
  }
  core.set_offset(o);
}

void draw(const Core& core, const tuifw::Printer& printer, const tuifw::View& content) {
  content.draw(core.sub_printer(printer));
}

tuifw::EventResult on_event(Core& core, const tuifw::Event& event, tuifw::View& content) {
  using tuifw::Event;
  using tuifw::EventResult;
  using tuifw::Key;
  using tuifw::MouseButton;
  using tuifw::MouseKind;

  bool give = true;
  Event inner = event;
  // Mouse events reach the content only inside the viewport, moved into content coordinates by
  // adding the offset; presses on a scrollbar fall outside and are handled below.
  if (event.is_mouse()) {
    auto p = event.mouse_position();
    give = p && p->fits_in(core.viewport_size());
    if (give) inner.position += core.offset();
  }
  // Kept also when not consumed: a wheel turn that moved the focus inside carries its callbacks.
  EventResult r = EventResult::ignored();
  if (give) {
    r = content.on_event(inner);
    if (r.is_consumed()) {
      // After the content consumes an event, the view scrolls so that the content's important area
      // is visible.
      core.scroll_to_rect(content.important_area(core.inner_size()));
      return r;
    }
  }

  // Works on a local copy of the offset and writes it back only when something was handled.
  XY on = core.enabled();
  Vec2 o = core.offset(), vp = core.viewport_size(), in = core.inner_size(), mx = core.max_offset();
  bool handled = false;
  auto arrow = [&](Key k) {
    return event.kind == Event::Kind::Key && event.key == k && !event.mods.shift && !event.mods.alt;
  };
  // Left and Right move by a whole viewport width, Up and Down by one row; each acts only on an
  // enabled axis with room to move, so at an edge the key is returned unconsumed.
  if (arrow(Key::Left)) {
    if (on.x && o.x > 0) { o.x = sub(o.x, vp.x); handled = true; }
  } else if (arrow(Key::Right)) {
    if (on.x && o.x + vp.x < in.x) { o.x = std::min(o.x + vp.x, mx.x); handled = true; }
  } else if (arrow(Key::Up)) {
    if (on.y && o.y > 0) { o.y -= 1; handled = true; }
  } else if (arrow(Key::Down)) {
    if (on.y && o.y + vp.y < in.y) { o.y = std::min(o.y + 1, mx.y); handled = true; }
  } else if (event.is_key(Key::PageUp)) {
    if (on.y && o.y > 0) { o.y = sub(o.y, vp.y); handled = true; }
  } else if (event.is_key(Key::PageDown)) {
    if (on.y && o.y + vp.y < in.y) { o.y = std::min(o.y + vp.y, mx.y); handled = true; }
  } else if (event.is_key(Key::Home)) {
    if (on.any()) {
      if (on.x) o.x = 0;
      if (on.y) o.y = 0;
      handled = true;
    }
  } else if (event.is_key(Key::End)) {
    if (on.any()) {
      // The core's helpers read the stored offset, so the local copy is written before them and
      // read back after.
      core.set_offset(o);
      if (on.x) core.scroll_to_right();
      if (on.y) core.scroll_to_bottom();
      o = core.offset();
      handled = true;
    }
  } else if (event.is_mouse(MouseKind::WheelUp)) {
    // The wheel moves three rows per notch, clamped at both ends.
    if (on.y && o.y > 0) { o.y = sub(o.y, 3); handled = true; }
  } else if (event.is_mouse(MouseKind::WheelDown)) {
    if (on.y && o.y + vp.y < in.y) { o.y = std::min(o.y + 3, mx.y); handled = true; }
  } else if (event.is_mouse(MouseKind::Press, MouseButton::Left)) {
    if (auto p = event.mouse_position()) {
      // start_drag can change the offset, so the local copy goes in before the call and is read
      // back only when a bar was hit.
      core.set_offset(o);
      if (core.start_drag(*p)) {
        o = core.offset();
        handled = true;
      }
    }
  } else if (event.is_mouse(MouseKind::Release, MouseButton::Left)) {
    // Any left release ends a thumb grab and counts as handled.
    core.clear_grab();
    handled = true;
  } else if (event.is_mouse(MouseKind::Hold, MouseButton::Left)) {
    core.set_offset(o);
    // The event's offset is removed so that drag gets a position relative to the view.
    core.drag(event.position - event.offset);
    o = core.offset();
    handled = true;
  }
  if (!handled) return r;
  core.set_offset(o);
  // A scroll by the user ends following, so the next layout does not move the offset back.
  core.set_follow_mode(core::FollowMode::Keep);
  // The content's result is chained first, so its callbacks are kept.
  return r.and_then(EventResult::consumed());
}

}  // namespace raw

// Maps the content's important area into view coordinates by subtracting the visible top-left,
// then caps the bottom-right by visible_rect().bottom_right: with offset (0, 10), viewport height
// 5 and an area on rows 12 to 14, the result spans rows 2 to 4.
tuifw::Rect important_area(const core::Core& core, tuifw::Vec2 size, const tuifw::View& content) {
  tuifw::Rect area = content.important_area(size);
  tuifw::Rect v = core.visible_rect();
  tuifw::Vec2 tl = area.top_left - v.top_left;
  tuifw::Vec2 br = tuifw::Vec2::min(area.bottom_right - v.top_left, v.bottom_right);
  return tuifw::Rect::from_corners(tl, br);
}

}  // namespace vesk::tui::view::scroll
