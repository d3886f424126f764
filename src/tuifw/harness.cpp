/*
 * Drives a Root against a fixed-size Grid for tests. Each injected event goes through the root's
 * event handling and is followed by a full render, so the grid always shows the state after the
 * last input. The grid is read back as text with trailing blanks trimmed, or searched for a string
 * by cell position. draw_view renders a single view into a fresh grid with no root involved.
 */
#include "tuifw/harness.hpp"

#include "tuifw/text.hpp"

namespace vesk::tuifw {

Harness::Harness(Vec2 size) : grid_(size) { root_.set_screen_size(size); }

void Harness::render() {
  root_.process_callbacks();
  root_.render(grid_);
  root_.take_full_repaint();
}

void Harness::send(const Event& e) {
  root_.on_event(e);
  render();
}

void Harness::chars(std::string_view text) {
  // next_code_point advances i past one code point, so each code point becomes its own character
  // event, and a render follows each one.
  for (std::size_t i = 0; i < text.size();) send(Event::character(next_code_point(text, i)));
}

namespace {
std::string rstrip(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
}  // namespace

std::string Harness::row(std::size_t y) const { return rstrip(grid_.row_text(y)); }

std::string grid_text(const Grid& grid) {
  std::string out;
  std::size_t last_nonempty = 0;
  std::vector<std::string> rows;
  for (std::size_t y = 0; y < grid.size().y; ++y) {
    rows.push_back(rstrip(grid.row_text(y)));
    // last_nonempty counts rows up to and including the last non-blank one; for rows "a", "", "b",
    // "" it ends at 3, giving "a\n\nb".
    if (!rows.back().empty()) last_nonempty = y + 1;
  }
  for (std::size_t y = 0; y < last_nonempty; ++y) {
    if (y) out += '\n';
    out += rows[y];
  }
  return out;
}

std::string Harness::screen() const { return grid_text(grid_); }

std::optional<Vec2> Harness::find(std::string_view text) const {
  for (std::size_t y = 0; y < grid_.size().y; ++y) {
    // Build the row with the cell index of each byte's cell.
    std::string row;
    std::vector<std::size_t> cell_of;
    for (std::size_t x = 0; x < grid_.size().x; ++x) {
      const auto& t = grid_.at({x, y}).text;
      row += t;
      // Each byte of the row maps to the x of the cell it came from, and continuation cells add no
      // bytes; with "é" (two bytes) at x 0 and "x" at x 1, cell_of is {0, 0, 1}, so a match at
      // byte 2 reports x 1.
      cell_of.insert(cell_of.end(), t.size(), x);
    }
    auto pos = row.find(text);
    if (pos != std::string::npos) return Vec2{cell_of[pos], y};
  }
  return std::nullopt;
}

Grid draw_view(View& view, Vec2 size, bool focused, const Theme& theme) {
  Grid grid(size);
  view.required_size(size);
  view.layout(size);
  view.draw(Printer(grid, theme).focused(focused));
  return grid;
}

}  // namespace vesk::tuifw
