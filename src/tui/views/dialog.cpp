/*
 * Implements a dialog that frames one content view in a rounded box, with an optional title set
 * into the top border and a row of buttons above the bottom border. Each builder setter marks the
 * dialog invalidated so the next layout runs, and layout gives the content what the borders,
 * padding and button row leave. draw records where each button lands, and on_event reads those
 * positions to hit-test focus grabs and to make button events relative. focus_ holds the focused
 * button's index, or is empty while the content has the focus.
 */
#include "tui/views/dialog.hpp"

#include "tui/printer_ext.hpp"

namespace vesk::tui::views::dialog {

using tuifw::Direction;
using tuifw::Event;
using tuifw::EventResult;
using tuifw::FocusResult;
using tuifw::Key;
using tuifw::Mods;

Dialog::Dialog() : Dialog(std::make_unique<tuifw::DummyView>()) {}

Dialog::Dialog(tuifw::BoxedView view) : content_(std::move(view)) {}

Dialog Dialog::around(tuifw::BoxedView view) { return Dialog(std::move(view)); }

Dialog& Dialog::title(std::string text) { return title_styled(tuifw::StyledString(std::move(text))); }

Dialog& Dialog::title_styled(tuifw::StyledString text) {
  title_ = std::move(text);
  invalidated_ = true;
  return *this;
}

Dialog& Dialog::content(tuifw::BoxedView view) {
  content_ = std::move(view);
  content_size_ = {0, 0};
  invalidated_ = true;
  return *this;
}

Dialog& Dialog::button(tuifw::StyledString label, tuifw::Callback callback) {
  buttons_.push_back({button::Button(std::move(label), std::move(callback)), {0, 0}, {0, 0}});
  invalidated_ = true;
  return *this;
}

Dialog& Dialog::set_padding(std::size_t left, std::size_t right, std::size_t top, std::size_t bottom) {
  padding_ = {left, right, top, bottom};
  invalidated_ = true;
  return *this;
}

Dialog& Dialog::set_button_align(HAlign a) {
  button_align_ = a;
  invalidated_ = true;
  return *this;
}

Dialog& Dialog::set_title_align(HAlign a) {
  title_align_ = a;
  invalidated_ = true;
  return *this;
}

std::size_t Dialog::buttons_width() const {
  std::size_t w = 0;
  for (const auto& b : buttons_) w += b.button.label_width();
  // Label widths plus one blank between neighbours: labels 6 and 8 wide give 15.
  return w + (buttons_.empty() ? 0 : buttons_.size() - 1);
}

Vec2 Dialog::required_size(Vec2 c) {
  // The fixed cost of borders and padding, plus two rows for the buttons when there are any; a
  // constraint smaller on either axis gets this minimum back without asking the content.
  Vec2 taken{h_overhead(), v_overhead() + button_row_height()};
  if (c.any_less(taken)) return taken;
  Vec2 cs = content_->required_size(c - taken);
  // Wide enough for the content or the button row, whichever is wider.
  Vec2 ans{h_overhead() + std::max(cs.x, buttons_width()), taken.y + cs.y};
  // A title needs its width plus six columns, three on each side for the corner, the border cell
  // and the blank drawn by draw.
  if (!title_.empty()) ans.x = std::max(ans.x, title_.width() + 6);
  return ans;
}

void Dialog::layout(Vec2 s) {
  for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
    // Each button is laid out at exactly its label width and one row, and that size is kept for
    // cropping and hit-testing.
    it->size = {it->button.label_width(), 1};
    it->button.layout(it->size);
  }
  // Rows left after the overhead go first to the button row, the rest to the content, clamped at
  // zero: height 5, overhead 2 and buttons give the content 1 row.
  std::size_t h = s.y > v_overhead() ? s.y - v_overhead() : 0;
  content_size_ = {s.x > h_overhead() ? s.x - h_overhead() : 0, h - std::min(button_row_height(), h)};
  content_->layout(content_size_);
  invalidated_ = false;
}

void Dialog::draw(const tuifw::Printer& printer) const {
  Vec2 size = printer.size();
  // Too narrow for borders and padding, or too short for the bottom border, padding and a button
  // row: nothing is drawn.
  if (size.x < h_overhead() || size.y < padding_.bottom + borders_.bottom + 1) return;
  if (!buttons_.empty()) {
    // The buttons sit on the row just above the bottom padding and border.
    std::size_t y = size.y - (padding_.bottom + borders_.bottom + 1);
    // The row is aligned within the inner width, and each next button starts one blank after the
    // previous label.
    std::size_t x = borders_.left + padding_.left +
                    tuifw::align_offset(button_align_, buttons_width(), size.x - h_overhead());
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
      const auto& b = buttons_[i];
      // position is mutable so this const draw can record where the button landed for on_event.
      b.position = {x, y};
      b.button.draw(printer.offset({x, y}).cropped(b.size).focused(focus_ == i));
      x += b.button.label_width() + 1;
    }
  }
  if (size.y >= v_overhead() + button_row_height()) {
    Vec2 area{size.x - h_overhead(), size.y - v_overhead() - button_row_height()};
    // The content is drawn focused only while no button holds the focus.
    content_->draw(printer.offset(content_origin()).cropped(area).focused(!focus_.has_value()));
  }
  printer_ext::print_box_rounded(printer, {0, 0}, size, false);
  std::size_t tw = title_.width();
  if (!title_.empty() && tw + 6 <= size.x) {
    // The title starts at column 3 or further, so the blank printed before it and the one after it
    // overwrite border cells, not the corners.
    std::size_t x = 3 + tuifw::align_offset(title_align_, tw, size.x - 6);
    printer.with_high_border(false, [&](const tuifw::Printer& p) {
      p.print({x - 1, 0}, " ");
      p.print({x + tw, 0}, " ");
    });
    printer.with_style(tuifw::Style::title_primary(), [&](const tuifw::Printer& p) { p.print_styled({x, 0}, title_); });
  }
}

