// The size of the terminal the process writes to.
#pragma once

#include <cstddef>
#include <optional>

namespace vesk::term {

struct Size {
  std::size_t cols = 0;
  std::size_t rows = 0;
};

// The size reported for standard output, else standard error, else standard input; a
// report of zero rows or zero columns counts as none. None when no stream reports one.
std::optional<Size> terminal_size();

// The terminal's columns, or `fallback` when the size cannot be read.
std::size_t terminal_width_or(std::size_t fallback);

// The width that tables are fitted to: the terminal's columns, else 60.
std::size_t table_width();

// The width of text wrapped inside prompt lines: the terminal's columns minus 4 (at least
// one column), else 56.
std::size_t prompt_width();

}  // namespace vesk::term
