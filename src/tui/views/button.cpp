/*
 * Implements a button whose label is padded by a blank on each side and drawn centred in the given
 * width, highlighted while focused; Enter or a left release over the label returns its shared
 * callback as the consumed result.
 */
#include "tui/views/button.hpp"

namespace vesk::tui::views::button {

using tuifw::align_offset;
using tuifw::HAlign;

Button::Button(tuifw::StyledString label, tuifw::Callback callback)
    : callback_(std::make_shared<const tuifw::Callback>(std::move(callback))) {
  label_.append(" ");
  label_.append(label);
  label_.append(" ");
}

void Button::draw(const tuifw::Printer& printer) const {
  std::size_t w = printer.size().x;
  if (w == 0) return;
  auto style = printer.is_focused() ? tuifw::Style::highlight() : tuifw::Style::primary();
  printer.with_style(style, [&](const tuifw::Printer& p) {
    p.print_styled({align_offset(HAlign::Center, label_width(), w), 0}, label_);
  });
}

tuifw::EventResult Button::on_event(const tuifw::Event& e) {
  if (e.is_key(tuifw::Key::Enter)) return tuifw::EventResult::consumed_shared(callback_);
  if (e.is_mouse(tuifw::MouseKind::Release, tuifw::MouseButton::Left)) {
    // The hit test repeats the centring of draw using the width of the last layout; e.offset moves
    // the label's one-row span into the event's coordinates.
    std::size_t x0 = align_offset(HAlign::Center, label_width(), last_size_.x);
    Vec2 start = e.offset + Vec2{x0, 0};
    Vec2 end = e.offset + Vec2{x0 + label_width(), 1};
    if (start.fits_in(e.position) && e.position.strictly_less(end))
      return tuifw::EventResult::consumed_shared(callback_);
  }
  return tuifw::EventResult::ignored();
}

}  // namespace vesk::tui::views::button
