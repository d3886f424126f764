/*
 * Stores size.x × size.y styled cells, where a wide character takes its cell plus a continuation
 * cell to its right; put keeps those pairs whole by blanking any half it splits.
 */
#include "tuifw/grid.hpp"

namespace vesk::tuifw {

void Grid::resize(Vec2 size) {
  size_ = size;
  cells_.assign(size.x * size.y, Cell{});
}

void Grid::clear(CellStyle style) {
  for (auto& c : cells_) c = Cell{" ", style};
}

void Grid::put(Vec2 p, std::string_view grapheme, std::size_t width, CellStyle style) {
  if (p.y >= size_.y || p.x >= size_.x || width == 0) return;
  // A wide character needs both cells, so one aimed at the last column is dropped.
  if (width == 2 && p.x + 1 >= size_.x) return;
  auto blank_out = [&](Vec2 q) {
    Cell& c = cell(q);
    c.text = " ";
  };
  // Breaking a wide character on the left or the right leaves blanks.
  if (cell(p).continuation() && p.x > 0) blank_out({p.x - 1, p.y});
  Vec2 last{p.x + width - 1, p.y};
  // Example: writing width 1 over the left half of a wide character at x=3 leaves x=4 a
  // continuation; last.x+1 is 4, so x=4 is blanked.
  if (last.x + 1 < size_.x && cell({last.x + 1, p.y}).continuation()) blank_out({last.x + 1, p.y});
  Cell& c = cell(p);
  c.text = std::string(grapheme);
  c.style = style;
  if (width == 2) {
    Cell& r = cell({p.x + 1, p.y});
    r.text.clear();
    r.style = style;
  }
}

void Grid::append_to(Vec2 p, std::string_view combining) {
  if (p.y >= size_.y || p.x >= size_.x) return;
  Cell& c = cell(p);
  if (!c.continuation()) c.text += combining;
}

std::string Grid::row_text(std::size_t y) const {
  std::string s;
  if (y >= size_.y) return s;
  for (std::size_t x = 0; x < size_.x; ++x) s += at({x, y}).text;
  return s;
}

}  // namespace vesk::tuifw
