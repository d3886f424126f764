// The printer: what a view draws with. It maps the view's own coordinates onto the screen
// grid, clips to the visible area and carries the focus flag, the current style and the theme.
//
// Coordinates: the view believes it has `size()` cells; the part of it that is visible is
// `output_size()` cells starting at the view's cell `content_offset()`, shown at the screen
// position `screen_offset()`.
#pragma once

#include <functional>
#include <string_view>

#include "tuifw/geometry.hpp"
#include "tuifw/grid.hpp"
#include "tuifw/style.hpp"
#include "tuifw/text.hpp"

namespace vesk::tuifw {

class Printer {
 public:
  // A printer over the whole grid, focused, in the theme's View style.
  Printer(Grid& grid, const Theme& theme);

  Vec2 size() const { return size_; }
  Vec2 output_size() const { return output_size_; }
  Vec2 content_offset() const { return content_offset_; }
  Vec2 screen_offset() const { return offset_; }
  bool is_focused() const { return focused_; }
  const Theme& theme() const { return *theme_; }
  const CellStyle& current_style() const { return style_; }

  // ---- sub-printers --------------------------------------------------------
  // Moves the origin by `by`: the part of the moved area above or left of the visible
  // area is skipped through the content offset; the size shrinks by `by`.
  Printer offset(Vec2 by) const;
  // Limits the size (and the visible area) to at most `s`.
  Printer cropped(Vec2 s) const;
  // Removes `border` cells from the right and bottom.
  Printer shrinked(Vec2 border) const { return cropped(size_ - border); }
  // Scrolls: the view's cell `content_offset() + by` shows at the visible top-left.
  Printer content_offset(Vec2 by) const;
  // Sets the size the view believes it has, keeping the visible area.
  Printer inner_size(Vec2 s) const;
  // Focused only when this printer is focused and `f` holds.
  Printer focused(bool f) const;

  // ---- scopes --------------------------------------------------------------
  void with_style(const Style& style, const std::function<void(const Printer&)>& f) const;
  void with_color(const ColorStyle& color, const std::function<void(const Printer&)>& f) const {
    with_style(Style(color), f);
  }
  void with_effect(Effect e, const std::function<void(const Printer&)>& f) const { with_style(Style(e), f); }
  // Runs f with a different palette.
  void with_theme(const Theme& theme, const std::function<void(const Printer&)>& f) const;
  // The border colour scopes: nothing is drawn when the theme has no borders; simple
  // borders use Primary; outset ones Tertiary on the high side and Primary on the low side,
  // swapped when inverted.
  void with_high_border(bool invert, const std::function<void(const Printer&)>& f) const;
  void with_low_border(bool invert, const std::function<void(const Printer&)>& f) const;

  // ---- drawing -------------------------------------------------------------
  // Text at `start` in the current style, clipped; wide characters that do not fit whole are left out.
  void print(Vec2 start, std::string_view text) const;
  void print_styled(Vec2 start, const StyledString& text) const;
  void print_line(Vec2 start, const StyledLine& line) const;
  // `len` copies of a glyph to the right of / below `start`.
  void print_hline(Vec2 start, std::size_t len, std::string_view glyph) const;
  void print_vline(Vec2 start, std::size_t len, std::string_view glyph) const;
  // Fills the rectangle at `start` of `size` cells with a glyph.
  void fill(Vec2 start, Vec2 size, std::string_view glyph = " ") const;
  // Fills the whole view with blanks in the current style.
  void clear() const { fill({0, 0}, size_); }
  // A box with the simple line glyphs.
  void print_box(Vec2 start, Vec2 size, bool invert) const;

 private:
  // Prints a span at `start`; answers the column after it.
  std::size_t print_span(Vec2 start, std::string_view text, const Style& style) const;
  // Draws one grapheme of width w at view cell p, when it is visible whole.
  void put(Vec2 p, std::string_view g, std::size_t w) const;

  Grid* grid_;
  const Theme* theme_;
  Vec2 offset_;
  Vec2 output_size_;
  Vec2 size_;
  Vec2 content_offset_;
  bool focused_ = true;
  CellStyle style_;
};

}  // namespace vesk::tuifw
