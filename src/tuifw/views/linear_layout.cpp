/*
 * Lays children out one after another along the main axis, shares that axis's length by their size
 * requests, and keeps one of them focused. Share opens a measuring round through start_measuring
 * and caches each child's required_size answers per constraint, so required_size and layout within
 * a frame reuse them; layout closes the round. Events go to the focused child, shifted to its
 * position, and unconsumed Tab or arrow keys along the orientation move the focus between
 * children.
 */
#include "tuifw/views/linear_layout.hpp"

#include <numeric>

#include "tuifw/views/layout_focus.hpp"

namespace vesk::tuifw {

BoxedView LinearLayout::remove_child(std::size_t i) {
  if (i >= children_.size()) return nullptr;
  BoxedView v = std::move(children_[i].view);
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
  // When the focused last child is removed, the focus goes to the new last child, or to 0 when no
  // children are left.
  if (focus_ >= children_.size() && focus_ > 0) focus_ = children_.empty() ? 0 : children_.size() - 1;
  invalidated_ = true;
  return v;
}

void LinearLayout::start_measuring() {
  for (auto& ch : children_) {
    // A child that changed since it answered answers anew: one that needs a relayout at the
    // start of a round, or one that was laid out when it answered and needs a relayout now.
    if (!ch.answers.empty() && (!measuring_ || ch.settled) && ch.view->needs_relayout()) ch.answers.clear();
    // Inside a round the cache is only cleared, so answers given earlier in the same frame stay.
    if (measuring_) continue;
    // A new round keeps the answers the last one used: the room for the size requests of a
    // frame, not for every size ever asked.
    std::erase_if(ch.answers, [](const Answer& a) { return !a.used; });
    for (auto& a : ch.answers) a.used = false;
  }
  measuring_ = true;
}

Vec2 LinearLayout::measure(Child& ch, Vec2 c) {
  for (auto& a : ch.answers) {
    if (a.constraint == c) {
      a.used = true;
      return a.size;
    }
  }
  const Vec2 size = ch.view->required_size(c);
  // A child counts as settled when its first cached answer was taken while it needed no relayout,
  // and it stays so while each later answer agrees.
  ch.settled = (ch.answers.empty() || ch.settled) && !ch.view->needs_relayout();
  ch.answers.push_back({c, size, true});
  return size;
}

// Example: room 10, ideals 6 and 8, minimums 2 and 2; an extra of 6 against a want of 10 gives
// shares 2 and 3 and lengths 4 and 5, and the leftover 1 goes to the first child, ending at 5 and
// 5.
LinearLayout::Shares LinearLayout::share(Vec2 c) {
  start_measuring();
  Shares s;
  const std::size_t avail = main(c);
  std::vector<std::size_t> ideal;
  for (auto& ch : children_) ideal.push_back(main(measure(ch, c)));
  const std::size_t ideal_sum = std::accumulate(ideal.begin(), ideal.end(), std::size_t{0});
  if (ideal_sum <= avail) {
    s.lengths = std::move(ideal);
    return s;
  }
  std::vector<std::size_t>& minimum = s.minimums;
  // Minimums are the lengths asked for with no main room, capped at the ideals.
  for (auto& ch : children_) minimum.push_back(main(measure(ch, make(0, cross(c)))));
  for (std::size_t i = 0; i < minimum.size(); ++i) minimum[i] = std::min(minimum[i], ideal[i]);
  const std::size_t min_sum = std::accumulate(minimum.begin(), minimum.end(), std::size_t{0});
  if (min_sum >= avail) {
    s.minimums_fit = min_sum == avail;
    std::size_t left = avail;
    // Minimums that overflow are handed out in order until the room runs out, so later children
    // may get 0.
    for (auto m : minimum) {
      s.lengths.push_back(std::min(m, left));
      left -= s.lengths.back();
    }
    return s;
  }
  const std::size_t extra = avail - min_sum;
  const std::size_t want = ideal_sum - min_sum;
  s.lengths = minimum;
  std::size_t given = 0;
  for (std::size_t i = 0; i < s.lengths.size(); ++i) {
    // Extra is below want, so each floored share stays below the child's gap and no length passes
    // its ideal.
    const std::size_t share = (ideal[i] - minimum[i]) * extra / want;
    s.lengths[i] += share;
    given += share;
  }
  // Rounding leftovers go to the first children that still want more.
  for (std::size_t i = 0; i < s.lengths.size() && given < extra; ++i) {
    if (s.lengths[i] < ideal[i]) {
      ++s.lengths[i];
      ++given;
    }
  }
  return s;
}

std::vector<std::size_t> LinearLayout::share_out(Vec2 c) { return share(c).lengths; }

Vec2 LinearLayout::required_size(Vec2 c) {
  Shares s = share(c);
  // Not even the minimums fit: the answer is the room they need.
  const auto& lengths = s.minimums_fit ? s.lengths : s.minimums;
  std::size_t m = 0, x = 0;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    m += lengths[i];
    // Each child is measured again at its given length to find the cross room it needs; the
    // largest need wins.
    x = std::max(x, cross(measure(children_[i], make(lengths[i], cross(c)))));
  }
  return make(m, x);
}

void LinearLayout::layout(Vec2 size) {
  // Each child gets its share along the main axis and the full cross size; clearing measuring_
  // lets the next share open a new round.
  auto lengths = share(size).lengths;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    children_[i].size = make(lengths[i], cross(size));
    children_[i].view->layout(children_[i].size);
    children_[i].settled = true;  // from now on, needing a relayout means a change
  }
  invalidated_ = false;
  measuring_ = false;
}

