#include "tuifw/views/linear_layout.hpp"

#include <numeric>

#include "tuifw/views/layout_focus.hpp"

namespace vesk::tuifw {

BoxedView LinearLayout::remove_child(std::size_t i) {
  if (i >= children_.size()) return nullptr;
  BoxedView v = std::move(children_[i].view);
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
  if (focus_ >= children_.size() && focus_ > 0) focus_ = children_.empty() ? 0 : children_.size() - 1;
  invalidated_ = true;
  return v;
}

std::vector<std::size_t> LinearLayout::share_out(Vec2 c) {
  std::size_t avail = main(c);
  std::vector<std::size_t> ideal, minimum;
  for (auto& ch : children_) ideal.push_back(main(ch.view->required_size(c)));
  std::size_t ideal_sum = std::accumulate(ideal.begin(), ideal.end(), std::size_t{0});
  if (ideal_sum <= avail) return ideal;
  for (auto& ch : children_) minimum.push_back(main(ch.view->required_size(make(0, cross(c)))));
  for (std::size_t i = 0; i < minimum.size(); ++i) minimum[i] = std::min(minimum[i], ideal[i]);
  std::size_t min_sum = std::accumulate(minimum.begin(), minimum.end(), std::size_t{0});
  if (min_sum >= avail) {
    // Not even the minimums fit: give them in order until the room runs out.
    std::vector<std::size_t> out;
    std::size_t left = avail;
    for (auto m : minimum) {
      out.push_back(std::min(m, left));
      left -= out.back();
    }
    return out;
  }
  std::size_t extra = avail - min_sum;
  std::size_t want = ideal_sum - min_sum;
  std::vector<std::size_t> out(minimum);
  std::size_t given = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::size_t share = (ideal[i] - minimum[i]) * extra / want;
    out[i] += share;
    given += share;
  }
  // Rounding leftovers go to the first children that still want more.
  for (std::size_t i = 0; i < out.size() && given < extra; ++i) {
    if (out[i] < ideal[i]) {
      ++out[i];
      ++given;
    }
  }
  return out;
}

Vec2 LinearLayout::required_size(Vec2 c) {
  auto lengths = share_out(c);
  std::size_t m = 0, x = 0;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    m += lengths[i];
    x = std::max(x, cross(children_[i].view->required_size(make(lengths[i], cross(c)))));
  }
  return make(m, x);
}

void LinearLayout::layout(Vec2 size) {
  auto lengths = share_out(size);
  for (std::size_t i = 0; i < children_.size(); ++i) {
    children_[i].size = make(lengths[i], cross(size));
    children_[i].view->layout(children_[i].size);
  }
  invalidated_ = false;
}

bool LinearLayout::needs_relayout() const {
  if (invalidated_) return true;
  for (const auto& ch : children_)
    if (ch.view->needs_relayout()) return true;
  return false;
}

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
  if (i >= children_.size() || i == focus_) return EventResult::ignored();
  auto lost = children_[focus_].view->on_event(Event::focus_lost());
  focus_ = i;
  return lost;
}

EventResult LinearLayout::on_event(const Event& event) {
  if (children_.empty()) return EventResult::ignored();
  EventResult grab = EventResult::ignored();
  if (event.is_focus_grab()) {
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
  return ch.view->important_area(ch.size).moved(make(position_of(focus_), 0));
}

}  // namespace vesk::tuifw
