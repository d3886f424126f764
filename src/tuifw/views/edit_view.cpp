/*
 * Keeps a one-line text and a byte cursor that moves, deletes and inserts by graphemes, scrolled
 * so that the cursor column stays in view. Layout sets the scroll from the cursor's display
 * column, and draw and important_area read that scroll. Each edit consumes its event and, through
 * changed, hands the on-edit callback a snapshot to run later on the root.
 */
#include "tuifw/views/edit_view.hpp"

#include <utf8proc.h>

#include "tuifw/text.hpp"

namespace vesk::tuifw {

namespace {
// The cursor moves and deletes by graphemes, the units that widths are measured in.
// The byte index of the grapheme before i.
std::size_t prev_boundary(const std::string& s, std::size_t i) {
  // Walks graphemes from the start, so the cost grows with i; the last grapheme start below i is
  // the boundary before it, and it is 0 when i is 0.
  std::size_t before = 0;
  for (std::size_t g = 0; g < i; g += next_grapheme(s, g).text.size()) before = g;
  return before;
}
std::size_t next_boundary(const std::string& s, std::size_t i) {
  if (i >= s.size()) return s.size();
  return i + next_grapheme(s, i).text.size();
}
// The UTF-8 bytes of a code point.
std::string encode(char32_t c) {
  utf8proc_uint8_t bytes[4];
  auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), bytes);
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
}
}  // namespace

void EditView::set_content(std::string content) {
  content_ = std::move(content);
  cursor_ = content_.size();
}

Vec2 EditView::required_size(Vec2 constraint) { return {std::max<std::size_t>(constraint.x, 1), 1}; }

void EditView::layout(Vec2 size) {
  width_ = size.x;
  std::size_t cursor_col = display_width(std::string_view(content_).substr(0, cursor_));
  // Keeps the cursor column in [scroll_, scroll_ + width_): with width 10 and the cursor at column
  // 12, scroll_ becomes 3, which puts the cursor in the last visible column.
  if (cursor_col < scroll_) scroll_ = cursor_col;
  if (width_ > 0 && cursor_col >= scroll_ + width_) scroll_ = cursor_col + 1 - width_;
}

void EditView::draw(const Printer& printer) const {
  Style style = printer.is_focused() ? Style::highlight() : Style::primary();
  printer.with_style(Style(ColorStyle{}, Effect::Underline), [&](const Printer& under) {
    under.with_style(style, [&](const Printer& p) {
      // The row is filled across the printer's width under the underline, and the content is
      // printed shifted left by scroll_ columns.
      p.fill({0, 0}, {printer.size().x, 1});
      p.content_offset({scroll_, 0}).print({0, 0}, content_);
    });
  });
  if (printer.is_focused()) {
    std::size_t col = display_width(std::string_view(content_).substr(0, cursor_));
    std::size_t end = next_boundary(content_, cursor_);
    // The cursor is drawn reversed over the grapheme it stands before, or over a blank past the
    // end.
    std::string under = cursor_ < content_.size() ? content_.substr(cursor_, end - cursor_) : " ";
    if (col >= scroll_)
      printer.with_effect(Effect::Reverse, [&](const Printer& p) { p.print({col - scroll_, 0}, under); });
  }
}

Rect EditView::important_area(Vec2 size) const {
  std::size_t col = display_width(std::string_view(content_).substr(0, cursor_));
  std::size_t x = col >= scroll_ ? col - scroll_ : 0;
  if (size.x > 0) x = std::min(x, size.x - 1);
  return Rect::from_size({x, 0}, {1, 1});
}

// The content and cursor are copied so the callback sees this edit's state, however the view
// changes before it runs; the capture keeps the shared callback alive.
EventResult EditView::changed() {
  if (!on_edit_) return EventResult::consumed();
  auto cb = on_edit_;
  std::string content = content_;
  std::size_t cursor = cursor_;
  return EventResult::consumed([cb, content, cursor](Root& root) { (*cb)(root, content, cursor); });
}

EventResult EditView::on_event(const Event& e) {
  if (!enabled_) return EventResult::ignored();
  if (e.kind == Event::Kind::Char && !e.mods.ctrl && !e.mods.alt) {
    std::string s = encode(e.ch);
    content_.insert(cursor_, s);
    cursor_ += s.size();
    return changed();
  }
  if (e.is_key(Key::Backspace)) {
    // At the start Backspace is still consumed, while Left there is ignored so that an enclosing
    // layout can move the focus.
    if (cursor_ == 0) return EventResult::consumed();
    std::size_t p = prev_boundary(content_, cursor_);
    content_.erase(p, cursor_ - p);
    cursor_ = p;
    return changed();
  }
  if (e.is_key(Key::Del)) {
    if (cursor_ >= content_.size()) return EventResult::consumed();
    content_.erase(cursor_, next_boundary(content_, cursor_) - cursor_);
    return changed();
  }
  if (e.is_key(Key::Left)) {
    if (cursor_ == 0) return EventResult::ignored();
    cursor_ = prev_boundary(content_, cursor_);
    return EventResult::consumed();
  }
  if (e.is_key(Key::Right)) {
    if (cursor_ >= content_.size()) return EventResult::ignored();
    cursor_ = next_boundary(content_, cursor_);
    return EventResult::consumed();
  }
  if (e.is_key(Key::Home)) {
    cursor_ = 0;
    return EventResult::consumed();
  }
  if (e.is_key(Key::End)) {
    cursor_ = content_.size();
    return EventResult::consumed();
  }
  // Enter without a submit callback falls through and is ignored.
  if (e.is_key(Key::Enter) && on_submit_) {
    auto cb = on_submit_;
    std::string content = content_;
    return EventResult::consumed([cb, content](Root& root) { (*cb)(root, content); });
  }
  return EventResult::ignored();
}

}  // namespace vesk::tuifw