bool LinearLayout::needs_relayout() const {
  if (invalidated_) return true;
  for (const auto& ch : children_)
    if (ch.view->needs_relayout()) return true;
  return false;
}

// Sums the lengths set at the last layout, so the result is only current after a layout.
std::size_t LinearLayout::position_of(std::size_t i) const {
  std::size_t pos = 0;
  for (std::size_t j = 0; j < i && j < children_.size(); ++j) pos += main(children_[j].size);
  return pos;
}

void LinearLayout::draw(const Printer& printer) const {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    const auto& ch = children_[i];
    ch.view->draw(printer.offset(make(pos, 0)).cropped(ch.size).focused(i == focus_));
    pos += main(ch.size);
  }
}

// Searches past `from` in one direction for the first child that takes the focus; the child that
// had the focus is then told it lost it, and that result is chained after the new child's result.
FocusResult LinearLayout::move_focus(std::size_t from, bool forward, Direction source) {
  if (forward) {
    for (std::size_t i = from + 1; i < children_.size(); ++i) {
      if (auto r = children_[i].view->take_focus(source)) {
        auto lost = children_[focus_].view->on_event(Event::focus_lost());
        focus_ = i;
        return r->and_then(lost);
      }
    }
  } else {
    for (std::size_t i = from; i-- > 0;) {
      if (auto r = children_[i].view->take_focus(source)) {
        auto lost = children_[focus_].view->on_event(Event::focus_lost());
        focus_ = i;
        return r->and_then(lost);
      }
    }
  }
  return std::nullopt;
}

EventResult LinearLayout::set_focus_index(std::size_t i) {
  // When the index is out of range or already focused, the focus stays and nothing is sent.
  if (i >= children_.size() || i == focus_) return EventResult::ignored();
  auto lost = children_[focus_].view->on_event(Event::focus_lost());
  focus_ = i;
  return lost;
}

EventResult LinearLayout::on_event(const Event& event) {
  if (children_.empty()) return EventResult::ignored();
  EventResult grab = EventResult::ignored();
  if (event.is_focus_grab()) {
    // A focus grab at a mouse position focuses the child under it along the main axis, when that
    // child accepts.
    if (auto p = event.mouse_position()) {
      std::size_t pos = 0;
      for (std::size_t i = 0; i < children_.size(); ++i) {
        std::size_t len = main(children_[i].size);
        if (main(*p) < pos + len) {
          if (auto r = children_[i].view->take_focus(Direction::None)) {
            if (i != focus_) {
              auto lost = children_[focus_].view->on_event(Event::focus_lost());
              focus_ = i;
              grab = r->and_then(lost);
            } else {
              grab = r->and_then(EventResult::consumed());
            }
            grab = EventResult::of_focus_grab(event, grab);
          }
          break;
        }
        pos += len;
      }
    }
  }
  // The event always reaches the focused child, even after a grab, in coordinates relative to that
  // child.
  auto res = children_[focus_].view->on_event(event.relativized(make(position_of(focus_), 0)));
  grab = grab.and_then(res);  // also the callbacks of a grab further down, when not consumed
  if (res.is_consumed()) return grab;
  bool vertical = orientation_ == Orientation::Vertical;
  FocusResult moved;
  if (event.is_key(Key::Tab)) {
    moved = move_focus(focus_, true, Direction::Front);
  } else if (event.is_key(Key::Tab, Mods{true, false, false})) {
    moved = move_focus(focus_, false, Direction::Back);
  } else if (event.is_key(vertical ? Key::Down : Key::Right)) {
    // Moving forward enters the next child from its start side, so the source is the opposite of
    // the key's direction.
    moved = move_focus(focus_, true, vertical ? Direction::Up : Direction::Left);
  } else if (event.is_key(vertical ? Key::Up : Key::Left)) {
    moved = move_focus(focus_, false, vertical ? Direction::Down : Direction::Right);
  }
  return grab.and_then(moved.value_or(EventResult::ignored()));
}

void LinearLayout::call_on_any(std::string_view name, const AnyCallback& cb) {
  for (auto& ch : children_) ch.view->call_on_any(name, cb);
}

FocusResult LinearLayout::focus_view(std::string_view name) {
  return focus_child_by_name(children_, focus_, name);
}

// Entering from the end searches from last to first, and entering from the start searches from
// first to last; any other source starts at the current focus and wraps around.
FocusResult LinearLayout::take_focus(Direction source) {
  bool vertical = orientation_ == Orientation::Vertical;
  bool from_start = source == Direction::Front || source == (vertical ? Direction::Up : Direction::Left);
  bool from_end = source == Direction::Back || source == (vertical ? Direction::Down : Direction::Right);
  auto accept = [&](std::size_t i) -> FocusResult {
    if (auto r = children_[i].view->take_focus(source)) {
      focus_ = i;
      return r;
    }
    return std::nullopt;
  };
  if (from_end) {
    for (std::size_t i = children_.size(); i-- > 0;)
      if (auto r = accept(i)) return r;
    return std::nullopt;
  }
  std::size_t start = from_start ? 0 : focus_;
  for (std::size_t i = start; i < children_.size(); ++i)
    if (auto r = accept(i)) return r;
  if (!from_start)
    for (std::size_t i = 0; i < start && i < children_.size(); ++i)
      if (auto r = accept(i)) return r;
  return std::nullopt;
}

Rect LinearLayout::important_area(Vec2 size) const {
  if (children_.empty()) return Rect::from_size({0, 0}, size);
  const auto& ch = children_[focus_];
  // The focused child's area, moved from its own coordinates to its position in this layout.
  return ch.view->important_area(ch.size).moved(make(position_of(focus_), 0));
}

}  // namespace vesk::tuifw
