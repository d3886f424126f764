// Display widths of text in terminal columns, grapheme by grapheme.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::term {

// The columns that `text` takes on a terminal. Graphemes count as one unit (an emoji
// with modifiers or joiners is two columns, a base letter with combining marks one);
// ANSI escape sequences take no columns; invalid UTF-8 bytes take one column each.
std::size_t display_width(std::string_view text);

// The text split into graphemes, ANSI escape sequences each kept as one piece of width 0.
struct Grapheme {
  std::string_view text;
  std::size_t width;
};
std::vector<Grapheme> graphemes(std::string_view text);

// The longest leading run of whole graphemes that takes at most `width` columns.
std::string_view take_width(std::string_view text, std::size_t width);

// `text` when it fits `width` columns; otherwise its leading graphemes that fit in one
// column less, followed by "…" ("…" alone for width 1, nothing for width 0).
std::string truncate(std::string_view text, std::size_t width);

}  // namespace vesk::term
