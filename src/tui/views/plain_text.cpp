#include "tui/views/plain_text.hpp"

#include <algorithm>

#include "tuifw/text.hpp"

namespace vesk::tui::views::plain_text {

PlainTextView::PlainTextView(std::string_view text, bool wrap) : text_(text), wrap_(wrap) {
  breaks_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
  for (std::size_t nl = text.find('\n'); nl != std::string_view::npos; nl = text.find('\n', nl + 1))
    breaks_.push_back(nl);
  for (std::size_t i = 0; i < line_count(); ++i) width_ = std::max(width_, line(i).size());
}

std::string_view PlainTextView::line(std::size_t i) const {
  const std::size_t start = i == 0 ? 0 : breaks_[i - 1] + 1;
  const std::size_t end = i < breaks_.size() ? breaks_[i] : text_.size();
  return std::string_view(text_).substr(start, end - start);
}

Vec2 PlainTextView::required_size(Vec2 constraint) {
  if (!wrap_) return {width_, line_count()};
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
  for (std::size_t i = 0; i < line_count(); ++i)
    for (const std::string_view piece : tuifw::wrap_line(line(i), constraint.x, [](std::string_view s) { return s.size(); }))
      pieces.emplace_back(piece);
  Wrapping& current = wrappings_->current;
  current.size = {0, pieces.size()};
  for (const auto& p : pieces) current.size.x = std::max(current.size.x, p.size());
  current.lines = std::move(pieces);
  current.width = constraint.x;
  return current.size;
}

void PlainTextView::draw(const tuifw::Printer& printer) const {
  if (wrap_ && !wrappings_) return;  // never asked for its size: nothing to show yet
  // Only the rows that reach the visible area are drawn.
  const std::size_t rows = wrap_ ? wrappings_->current.lines.size() : line_count();
  const std::size_t top = printer.content_offset().y;
  const std::size_t end = std::min(rows, top + printer.output_size().y);
  for (std::size_t i = top; i < end; ++i) printer.print({0, i}, wrap_ ? wrappings_->current.lines[i] : line(i));
}

}  // namespace vesk::tui::views::plain_text
