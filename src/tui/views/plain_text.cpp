#include "tui/views/plain_text.hpp"

#include <algorithm>
#include <iterator>

#include "tuifw/text.hpp"

namespace vesk::tui::views::plain_text {

PlainTextView::PlainTextView(std::string_view text, bool wrap) : wrap_(wrap) {
  std::size_t start = 0;
  while (true) {
    auto nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      lines_.emplace_back(text.substr(start));
      break;
    }
    lines_.emplace_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  for (const auto& l : lines_) size_.x = std::max(size_.x, l.size());
  size_.y = lines_.size();
}

Vec2 PlainTextView::required_size(Vec2 constraint) {
  if (!wrap_) return size_;
  // Only the width changes the wrapping. A scroll view asks at two widths every frame (without
  // and with its bar): the wrapping before the last one is kept too.
  if (wrapped_ && constraint.x == last_constraint_.x) return size_;
  if (wrapped_ && previous_ && previous_->width == constraint.x) {
    std::swap(*wrapped_, previous_->lines);
    std::swap(size_, previous_->size);
    std::swap(last_constraint_.x, previous_->width);
    return size_;
  }
  if (wrapped_) previous_ = Wrapping{std::move(*wrapped_), size_, last_constraint_.x};
  std::vector<std::string> pieces;
  for (const auto& line : lines_) {
    auto w = tuifw::wrap_line(line, constraint.x, [](std::string_view s) { return s.size(); });
    pieces.insert(pieces.end(), std::make_move_iterator(w.begin()), std::make_move_iterator(w.end()));
  }
  size_ = {0, pieces.size()};
  for (const auto& p : pieces) size_.x = std::max(size_.x, p.size());
  wrapped_ = std::move(pieces);
  last_constraint_ = constraint;
  return size_;
}

void PlainTextView::draw(const tuifw::Printer& printer) const {
  if (wrap_ && !wrapped_) return;  // never asked for its size: nothing to show yet
  const auto& rows = wrap_ ? *wrapped_ : lines_;
  // Only the rows that reach the visible area are drawn.
  const std::size_t top = printer.content_offset().y;
  const std::size_t end = std::min(rows.size(), top + printer.output_size().y);
  for (std::size_t i = top; i < end; ++i) printer.print({0, i}, rows[i]);
}

}  // namespace vesk::tui::views::plain_text
