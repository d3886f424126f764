/*
 * Computes scrollbar geometry for a viewport over a larger inner area: thumb size and place, bar
 * positions, and offsets that follow a target rectangle or a drag. sub_printer draws the bars and
 * returns a printer cropped to the viewport and shifted by the offset. start_drag records the
 * ThumbGrab that later drag calls rely on.
 */
#include "tui/view/scroll/core.hpp"

namespace vesk::tui::view::scroll::core {

namespace {
std::size_t& on(Vec2& v, Axis a) { return a == Axis::Horizontal ? v.x : v.y; }
std::size_t on(const Vec2& v, Axis a) { return a == Axis::Horizontal ? v.x : v.y; }
std::size_t sub(std::size_t a, std::size_t b) { return a > b ? a - b : 0; }
}  // namespace

Vec2 Core::scrollbar_room() const {
  XY s = is_scrolling();
  return {s.y ? gap_.x + 1 : 0, s.x ? gap_.y + 1 : 0};
}

std::size_t Core::thumb_length(Axis a) const {
  std::size_t vp = on(viewport_, a), inner = on(inner_size_, a);
  // The thumb is proportional to the visible share. A viewport of 10 over 40 rows gives 10*10/40 =
  // 2. It is at least 1, and empty content is divided by 1.
  return std::max<std::size_t>(1, vp * vp / std::max<std::size_t>(inner, 1));
}

std::size_t Core::thumb_steps(Axis a) const { return sub(on(viewport_, a) + 1, thumb_length(a)); }

std::size_t Core::thumb_position(Axis a) const {
  // Maps the offset onto the steps. With 9 steps and a maximum offset of 30, offset 30 gives
  // 9*30/31 = 8, so the thumb ends at the viewport's edge.
  return thumb_steps(a) * on(offset_, a) / (on(max_offset(), a) + 1);
}

std::size_t Core::scrollbar_column() const { return sub(viewport_.x + scrollbar_room().x, 1); }

std::size_t Core::scrollbar_row() const { return sub(viewport_.y + scrollbar_room().y, 1); }

void Core::scroll_to_rect(Rect r) {
  for (Axis a : {Axis::Horizontal, Axis::Vertical}) {
    std::size_t t = on(r.top_left, a);
    std::size_t b = sub(on(r.bottom_right, a) + 1, on(viewport_, a));
    // t puts the rectangle's start at the viewport's start, and b puts its end at the viewport's
    // end. Clamping the offset between the two moves it only as far as needed.
    std::size_t lowest = std::min(t, b), highest = std::max(t, b);
    std::size_t& o = on(offset_, a);
    if (o < lowest) o = lowest;
    if (o > highest) o = highest;
  }
}

tuifw::Printer Core::sub_printer(const tuifw::Printer& printer) const {
  XY s = is_scrolling();
  Vec2 size = printer.size();
  tuifw::Style thumb_style = printer.is_focused() ? tuifw::Style::highlight() : tuifw::Style::highlight_inactive();
  if (s.y) {
    std::size_t col = sub(size.x, 1);
    printer.print_vline({col, 0}, viewport_.y, " ");
    bool grabbed = grab_ && grab_->axis == Axis::Vertical;
    printer.with_style(thumb_style, [&](const tuifw::Printer& p) {
      p.print_vline({col, thumb_position(Axis::Vertical)}, thumb_length(Axis::Vertical), grabbed ? " " : "▒");
    });
  }
  if (s.x) {
    std::size_t row = sub(size.y, 1);
    printer.print_hline({0, row}, viewport_.x, " ");
    bool grabbed = grab_ && grab_->axis == Axis::Horizontal;
    printer.with_style(thumb_style, [&](const tuifw::Printer& p) {
      p.print_hline({thumb_position(Axis::Horizontal), row}, thumb_length(Axis::Horizontal), grabbed ? "▀" : "🮑");
    });
  }
  if (s.x && s.y) printer.print({sub(size.x, 1), sub(size.y, 1)}, " ");
  return printer.cropped(viewport_).content_offset(offset_).inner_size(inner_size_);
}

bool Core::start_drag(Vec2 p) {
  std::optional<Axis> hit;
  if (enabled_.x && p.y == scrollbar_row() && p.x < viewport_.x) {
    hit = Axis::Horizontal;
  } else if (enabled_.y && p.x == scrollbar_column() && p.y < viewport_.y) {
    hit = Axis::Vertical;
  }
  if (!hit) return false;
  std::size_t pos = on(p, *hit), t = thumb_position(*hit), l = thumb_length(*hit);
  if (t <= pos && pos < t + l) {
    grab_ = ThumbGrab{*hit, pos - t};
  } else {
    // A press off the thumb grabs it near its middle and jumps there at once.
    grab_ = ThumbGrab{*hit, (l - 1) / 2};
    drag(p);
  }
  return true;
}

void Core::drag(Vec2 p) {
  if (!grab_) return;
  Axis a = grab_->axis;
  std::size_t q = sub(on(p, a), grab_->offset);
  std::size_t range = sub(on(inner_size_, a) + 1, on(viewport_, a));
  std::size_t steps = std::max<std::size_t>(1, thumb_steps(a));
  // Scales the thumb position by range over steps, rounding up. For example, range 31, 9 steps and
  // q = 8 give (248 + 8) / 9 = 28, which is then capped at the maximum offset.
  std::size_t n = (range * q + steps - 1) / steps;
  on(offset_, a) = std::min(n, on(max_offset(), a));
}

}  // namespace vesk::tui::view::scroll::core
