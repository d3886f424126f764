#include "tui/views/plain_text.hpp"

#include <algorithm>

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
  if (wrapped_ && constraint == last_constraint_) return size_;
  std::vector<std::string> pieces;
  for (const auto& line : lines_) {
    auto w = tuifw::wrap_line(line, constraint.x, [](std::string_view s) { return s.size(); });
    pieces.insert(pieces.end(), w.begin(), w.end());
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
