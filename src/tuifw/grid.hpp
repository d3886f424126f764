// An in-memory screen: a grid of cells, each holding a grapheme and its concrete style.
// Every back end draws into one and then shows it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tuifw/geometry.hpp"
#include "tuifw/style.hpp"

namespace vesk::tuifw {

struct Cell {
  std::string text = " ";  // the grapheme; empty for the right half of a wide character
  CellStyle style;
  bool continuation() const { return text.empty(); }
  friend bool operator==(const Cell&, const Cell&) = default;
};

class Grid {
 public:
  Grid() = default;
  explicit Grid(Vec2 size) { resize(size); }

  Vec2 size() const { return size_; }
  // Resizes and clears.
  void resize(Vec2 size);
  // Every cell becomes a blank in `style`.
  void clear(CellStyle style = {});

  const Cell& at(Vec2 p) const { return cells_[p.y * size_.x + p.x]; }
  // Writes a grapheme of width 1 or 2 at p (ignored outside, or when a wide one does not
  // fit); the halves of a wide character that it overwrites become blanks.
  void put(Vec2 p, std::string_view grapheme, std::size_t width, CellStyle style);
  // Adds a zero-width code point to the grapheme at p.
  void append_to(Vec2 p, std::string_view combining);

  // Row y as text (the right halves of wide characters add nothing).
  std::string row_text(std::size_t y) const;

 private:
  Cell& cell(Vec2 p) { return cells_[p.y * size_.x + p.x]; }
  Vec2 size_;
  std::vector<Cell> cells_;
};

}  // namespace vesk::tuifw