EventResult Dialog::focus_button(std::size_t i) {
  EventResult lost = EventResult::ignored();
  // When the content had the focus it is told it lost it, and that result is chained after the
  // consumed result.
  if (!focus_) lost = content_->on_event(Event::focus_lost());
  focus_ = i;
  return EventResult::consumed().and_then(lost);
}

EventResult Dialog::on_event(const Event& e) {
  EventResult grab = EventResult::ignored();
  // A focus grab on a button moves the focus there, and one on the content area asks the content
  // to take it; the result is chained before the normal dispatch below, which then goes to the new
  // focus.
  if (e.is_focus_grab()) {
    if (auto r = e.mouse_position()) {
      bool on_button = false;
      for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // Buttons of zero size are never hit.
        if (tuifw::Rect::from_size(buttons_[i].position, buttons_[i].size).contains(*r) &&
            buttons_[i].size.x > 0 && buttons_[i].size.y > 0) {
          if (!focus_) grab = content_->on_event(Event::focus_lost());
          focus_ = i;
          on_button = true;
          break;
        }
      }
      if (!on_button) {
        Vec2 o = content_origin();
        if (o.fits_in(*r) && r->strictly_less(o + content_size_)) {
          if (auto t = content_->take_focus(Direction::None)) {
            focus_.reset();
            grab = *t;
          }
        }
      }
    }
  }

  EventResult dispatch = EventResult::ignored();
  if (!focus_) {
    auto r = content_->on_event(e.relativized(content_origin()));
    if (r.is_consumed()) {
      dispatch = r;
    } else if (!buttons_.empty() && (e.is_key(Key::Down) || e.is_key(Key::Tab))) {
      dispatch = focus_button(0);
    }
  } else {
    std::size_t i = *focus_;
    auto r = buttons_[i].button.on_event(e.relativized(buttons_[i].position));
    if (r.is_consumed()) {
      dispatch = r;
    } else if (e.is_key(Key::Up)) {
      if (auto t = content_->take_focus(Direction::Down)) {
        focus_.reset();
        dispatch = *t;
      }
    } else if (e.is_key(Key::Tab, Mods{true, false, false})) {
      if (i == 0) {
        if (auto t = content_->take_focus(Direction::Back)) {
          focus_.reset();
          dispatch = *t;
        }
      } else {
        focus_ = i - 1;
        dispatch = EventResult::consumed();
      }
    } else if (e.is_key(Key::Tab)) {
      // Tab and Right stop at the last button, Left at the first, and the key then stays
      // unconsumed.
      if (i + 1 < buttons_.size()) {
        focus_ = i + 1;
        dispatch = EventResult::consumed();
      }
    } else if (e.is_key(Key::Right)) {
      if (i + 1 < buttons_.size()) {
        focus_ = i + 1;
        dispatch = EventResult::consumed();
      }
    } else if (e.is_key(Key::Left)) {
      if (i > 0) {
        focus_ = i - 1;
        dispatch = EventResult::consumed();
      }
    }
  }
  return grab.and_then(dispatch);
}

FocusResult Dialog::take_focus(Direction source) {
  // Entering from the front, left or top prefers the content and falls back to the first button;
  // entering from the back, right or bottom prefers the last button; with no direction a focused
  // button keeps the focus.
  switch (source) {
    case Direction::None:
      if (focus_) return EventResult::consumed();
      if (auto r = content_->take_focus(Direction::None)) return r;
      if (!buttons_.empty()) return focus_button(0);
      return std::nullopt;
    case Direction::Front:
    case Direction::Left:
    case Direction::Up:
      if (auto r = content_->take_focus(source)) {
        focus_.reset();
        return r;
      }
      if (!buttons_.empty()) return focus_button(0);
      return std::nullopt;
    case Direction::Back:
    case Direction::Right:
    case Direction::Down:
      if (!buttons_.empty()) return focus_button(buttons_.size() - 1);
      if (auto r = content_->take_focus(source)) {
        focus_.reset();
        return r;
      }
      return std::nullopt;
  }
  return std::nullopt;
}

tuifw::Rect Dialog::important_area(Vec2) const {
  // The content's area is shifted by the border and padding into dialog coordinates.
  return content_->important_area(content_size_).moved(content_origin());
}

}  // namespace vesk::tui::views::dialog
