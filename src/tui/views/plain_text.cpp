#include "tui/views/plain_text.hpp"

#include <algorithm>
#include <iterator>

#include "tuifw/text.hpp"

namespace vesk::tui::views::plain_text {

PlainTextView::PlainTextView(std::string_view text, bool wrap) : wrap_(wrap) {
  lines_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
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
  if (wrappings_ && constraint.x == wrappings_->current.width) return wrappings_->current.size;
  if (wrappings_ && wrappings_->previous && wrappings_->previous->width == constraint.x) {
    std::swap(wrappings_->current, *wrappings_->previous);
    return wrappings_->current.size;
  }
  if (wrappings_) {
    wrappings_->previous = std::move(wrappings_->current);
  } else {
    wrappings_ = std::make_unique<Wrappings>();
  }
  std::vector<std::string> pieces;
  for (const auto& line : lines_) {
    auto w = tuifw::wrap_line(line, constraint.x, [](std::string_view s) { return s.size(); });
    pieces.insert(pieces.end(), std::make_move_iterator(w.begin()), std::make_move_iterator(w.end()));
  }
  Wrapping& current = wrappings_->current;
  current.size = {0, pieces.size()};
  for (const auto& p : pieces) current.size.x = std::max(current.size.x, p.size());
  current.lines = std::move(pieces);
  current.width = constraint.x;
  return current.size;
}

void PlainTextView::draw(const tuifw::Printer& printer) const {
  if (wrap_ && !wrappings_) return;  // never asked for its size: nothing to show yet
  const auto& rows = wrap_ ? wrappings_->current.lines : lines_;
  // Only the rows that reach the visible area are drawn.
  const std::size_t top = printer.content_offset().y;
  const std::size_t end = std::min(rows.size(), top + printer.output_size().y);
  for (std::size_t i = top; i < end; ++i) printer.print({0, i}, rows[i]);
}

}  // namespace vesk::tui::views::plain_text
