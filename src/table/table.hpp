// A table renderer for the commands' terminal output: bordered or borderless tables of
// text cells, fitted to a width by cutting cells (ending them with "…") or by wrapping
// them, and coloured by column, row or cell.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "term/style.hpp"

namespace vesk::table {

// The characters of a table's frame. A horizontal line with an empty `fill` is not drawn;
// empty verticals take no room.
struct Border {
  struct Line {
    std::string left, fill, cross, right;
    bool drawn() const { return !fill.empty(); }
  };
  Line top;
  Line header;  // the rule under the first row
  Line bottom;
  std::string left, middle, right;  // the verticals of every row

  // ╭─┬─╮ on top, ├─┼─┤ under the first row, ╰─┴─╯ at the bottom, │ at the sides and
  // between the columns.
  static Border rounded();
  // No lines at all.
  static Border none();
  // This border without the rule under the first row.
  Border without_header_rule() const;
};

// Blanks around the text of a cell.
struct Padding {
  std::size_t left = 1;
  std::size_t right = 1;
};

// What fitting does with a cell whose text is wider than its narrowed column.
enum class Overflow {
  Cut,   // keeps what fits in one column less and ends with "…"
  Wrap,  // wraps the text onto further lines of the row
};

class Table {
 public:
  // A rounded table with a rule under the first row, one blank of padding on each side
  // of a cell, fitted by cutting.
  Table() = default;
  explicit Table(std::vector<std::vector<std::string>> rows);

  // A borderless table of labels and values: no lines, two blanks after the first column
  // and no other padding, fitted by wrapping.
  static Table label_value();

  // A row of cells; a cell may hold line breaks. Short rows are filled with empty cells.
  // Controls in a cell are shown, not sent (term::shown_safely).
  void add_row(std::vector<std::string> cells);

  Border border = Border::rounded();
  Overflow overflow = Overflow::Cut;
  // The padding of every column that has none of its own.
  Padding padding;
  void set_column_padding(std::size_t col, Padding padding);

  // Styles are written as SGR sequences around each line of a cell's text, whether or
  // not the output is a terminal. A cell's own style beats its row's, which beats its
  // column's.
  void set_column_style(std::size_t col, term::Style style);
  void set_row_style(std::size_t row, term::Style style);
  void set_cell_style(std::size_t row, std::size_t col, term::Style style);

  std::size_t row_count() const { return rows_.size(); }
  std::size_t column_count() const;

  // Fits the table to `width` columns, borders included: while it is wider, one column
  // at a time gives one position, always the widest one that is still wider than its
  // padding (the rightmost of equally wide ones). Cells wider than their column are then
  // cut or wrapped. A table that fits is left as it is; none is widened.
  void fit(std::size_t width);

  // Removes a column with its styles, keeping the widths that fitting gave the others.
  void remove_column(std::size_t col);

  // The rendered lines joined with line breaks, with no line break after the last.
  std::string render() const;
  // `fit` and `render`.
  std::string render(std::size_t width);

 private:
  Padding padding_of(std::size_t col) const;
  std::vector<std::size_t> natural_widths() const;
  std::size_t frame_width(std::size_t cols) const;
  const term::Style* style_of(std::size_t row, std::size_t col) const;

  std::vector<std::vector<std::string>> rows_;
  std::map<std::size_t, Padding> paddings_;
  std::map<std::size_t, term::Style> column_styles_;
  std::map<std::size_t, term::Style> row_styles_;
  std::map<std::pair<std::size_t, std::size_t>, term::Style> cell_styles_;
  // Column widths (padding included) once fitted.
  std::optional<std::vector<std::size_t>> widths_;
};

}  // namespace vesk::table
