// Drawing advanced-page views in tests: the whole view at a width, every section expanded.
#pragma once

#include <string>

#include "review/components/toggle.hpp"
#include "review/screens/log/advanced/view.hpp"
#include "tui/views/page_layout.hpp"
#include "tui/views/scroll_view.hpp"
#include "tuifw/harness.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::review::screens::log::advanced::testing {

// Expands every section under `view`, nested ones included, through the stock views the
// advanced page is made of; answers how many sections it expanded.
inline std::size_t expand_all(tuifw::View& view) {
  if (auto* t = dynamic_cast<components::toggle::ToggleViewBase*>(&view)) {
    t->set_expanded(true);
    return 1 + expand_all(t->body_view());
  }
  if (auto* p = dynamic_cast<tui::views::page_layout::PageLayout*>(&view)) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < p->len(); ++i) n += expand_all(*p->get_child(i));
    return n;
  }
  if (auto* v = dynamic_cast<tuifw::PaddedView*>(&view)) return expand_all(v->get());
  if (auto* v = dynamic_cast<tuifw::ColorLayer*>(&view)) return expand_all(v->get());
  if (auto* v = dynamic_cast<tuifw::HideableView*>(&view)) return expand_all(v->get());
  if (auto* v = dynamic_cast<tuifw::ResizedView*>(&view)) return expand_all(v->get());
  if (auto* v = dynamic_cast<tui::views::scroll_view::ScrollView*>(&view)) return expand_all(v->get_inner());
  if (auto* v = dynamic_cast<view::AdvancedView*>(&view)) return expand_all(v->page_layout());
  return 0;
}

// The view's height at `width`, and the grid it draws at that width and height.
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
