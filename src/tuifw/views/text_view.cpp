#include "tuifw/views/text_view.hpp"

#include <algorithm>

namespace vesk::tuifw {

void TextView::set_content(StyledString content) {
  content_ = std::move(content);
  content_.shrink_to_fit();
  forget_wrapping();
  invalidated_ = true;
}

void TextView::forget_wrapping() {
  if (!wrappings_) return;
  wrappings_->current.valid = false;
  wrappings_->previous.valid = false;
}

const std::vector<StyledLine>& TextView::rows_for(std::size_t width) {
  if (!wrappings_) wrappings_ = std::make_unique<Wrappings>();
  auto& [current, previous] = *wrappings_;
  if (!current.valid || (wrap_ && width != current.width)) {
    // A scroll view asks at two widths every frame (without and with its bar): the wrapping
    // before the last one is kept, so that neither is wrapped again.
    if (current.valid && previous.valid && previous.width == width) {
      std::swap(current, previous);
      return current.rows;
    }
    if (current.valid) previous = std::move(current);
    current.rows = wrap_styled(content_, width, wrap_);
    current.rows_width = 0;
    for (const auto& r : current.rows) current.rows_width = std::max(current.rows_width, line_width(r));
    current.width = width;
    current.valid = true;
  }
  return current.rows;
}

Vec2 TextView::required_size(Vec2 constraint) {
  const auto& rows = rows_for(constraint.x);
  return {wrappings_->current.rows_width, rows.size()};
}

void TextView::layout(Vec2 size) {
  rows_for(size.x);
  invalidated_ = false;
}

void TextView::draw(const Printer& printer) const {
  if (!wrappings_) return;  // never measured: no rows yet
  const auto& rows = wrappings_->current.rows;
  printer.with_style(style_, [&](const Printer& p) {
    std::size_t h = rows.size();
    std::size_t y0 = align_offset(v_, h, p.size().y);
    // Only the rows that reach the visible area are drawn.
    const std::size_t top = p.content_offset().y, bottom = top + p.output_size().y;
    const std::size_t first = top > y0 ? top - y0 : 0;
    const std::size_t end = bottom > y0 ? std::min(h, bottom - y0) : 0;
    for (std::size_t i = first; i < end; ++i) {
      std::size_t x0 = align_offset(h_, line_width(rows[i]), p.size().x);
      p.print_line({x0, y0 + i}, rows[i]);
    }
  });
}

}  // namespace vesk::tuifw
