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
  // The rows may borrow from a content no longer held: none is kept.
  wrappings_.reset();
}

void TextView::wrap_into(Wrapping& w, std::size_t width) {
  w.rows = wrap_styled(content_, width, wrap_);
  w.rows_width = 0;
  for (const auto& r : w.rows) w.rows_width = std::max(w.rows_width, line_width(r));
  w.width = width;
  w.valid = true;
}

Vec2 TextView::required_size(Vec2 constraint) {
  if (!wrappings_) wrappings_ = std::make_unique<Wrappings>();
  auto& [laid, measured, laid_out] = *wrappings_;
  const Wrapping* w = &laid;
  if (!serves(laid, constraint.x)) {
    if (!serves(measured, constraint.x)) {
      // Before the first layout both are free: the last two widths asked are kept, since a
      // scroll view asks at two widths in turn (without and with its bar).
      if (!laid_out) std::swap(laid, measured);
      wrap_into(measured, constraint.x);
    }
    w = &measured;
  }
  return {w->rows_width, w->rows.size()};
}

void TextView::layout(Vec2 size) {
  if (!wrappings_) wrappings_ = std::make_unique<Wrappings>();
  auto& [laid, measured, laid_out] = *wrappings_;
  laid_out = true;
  if (!serves(laid, size.x)) {
    // The wrapping laid out before stays at hand for a size request at its width.
    std::swap(laid, measured);
    if (!serves(laid, size.x)) wrap_into(laid, size.x);
  }
  invalidated_ = false;
}

void TextView::draw(const Printer& printer) const {
  if (!wrappings_) return;  // never measured: no rows yet
  // Never laid out: the rows of the last size request.
  const auto& rows = wrappings_->laid_out ? wrappings_->laid.rows : wrappings_->measured.rows;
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
