// Drawing advanced-page views in tests: the whole view at a width, every section expanded.
#pragma once

#include <string>

#include "review/components/toggle.hpp"
#include "review/screens/log/advanced/view.hpp"
#include "tui/views/page_layout.hpp"
#include "tui/views/scroll_view.hpp"
#include "tuifw/harness.hpp"
#include "tuifw/views/misc.hpp"
#include "view_tree.hpp"

namespace vesk::review::screens::log::advanced::testing {

using review::testing::count_views;
using review::testing::find_sections;

// Expands every section under `view` (an advanced page included); answers how many it expanded.
inline std::size_t expand_all(tuifw::View& view) {
  if (auto* v = dynamic_cast<view::AdvancedView*>(&view)) return review::testing::expand_all(v->page_layout());
  return review::testing::expand_all(view);
}

// The view drawn `width` columns wide at the height it asks for (at least one row).
inline tuifw::Grid draw_whole(tuifw::View& view, std::size_t width) {
  const std::size_t height = std::max<std::size_t>(view.required_size({width, 1'000'000}).y, 1);
  return tuifw::draw_view(view, {width, height});
}

// The view drawn at `width` as text (trailing blanks and empty rows removed).
inline std::string render(tuifw::View& view, std::size_t width = 60) {
  return tuifw::grid_text(draw_whole(view, width));
}

// The same after expanding every section.
inline std::string render_expanded(tuifw::View& view, std::size_t width = 60) {
  expand_all(view);
  return render(view, width);
}

}  // namespace vesk::review::screens::log::advanced::testing
