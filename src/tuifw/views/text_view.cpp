#include "tuifw/views/text_view.hpp"

#include <algorithm>

namespace vesk::tuifw {

void TextView::set_content(StyledString content) {
  content_ = std::move(content);
  cache_valid_ = false;
  previous_.valid = false;
  invalidated_ = true;
}

const std::vector<StyledLine>& TextView::rows_for(std::size_t width) {
  if (!cache_valid_ || (wrap_ && width != cached_width_)) {
    // A scroll view asks at two widths every frame (without and with its bar): the wrapping
    // before the last one is kept, so that neither is wrapped again.
    if (cache_valid_ && previous_.valid && previous_.width == width) {
      std::swap(rows_, previous_.rows);
      std::swap(rows_width_, previous_.rows_width);
      std::swap(cached_width_, previous_.width);
      return rows_;
    }
    if (cache_valid_) previous_ = {std::move(rows_), rows_width_, cached_width_, true};
    rows_ = wrap_styled(content_, width, wrap_);
    rows_width_ = 0;
    for (const auto& r : rows_) rows_width_ = std::max(rows_width_, line_width(r));
    cached_width_ = width;
    cache_valid_ = true;
  }
  return rows_;
}

Vec2 TextView::required_size(Vec2 constraint) {
  const auto& rows = rows_for(constraint.x);
  return {rows_width_, rows.size()};
}

void TextView::layout(Vec2 size) {
  rows_for(size.x);
  invalidated_ = false;
}

void TextView::draw(const Printer& printer) const {
  printer.with_style(style_, [&](const Printer& p) {
    std::size_t h = rows_.size();
    std::size_t y0 = align_offset(v_, h, p.size().y);
    // Only the rows that reach the visible area are drawn.
    const std::size_t top = p.content_offset().y, bottom = top + p.output_size().y;
    const std::size_t first = top > y0 ? top - y0 : 0;
    const std::size_t end = bottom > y0 ? std::min(h, bottom - y0) : 0;
    for (std::size_t i = first; i < end; ++i) {
      std::size_t x0 = align_offset(h_, line_width(rows_[i]), p.size().x);
      p.print_line({x0, y0 + i}, rows_[i]);
    }
  });
}

}  // namespace vesk::tuifw
