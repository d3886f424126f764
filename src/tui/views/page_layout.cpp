/*
 * Stacks child views vertically, each as wide as the layout and as tall as it asks, so that when
 * the height runs short the lower children get fewer or no rows. required_size keeps the last two
 * answers, dropped whenever a relayout is pending or the children change, and layout skips its
 * work when neither the size nor any child changed. focus_ indexes the child holding the focus;
 * events go to it with positions made relative to its top, and an unconsumed Tab, modified Tab, Up
 * or Down moves the focus to the next child that accepts it. A focus grab picks the child under
 * the pointer.
 */
#include "tui/views/page_layout.hpp"

#include <algorithm>
#include <cstdint>

#include "tuifw/views/layout_focus.hpp"

namespace vesk::tui::views::page_layout {
namespace {

// Clamps a row count to 32 bits for the stored fields; larger counts become UINT32_MAX.
std::uint32_t rows_of(std::size_t rows) { return static_cast<std::uint32_t>(std::min<std::size_t>(rows, UINT32_MAX)); }

}  // namespace

void PageLayout::add_child(BoxedView view) {
  children_.push_back({std::move(view)});
  invalidated_ = true;
  forget_answers();
}

void PageLayout::clear() {
  children_.clear();
  laid_out_children_ = 0;
  // focus_ returns to 0 even with no children; on_event and important_area check for an empty list
  // before indexing with it.
  focus_ = 0;
  invalidated_ = true;
  forget_answers();
}

bool PageLayout::needs_relayout() const {
  if (invalidated_) return true;
  for (const auto& ch : children_)
    if (ch.view->needs_relayout()) return true;
  return false;
}

std::vector<std::size_t> PageLayout::iter_order(bool from_focus, bool forward) const {
  std::vector<std::size_t> out;
  if (forward) {
    // Forward runs from the focus (or the first child) to the last, backward from the focus (or
    // the last child) down to the first; with 4 children and focus 1, forward gives 1, 2, 3 and
    // backward 1, 0.
    for (std::size_t i = from_focus ? focus_ : 0; i < children_.size(); ++i) out.push_back(i);
  } else {
    std::size_t end = from_focus ? std::min(focus_ + 1, children_.size()) : children_.size();
    for (std::size_t i = end; i-- > 0;) out.push_back(i);
  }
  return out;
}

EventResult PageLayout::move_to(std::size_t i, EventResult r) {
  // Staying on the same child just marks the event consumed; moving sends focus-lost to the old
  // child and chains its result after r.
  if (i == focus_) return r.and_then(EventResult::consumed());
  auto lost = children_[focus_].view->on_event(Event::focus_lost());
  focus_ = i;
  return r.and_then(lost);
}

FocusResult PageLayout::set_focus_index(std::size_t index) {
  if (index >= children_.size()) return std::nullopt;
  auto r = children_[index].view->take_focus(Direction::None);
  if (!r) return std::nullopt;
  return move_to(index, *r);
}

Vec2 PageLayout::required_size(Vec2 constraint) {
  if (!answers_) answers_ = std::make_unique<Answers>();
  auto& answers = *answers_;
  // A pending relayout can change any answer, so the stored ones are dropped; otherwise an answer
  // for an equal constraint is reused.
  if (needs_relayout()) {
    answers = {};
  } else {
    for (const auto& a : answers)
      if (a && a->constraint == constraint) return a->size;
  }
  Vec2 out;
  // The width is the widest child's and the height the sum: asks of (10, 3) and (20, 2) give (20,
  // 5).
  for (auto& ch : children_) {
    const Vec2 r = ch.view->required_size(constraint);
    out.x = std::max(out.x, r.x);
    out.y += r.y;
  }
  // The newest answer goes to slot 0 and the previous one shifts to slot 1, so only the last two
  // constraints are kept.
  answers[1] = answers[0];
  answers[0] = SizeAnswer{constraint, out};
  return out;
}

void PageLayout::layout(Vec2 size) {
  const bool changed = needs_relayout();
  // Nothing to do when already laid out at this size with nothing changed.
  if (has_layout_ && laid_out_ == size && !changed) return;
  if (changed) forget_answers();  // the children may answer differently once laid out
  // Each child is asked at the full size, then rows are handed out top down and a later child gets
  // only what is left: asks of 4 and 5 rows in 6 rows give 4 and 2.
  for (auto& ch : children_) ch.required_rows = rows_of(ch.view->required_size(size).y);
  std::size_t left = size.y;
  for (auto& ch : children_) {
    std::size_t h = std::min<std::size_t>(ch.required_rows, left);
    left -= h;
    ch.rows = rows_of(h);
    ch.view->layout({size.x, h});
  }
  laid_out_ = size;
  laid_out_children_ = static_cast<std::uint32_t>(children_.size());
  has_layout_ = true;
  invalidated_ = false;
}

std::size_t PageLayout::routing_offset(std::size_t i) const {
  std::size_t y = 0;
  // A child's top is the sum of the required rows of the children above it.
  for (std::size_t j = 0; j < i && j < children_.size(); ++j) y += children_[j].required_rows;
  return y;
}

void PageLayout::draw(const tuifw::Printer& printer) const {
  // Only the children whose rows meet the visible rows: the printer would cut the others.
  const std::size_t top = printer.content_offset().y;
  const std::size_t bottom = top + printer.output_size().y;
  std::size_t left = printer.size().y;
  std::size_t y = 0;
  // Stops once a child starts below the last visible row, and draws a child only when its rows
  // reach past the first visible row.
  for (std::size_t i = 0; i < children_.size() && y < bottom; ++i) {
    const auto& ch = children_[i];
    if (y + ch.rows > top) ch.view->draw(printer.offset({0, y}).cropped(last_size(i)).focused(i == focus_));
    std::size_t h = std::min<std::size_t>(ch.required_rows, left);
    left -= h;
    y += h;
  }
}

EventResult PageLayout::on_event(const Event& event) {
  if (children_.empty()) return EventResult::ignored();
  EventResult grab = EventResult::ignored();
  if (event.is_focus_grab()) {
    if (auto p = event.mouse_position()) {
      std::size_t top = 0;
      for (std::size_t i = 0; i < children_.size(); ++i) {
        // The first child whose rows reach past the pointer's row is asked to take the focus, and
        // move_to's result is wrapped as the grab's result.
        if (top + children_[i].rows > p->y) {
          if (auto r = children_[i].view->take_focus(Direction::None))
            grab = EventResult::of_focus_grab(event, move_to(i, *r));
          break;
        }
        top += children_[i].required_rows;
      }
    }
  }
  // focus_ may have just been moved by the grab, so the event goes to the newly focused child.
  auto res = children_[focus_].view->on_event(event.relativized({0, routing_offset(focus_)}));
  grab = grab.and_then(res);  // also the callbacks of a grab further down, when not consumed
  if (res.is_consumed()) return grab;

  bool forward;
  Direction source;
  // Tab and Down move forward, the modified Tab and Up backward; source tells the next child from
  // which side it is entered.
  if (event.is_key(tuifw::Key::Tab)) {
    forward = true;
    source = Direction::Front;
  } else if (event.is_key(tuifw::Key::Tab, tuifw::Mods{true, false, false})) {
    forward = false;
    source = Direction::Back;
  } else if (event.is_key(tuifw::Key::Down)) {
    forward = true;
    source = Direction::Up;
  } else if (event.is_key(tuifw::Key::Up)) {
    forward = false;
    source = Direction::Down;
  } else {
    return grab;
  }
  if (forward) {
    for (std::size_t i = focus_ + 1; i < children_.size(); ++i)
      if (auto r = children_[i].view->take_focus(source)) return grab.and_then(move_to(i, *r));
  } else {
    // Counts down from focus_ - 1 to 0 without wrapping the unsigned index.
    for (std::size_t i = focus_; i-- > 0;)
      if (auto r = children_[i].view->take_focus(source)) return grab.and_then(move_to(i, *r));
  }
  return grab;
}

FocusResult PageLayout::take_focus(Direction source) {
  std::vector<std::size_t> order;
  // Entering from above or the front starts at the first child, from below or the back at the
  // last; with any other direction the search starts at the current focus and goes forward.
  if (source == Direction::Up || source == Direction::Front) {
    order = iter_order(false, true);
  } else if (source == Direction::Down || source == Direction::Back) {
    order = iter_order(false, false);
  } else {
    order = iter_order(true, true);
  }
  for (std::size_t i : order) {
    if (auto r = children_[i].view->take_focus(source)) {
      focus_ = i;
      return r;
    }
  }
  return std::nullopt;
}

FocusResult PageLayout::focus_view(std::string_view name) {
  return tuifw::focus_child_by_name(children_, focus_, name);
}

void PageLayout::call_on_any(std::string_view name, const tuifw::AnyCallback& cb) {
  for (auto& ch : children_) ch.view->call_on_any(name, cb);
}

Rect PageLayout::important_area(Vec2 size) const {
  // With no children the whole size is the important area.
  if (children_.empty()) return Rect{{0, 0}, size - Vec2{1, 1}};
  const auto& ch = children_[focus_];
  // Otherwise it is the focused child's area, shifted down to that child's top.
  return ch.view->important_area(last_size(focus_)).moved({0, routing_offset(focus_)});
}

}  // namespace vesk::tui::views::page_layout
