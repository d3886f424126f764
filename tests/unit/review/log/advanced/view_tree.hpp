// Test helpers for built view trees: opening every collapsible section, and drawing a view at
// its full height as rows of text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "review/components/toggle.hpp"
#include "tui/views/page_layout.hpp"
#include "tui/views/scroll_view.hpp"
#include "tuifw/harness.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::review::testing {

// Calls `f` on each view that a layout or wrapper in `view` holds (not a section's body).
template <class F>
void for_each_inner(tuifw::View& view, F&& f) {
  if (auto* p = dynamic_cast<tui::views::page_layout::PageLayout*>(&view)) {
    for (std::size_t i = 0; i < p->len(); ++i) f(*p->get_child(i));
  } else if (auto* v = dynamic_cast<tuifw::PaddedView*>(&view)) {
    f(v->get());
  } else if (auto* c = dynamic_cast<tuifw::ColorLayer*>(&view)) {
    f(c->get());
  } else if (auto* h = dynamic_cast<tuifw::HideableView*>(&view)) {
    f(h->get());
  } else if (auto* r = dynamic_cast<tuifw::ResizedView*>(&view)) {
    f(r->get());
  } else if (auto* s = dynamic_cast<tui::views::scroll_view::ScrollView*>(&view)) {
    f(s->get_inner());
  }
}

// Opens every section in the tree, the hidden bodies of closed sections included (making those
// not made yet); answers how many sections there are.
inline std::size_t expand_all(tuifw::View& view) {
  if (auto* t = dynamic_cast<components::toggle::ToggleViewBase*>(&view)) {
    t->set_expanded(true);
    return 1 + expand_all(t->body_view());
  }
  std::size_t n = 0;
  for_each_inner(view, [&](tuifw::View& inner) { n += expand_all(inner); });
  return n;
}

// How many views the tree holds, the bodies made so far included.
inline std::size_t count_views(tuifw::View& view) {
  std::size_t n = 1;
  if (auto* t = dynamic_cast<components::toggle::ToggleViewBase*>(&view)) {
    if (t->body_made()) n += count_views(t->body_view());
    return n;
  }
  for_each_inner(view, [&](tuifw::View& inner) { n += count_views(inner); });
  return n;
}

// The sections titled `title` in the tree, in order, looking only into bodies already made (so
// into sections opened before), the way a reader finds them on the screen.
inline void find_sections(tuifw::View& view, std::string_view title,
                          std::vector<components::toggle::ToggleViewBase*>& out) {
  if (auto* t = dynamic_cast<components::toggle::ToggleViewBase*>(&view)) {
    if (t->title().source() == title) out.push_back(t);
    if (t->body_made()) find_sections(t->body_view(), title, out);
    return;
  }
  for_each_inner(view, [&](tuifw::View& inner) { find_sections(inner, title, out); });
}
inline std::vector<components::toggle::ToggleViewBase*> find_sections(tuifw::View& view, std::string_view title) {
  std::vector<components::toggle::ToggleViewBase*> out;
  find_sections(view, title, out);
  return out;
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
