/*
 * Lays out rows of text cells as a grid of fixed-width columns. add_row makes each cell safe to
 * show. Column widths come from natural_widths (each cell's widest line plus padding) until fit
 * narrows them, cuts or wraps the cells that no longer fit, and stores the result in widths_.
 * render draws the border rules and each row line by line, padding cells to their widths and
 * styling their text, and uses widths_ when it is set. Adding a row clears widths_, while
 * remove_column keeps it and renumbers the per-column maps.
 */
#include "table/table.hpp"

#include <algorithm>

#include "term/safe.hpp"
#include "tuifw/measure.hpp"
#include "text/wrap.hpp"
#include "util/util.hpp"

namespace vesk::table {

namespace {

// Measures the widest line of a multi-line cell in terminal display columns, not bytes.
std::size_t text_width(std::string_view text) {
  std::size_t w = 0;
  for (auto line : util::split_lines(text)) w = std::max(w, tuifw::display_width(line));
  return w;
}

std::string repeat(const std::string& s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

Border Border::rounded() {
  Border b;
  b.top = {"╭", "─", "┬", "╮"};
  b.header = {"├", "─", "┼", "┤"};
  b.bottom = {"╰", "─", "┴", "╯"};
  b.left = b.middle = b.right = "│";
  return b;
}

Border Border::none() { return Border{}; }

Border Border::without_header_rule() const {
  Border b = *this;
  b.header = {};
  return b;
}

Table::Table(std::vector<std::vector<std::string>> rows) {
  // Constructor rows go through add_row, so they are sanitised too.
  for (auto& r : rows) add_row(std::move(r));
}

Table Table::label_value() {
  Table t;
  t.border = Border::none();
  t.overflow = Overflow::Wrap;
  t.padding = {0, 0};
  // Only the first column gets two trailing blanks; with no verticals, these separate labels from
  // values.
  t.set_column_padding(0, {0, 2});
  return t;
}

void Table::add_row(std::vector<std::string> cells) {
  // A value read from a log can never act on the terminal.
  for (auto& cell : cells) cell = term::shown_safely(cell);
  rows_.push_back(std::move(cells));
  // A new row may widen a column, so fitted widths are dropped and recomputed when rendering.
  widths_.reset();
}

std::size_t Table::column_count() const {
  std::size_t n = 0;
  for (const auto& r : rows_) n = std::max(n, r.size());
  return n;
}

void Table::set_column_padding(std::size_t col, Padding p) { paddings_[col] = p; }
void Table::set_column_style(std::size_t col, term::Style s) { column_styles_[col] = s; }
void Table::set_row_style(std::size_t row, term::Style s) { row_styles_[row] = s; }
void Table::set_cell_style(std::size_t row, std::size_t col, term::Style s) {
  cell_styles_[{row, col}] = s;
}

Padding Table::padding_of(std::size_t col) const {
  auto it = paddings_.find(col);
  return it == paddings_.end() ? padding : it->second;
}

const term::Style* Table::style_of(std::size_t row, std::size_t col) const {
  if (auto it = cell_styles_.find({row, col}); it != cell_styles_.end()) return &it->second;
  if (auto it = row_styles_.find(row); it != row_styles_.end()) return &it->second;
  if (auto it = column_styles_.find(col); it != column_styles_.end()) return &it->second;
  return nullptr;
}

std::vector<std::size_t> Table::natural_widths() const {
  std::size_t cols = column_count();
  std::vector<std::size_t> widths(cols, 0);
  for (std::size_t c = 0; c < cols; ++c) {
    Padding p = padding_of(c);
    // A column whose cells are all empty or missing is still as wide as its padding.
    widths[c] = p.left + p.right;
    for (const auto& r : rows_)
      if (c < r.size()) widths[c] = std::max(widths[c], text_width(r[c]) + p.left + p.right);
  }
  return widths;
}

std::size_t Table::frame_width(std::size_t cols) const {
  if (cols == 0) return 0;
  // Example: the rounded border with 3 columns takes 1 + 1 + 2 × 1 = 4 positions.
  return tuifw::display_width(border.left) + tuifw::display_width(border.right) +
         (cols - 1) * tuifw::display_width(border.middle);
}

void Table::fit(std::size_t width) {
  // Starts from earlier fitted widths when present, so fitting again can only narrow further.
  std::vector<std::size_t> widths = widths_ ? *widths_ : natural_widths();
  const std::size_t cols = widths.size();
  std::size_t total = frame_width(cols);
  for (auto w : widths) total += w;
  while (total > width) {
    std::optional<std::size_t> pick;
    for (std::size_t c = 0; c < cols; ++c) {
      Padding p = padding_of(c);
      if (widths[c] <= p.left + p.right) continue;
      // ">=" lets later columns win ties. Widths 10, 12, 12 first lose a position in the third
      // column, then the second, and alternate while the two stay equal.
      if (!pick || widths[c] >= widths[*pick]) pick = c;
    }
    // Every column is down to its padding, so the table stays wider than asked.
    if (!pick) break;
    --widths[*pick];
    --total;
  }
  for (std::size_t c = 0; c < cols; ++c) {
    Padding p = padding_of(c);
    std::size_t room = widths[c] - p.left - p.right;
    for (auto& r : rows_) {
      // A cell is rewritten only when its widest line exceeds the room; cells that fit keep their
      // text.
      if (c >= r.size() || text_width(r[c]) <= room) continue;
      std::string fitted;
      if (overflow == Overflow::Cut) {
        bool first = true;
        for (auto line : util::split_lines(r[c])) {
          if (!first) fitted += '\n';
          // Cutting works line by line and keeps the cell's own line breaks.
          fitted += tuifw::truncate(line, room);
          first = false;
        }
      } else {
        // Wrapping adds line breaks, so render gives the row more lines.
        fitted = text::fill(r[c], room);
      }
      // The cell text is replaced in place, so a later fit to a wider width cannot bring back what
      // was cut.
      r[c] = std::move(fitted);
    }
  }
  widths_ = std::move(widths);
}

void Table::remove_column(std::size_t col) {
  for (auto& r : rows_)
    if (col < r.size()) r.erase(r.begin() + static_cast<std::ptrdiff_t>(col));
  if (widths_ && col < widths_->size()) widths_->erase(widths_->begin() + static_cast<std::ptrdiff_t>(col));
  // Rebuilds a column-keyed map without col and moves higher keys down by one: with col 1, keys 0,
  // 1 and 2 become 0 and 1 (the old 2).
  auto shift = [col](auto& m) {
    std::map<std::size_t, typename std::decay_t<decltype(m)>::mapped_type> out;
    for (auto& [k, v] : m)
      if (k != col) out[k > col ? k - 1 : k] = v;
    m = std::move(out);
  };
  shift(paddings_);
  shift(column_styles_);
  // Row styles keep their keys because the rows are unchanged; cell styles renumber only their
  // column part.
  std::map<std::pair<std::size_t, std::size_t>, term::Style> cells;
  for (auto& [k, v] : cell_styles_)
    if (k.second != col) cells[{k.first, k.second > col ? k.second - 1 : k.second}] = v;
  cell_styles_ = std::move(cells);
}

std::string Table::render() const {
  // An empty table renders as an empty string, with no border lines.
  if (rows_.empty()) return {};
  const std::vector<std::size_t> widths = widths_ ? *widths_ : natural_widths();
  const std::size_t cols = widths.size();
  std::vector<std::string> out;
  auto rule = [&](const Border::Line& line) {
    if (!line.drawn()) return;
    std::string s = line.left;
    for (std::size_t c = 0; c < cols; ++c) {
      if (c > 0) s += line.cross;
      s += repeat(line.fill, widths[c]);
    }
    s += line.right;
    out.push_back(std::move(s));
  };
  // Without a right border, trailing blanks are trimmed, so borderless lines carry no padding at
  // their ends.
  const bool trim = border.right.empty();
  rule(border.top);
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    std::vector<std::vector<std::string_view>> cells(cols);
    std::size_t height = 1;
    for (std::size_t c = 0; c < cols; ++c) {
      // A short row gets one empty line for each missing cell.
      cells[c] = c < rows_[r].size() ? util::split_lines(rows_[r][c]) : std::vector<std::string_view>{""};
      height = std::max(height, cells[c].size());
    }
    for (std::size_t l = 0; l < height; ++l) {
      std::string s = border.left;
      for (std::size_t c = 0; c < cols; ++c) {
        if (c > 0) s += border.middle;
        Padding p = padding_of(c);
        std::string_view text = l < cells[c].size() ? cells[c][l] : std::string_view{};
        std::size_t tw = tuifw::display_width(text);
        s.append(p.left, ' ');
        const term::Style* style = style_of(r, c);
        // The style wraps only the text, not the padding, and is left off empty lines.
        s += style && !text.empty() ? style->apply(text) : std::string(text);
        std::size_t used = p.left + tw;
        if (widths[c] > used) s.append(widths[c] - used, ' ');
      }
      s += border.right;
      if (trim) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
      }
      out.push_back(std::move(s));
    }
    // The header rule is drawn only when at least one row follows the first.
    if (r == 0 && rows_.size() > 1) rule(border.header);
  }
  rule(border.bottom);
  std::string joined;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += out[i];
  }
  return joined;
}

std::string Table::render(std::size_t width) {
  fit(width);
  return render();
}

}  // namespace vesk::table
