/*
 * Printer is a small value that maps view coordinates onto a shared Grid. Each derived printer
 * copies itself and changes one transform or attribute, so nested views narrow the visible window
 * without touching the parent. offset_ is where the visible origin lands in the grid,
 * content_offset_ is how much content is scrolled out, and output_size_ bounds what shows. size_
 * is adjusted alongside these, but clipping uses only content_offset_ and output_size_. Every
 * drawing call ends in put or print, which clip each grapheme to that window and write it with the
 * resolved style_.
 */
#include "tuifw/printer.hpp"

namespace vesk::tuifw {

Printer::Printer(Grid& grid, const Theme& theme)
    : grid_(&grid), theme_(&theme), output_size_(grid.size()), size_(grid.size()) {
  // The base cell style is Style::view resolved over a default CellStyle with the theme.
  style_ = resolve(Style::view(), CellStyle{}, theme);
}

Printer Printer::offset(Vec2 by) const {
  Printer p = *this;
  // by is in the parent's content coordinates. The part beyond what is already scrolled out moves
  // the screen origin and shrinks the output area, and content_offset_ drops by by.
  Vec2 visible_shift = by - content_offset_;  // how far the origin moves on screen
  p.content_offset_ = content_offset_ - by;
  p.offset_ = offset_ + visible_shift;
  p.output_size_ = output_size_ - visible_shift;
  p.size_ = size_ - by;
  return p;
}

Printer Printer::cropped(Vec2 s) const {
  Printer p = *this;
  p.size_ = Vec2::min(size_, s);
  // s is in content coordinates, so the scrolled-out part is subtracted before bounding the
  // visible area.
  p.output_size_ = Vec2::min(output_size_, s - content_offset_);
  return p;
}

Printer Printer::content_offset(Vec2 by) const {
  Printer p = *this;
  p.content_offset_ = content_offset_ + by;
  return p;
}

Printer Printer::inner_size(Vec2 s) const {
  Printer p = *this;
  p.size_ = s;
  return p;
}

Printer Printer::focused(bool f) const {
  Printer p = *this;
  // Focus can only be turned off: once a printer is unfocused, every printer derived from it stays
  // unfocused.
  p.focused_ = focused_ && f;
  return p;
}

void Printer::with_style(const Style& style, const std::function<void(const Printer&)>& f) const {
  Printer p = *this;
  // The style resolves on top of the current cell style, so nested with_style calls layer.
  p.style_ = resolve(style, style_, *theme_);
  f(p);
}

void Printer::with_theme(const Theme& theme, const std::function<void(const Printer&)>& f) const {
  Printer p = *this;
  p.theme_ = &theme;
  f(p);
}

void Printer::with_high_border(bool invert, const std::function<void(const Printer&)>& f) const {
  switch (theme_->borders) {
    // With no borders, f never runs, so nothing is drawn. With Outset, invert swaps which edges
    // get primary and which get tertiary.
    case BorderStyle::None: return;
    case BorderStyle::Simple: return with_style(Style::primary(), f);
    case BorderStyle::Outset: return with_style(invert ? Style::primary() : Style::tertiary(), f);
  }
}

void Printer::with_low_border(bool invert, const std::function<void(const Printer&)>& f) const {
  switch (theme_->borders) {
    case BorderStyle::None: return;
    case BorderStyle::Simple: return with_style(Style::primary(), f);
    case BorderStyle::Outset: return with_style(invert ? Style::tertiary() : Style::primary(), f);
  }
}

void Printer::put(Vec2 p, std::string_view g, std::size_t w) const {
  // Whole graphemes are clipped: a wide glyph that would cross the right edge is not drawn at all.
  if (p.y < content_offset_.y || p.x < content_offset_.x) return;
  Vec2 rel = p - content_offset_;
  if (rel.y >= output_size_.y || rel.x + w > output_size_.x) return;
  grid_->put(offset_ + rel, g, w, style_);
}

void Printer::print(Vec2 start, std::string_view text) const {
  // Rows outside the visible area draw nothing: skip them without decoding the text.
  if (start.y < content_offset_.y || start.y - content_offset_.y >= output_size_.y) return;
  // right is the first content column past the visible area.
  const std::size_t right = content_offset_.x + output_size_.x;
  std::size_t x = start.x;
  bool last_drawn = false;
  Vec2 last_screen;
  for (std::size_t i = 0; i < text.size();) {
    const Grapheme g = next_grapheme(text, i);
    i += g.text.size();
    std::string_view shown = g.text;
    if (g.width == 0) {
      // A zero-width mark joins the character before it; escape sequences and control
      // characters are dropped.
      const auto first = static_cast<unsigned char>(g.text[0]);
      // Also treats C1 controls, encoded as 0xC2 followed by 0x80 to 0x9F, as control characters.
      const bool control = first < 0x20 || first == 0x7f || (first == 0xc2 && g.text.size() > 1 &&
                                                              static_cast<unsigned char>(g.text[1]) < 0xa0);
      // Marks attach only to the cell drawn last; after a clipped grapheme, last_drawn is false,
      // so its marks are dropped.
      if (!control && last_drawn) grid_->append_to(last_screen, g.text);
      continue;
    }
    if (shown == "\t") shown = " ";  // a tab takes one column, shown blank
    // A lone byte of 0x80 or above is invalid UTF-8; it shows as U+FFFD and keeps its one column.
    if (shown.size() == 1 && static_cast<unsigned char>(shown[0]) >= 0x80) shown = "\uFFFD";  // not UTF-8
    // This check comes after the zero-width handling, so marks that follow the last visible
    // character still join it.
    if (x >= right) break;  // past the visible area: nothing more can show
    Vec2 p{x, start.y};
    last_drawn = false;
    if (p.y >= content_offset_.y && p.x >= content_offset_.x) {
      Vec2 rel = p - content_offset_;
      if (rel.y < output_size_.y && rel.x + g.width <= output_size_.x) {
        grid_->put(offset_ + rel, shown, g.width, style_);
        last_drawn = true;
        last_screen = offset_ + rel;
      }
    }
    // x advances even for clipped graphemes, so later ones keep their columns.
    x += g.width;
  }
}

std::size_t Printer::print_span(Vec2 start, std::string_view text, const Style& style) const {
  with_style(style, [&](const Printer& p) { p.print(start, text); });
  // The returned column counts the whole span even when part of it is clipped, so the spans of a
  // line stay aligned.
  return start.x + display_width(text);
}

void Printer::print_line(Vec2 start, const StyledLine& line) const {
  std::size_t x = start.x;
  for (const auto& span : line) x = print_span({x, start.y}, span.text, span.style);
}

void Printer::print_styled(Vec2 start, const StyledString& text) const {
  // The spans are borrowed from the text: a frame copies none.
  std::size_t x = start.x;
  text.for_each_span([&](std::string_view t, const Style& style) { x = print_span({x, start.y}, t, style); });
}

void Printer::print_hline(Vec2 start, std::size_t len, std::string_view glyph) const {
  if (start.y < content_offset_.y || start.y - content_offset_.y >= output_size_.y) return;
  // A glyph is at least one column wide, so an empty glyph still advances. For example, with
  // start.x 3, len 10 and right 8, a one-column glyph fills columns 3 to 7.
  std::size_t w = std::max<std::size_t>(1, display_width(glyph));
  const std::size_t right = content_offset_.x + output_size_.x;
  for (std::size_t i = 0; i < len && start.x + i * w < right; ++i) put({start.x + i * w, start.y}, glyph, w);
}

void Printer::print_vline(Vec2 start, std::size_t len, std::string_view glyph) const {
  std::size_t w = std::max<std::size_t>(1, display_width(glyph));
  for (std::size_t i = 0; i < len; ++i) put({start.x, start.y + i}, glyph, w);
}

void Printer::fill(Vec2 start, Vec2 size, std::string_view glyph) const {
  // Only the visible rows.
  std::size_t first = std::max(start.y, content_offset_.y);
  std::size_t end = std::min(start.y + size.y, content_offset_.y + output_size_.y);
  // Fill is a horizontal line per visible row; rows outside the output area are never visited.
  for (std::size_t y = first; y < end; ++y) print_hline({start.x, y}, size.x, glyph);
}

void Printer::print_box(Vec2 start, Vec2 size, bool invert) const {
  // Needs at least 2 by 2 for the corners. The top and left edges use the high border style and
  // the bottom and right edges the low one.
  if (size.x < 2 || size.y < 2) return;
  Vec2 end{start.x + size.x - 1, start.y + size.y - 1};
  with_high_border(invert, [&](const Printer& p) {
    p.print(start, "┌");
    p.print({start.x, end.y}, "└");
    p.print_hline({start.x + 1, start.y}, size.x - 2, "─");
    p.print_vline({start.x, start.y + 1}, size.y - 2, "│");
  });
  with_low_border(invert, [&](const Printer& p) {
    p.print({end.x, start.y}, "┐");
    p.print(end, "┘");
    p.print_hline({start.x + 1, end.y}, size.x - 2, "─");
    p.print_vline({end.x, start.y + 1}, size.y - 2, "│");
  });
}

}  // namespace vesk::tuifw
