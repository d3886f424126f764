// Wrapping text to a width in terminal columns.
//
// Existing line breaks stay and every paragraph (line) is wrapped by itself. Breaks fall
// at Unicode line-break opportunities (which include the place after a hyphen inside a
// word); a word wider than the width is broken between graphemes. The breaks of a
// paragraph are chosen together, minimising a cost over the whole paragraph rather than
// filling each line greedily, and blanks at the end of a line are dropped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::text {

// The costs that the optimal fit weighs against one another.
struct Penalties {
  // Every line costs this much, so fewer lines are preferred.
  double line = 1000;
  // Per column that a line sticks out beyond the width (only possible when a single
  // grapheme is wider than the width).
  double overflow = 2500;
  // A last line shorter than width / short_last_line_fraction costs this much.
  std::size_t short_last_line_fraction = 4;
  double short_last_line = 25;
  // A line that ends after a hyphen inside a word costs this much.
  double hyphen = 25;
};

// The lines of `text` wrapped to `width` columns (a width of 0 counts as 1). An empty
// text gives one empty line.
std::vector<std::string> wrap(std::string_view text, std::size_t width,
                              const Penalties& penalties = {});

// `wrap`, the lines joined with single line breaks.
std::string fill(std::string_view text, std::size_t width);

}  // namespace vesk::text
