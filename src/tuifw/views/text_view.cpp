#include "tuifw/views/text_view.hpp"

namespace vesk::tuifw {

void TextView::set_content(StyledString content) {
  content_ = std::move(content);
  cache_valid_ = false;
  invalidated_ = true;
}

const std::vector<StyledLine>& TextView::rows_for(std::size_t width) {
  if (!cache_valid_ || (wrap_ && width != cached_width_)) {
    rows_ = wrap_styled(content_, width, wrap_);
    cached_width_ = width;
    cache_valid_ = true;
  }
  return rows_;
}

Vec2 TextView::required_size(Vec2 constraint) {
  const auto& rows = rows_for(constraint.x);
  std::size_t w = 0;
  for (const auto& r : rows) w = std::max(w, line_width(r));
  return {w, rows.size()};
}

void TextView::layout(Vec2 size) {
  rows_for(size.x);
  invalidated_ = false;
}

void TextView::draw(const Printer& printer) const {
  printer.with_style(style_, [&](const Printer& p) {
    std::size_t h = rows_.size();
    std::size_t y0 = align_offset(v_, h, p.size().y);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      std::size_t x0 = align_offset(h_, line_width(rows_[i]), p.size().x);
      p.print_line({x0, y0 + i}, rows_[i]);
    }
  });
}

}  // namespace vesk::tuifw
