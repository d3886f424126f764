// Test helpers for built view trees: opening every collapsible section, and drawing a view at
// its full height as rows of text.
#pragma once

#include <string>
#include <vector>

#include "review/components/toggle.hpp"
#include "tui/views/page_layout.hpp"
#include "tui/views/scroll_view.hpp"
#include "tuifw/harness.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::review::testing {

// Opens every section in the tree, the hidden bodies of closed sections included; answers how
// many sections there are.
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
  return 0;
}

// The view drawn `width` columns wide at the height it asks for.
inline tuifw::Grid draw_whole(tuifw::View& view, std::size_t width) {
  const auto size = view.required_size({width, 1'000'000});
  return tuifw::draw_view(view, {width, size.y});
}

// Every row of the grid, trailing blanks removed, trailing empty rows kept.
inline std::vector<std::string> rows(const tuifw::Grid& grid) {
  std::vector<std::string> out;
  for (std::size_t y = 0; y < grid.size().y; ++y) {
    auto r = grid.row_text(y);
    r.erase(r.find_last_not_of(' ') + 1);
    out.push_back(r);
  }
  return out;
}

}  // namespace vesk::review::testing
