/*
 * Implements the section's header button and the section itself around one shared State. The
 * button's callback, made by new_state, flips `expanded` under the mutex, stamps the time and
 * marks the state dirty; sync, run first in required_size and layout, turns a dirty state into a
 * new header label and body visibility, and layout then clears dirty. move_to switches the focused
 * part and sends focus-lost to the part left. draw logs the time from a flip to the first draw
 * after it.
 */
#include "review/components/toggle.hpp"

#include "logger/log.hpp"

namespace vesk::review::components::toggle {

constexpr std::string_view log_target = "vesk::review::components::toggle";

using tuifw::Event;
using tuifw::EventResult;

// Held as a shared pointer so each activation hands the same callback to consumed_shared.
ToggleButton::ToggleButton(tuifw::Callback callback)
    : callback_(std::make_shared<const tuifw::Callback>(std::move(callback))) {}

// The width is measured once here and kept. Example: "▶ Files" becomes " ▶ Files ", 9 wide.
void ToggleButton::set_label(const tuifw::StyledString& label) {
  label_ = tuifw::StyledString(" ");
  label_.append(label);
  label_.append(" ");
  label_.shrink_to_fit();
  label_width_ = static_cast<std::uint32_t>(label_.width());
  invalidated_ = true;
}

void ToggleButton::draw(const tuifw::Printer& printer) const {
  if (printer.size().x == 0) return;
  // The focused button draws in the highlight style, otherwise in the primary one.
  auto style = printer.is_focused() ? tuifw::Style::highlight() : tuifw::Style::primary();
  printer.with_style(style, [&](const tuifw::Printer& p) { p.print_styled({label_start(p.size().x), 0}, label_); });
}

tuifw::Rect ToggleButton::important_area(Vec2 size) const {
  return tuifw::Rect::from_size({label_start(size.x), 0}, {label_width_, 1});
}

EventResult ToggleButton::on_event(const Event& e) {
  // Enter always fires; a left release fires only on row 0 within the label's columns, placed by
  // the width of the last layout.
  if (e.is_key(tuifw::Key::Enter)) return EventResult::consumed_shared(callback_);
  if (e.is_mouse(tuifw::MouseKind::Release, tuifw::MouseButton::Left)) {
    if (auto p = e.mouse_position()) {
      std::size_t x0 = label_start(size_.x);
      if (p->y == 0 && p->x >= x0 && p->x < x0 + label_width_) return EventResult::consumed_shared(callback_);
    }
  }
  return EventResult::ignored();
}

namespace {

std::shared_ptr<State> new_state() {
  auto state = std::make_shared<State>();
  // The raw pointer cannot dangle: whoever holds the callback holds the state with it.
  state->flip = [s = state.get()](tuifw::Root&) {
    std::lock_guard lock(s->mutex);
    s->changed_at = std::chrono::steady_clock::now();
    s->changed = true;
    s->expanded = !s->expanded;
    s->dirty = true;
  };
  return state;
}

}  // namespace

// The button's pointer aims at state_->flip but shares ownership of state_, which is declared
// before button_ and so is already set here.
ToggleViewBase::ToggleViewBase(tuifw::StyledString title, tuifw::BoxedView body)
    : state_(new_state()),
      title_(std::move(title)),
      button_(std::shared_ptr<const tuifw::Callback>(state_, &state_->flip)),
      body_(std::move(body)) {}

ToggleViewBase::ToggleViewBase(tuifw::StyledString title, BodyMaker make_body)
    : state_(new_state()),
      title_(std::move(title)),
      button_(std::shared_ptr<const tuifw::Callback>(state_, &state_->flip)),
      make_body_(std::make_unique<BodyMaker>(std::move(make_body))) {}

// The maker runs at most once and is dropped after; a section given its body never reaches it.
tuifw::View& ToggleViewBase::made_body() {
  if (!body_) {
    body_ = (*make_body_)();
    make_body_.reset();
  }
  return *body_;
}

// No time stamp and no `changed`, so draw logs nothing; dirty is set only on a real change, and an
// opened body is made outside the lock.
void ToggleViewBase::set_expanded(bool expanded) {
  {
    std::lock_guard lock(state_->mutex);
    if (state_->expanded != expanded) {
      state_->expanded = expanded;
      state_->dirty = true;
    }
  }
  if (expanded) made_body();
}

bool ToggleViewBase::is_expanded() const {
  std::lock_guard lock(state_->mutex);
  return state_->expanded;
}

// The state is read under the lock and applied unlocked; dirty stays set until layout clears it,
// so a second sync before then rebuilds the label again.
void ToggleViewBase::sync() {
  std::optional<bool> expanded;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->dirty) expanded = state_->expanded;
  }
  if (expanded) {
    tuifw::StyledString header;
    if (*expanded) {
      header.append("▼ ");
      header.append(expanded_label_ ? *expanded_label_ : title_);
    } else {
      header.append("▶ ");
      header.append(title_);
    }
    button_.set_label(header);
    if (*expanded) made_body();
    if (body_visible_ != *expanded) {
      body_visible_ = *expanded;
      body_invalidated_ = true;
    }
  }
}

bool ToggleViewBase::parts_need_relayout() const {
  return !laid_out_ || button_.needs_relayout() || body_invalidated_ || (body_visible_ && body_->needs_relayout());
}

// One row for the header above the body's height; the width is the wider of the header, clamped to
// the constraint, and the body. Example: a 12-wide header with a 25×4 body gives 25×5.
Vec2 ToggleViewBase::required_size(Vec2 constraint) {
  sync();
  const Vec2 body = body_visible_ ? body_->required_size(constraint) : Vec2{0, 0};
  const std::size_t header = std::min(button_.required_size(constraint).x, constraint.x);
  return {std::max(header, body.x), 1 + body.y};
}

void ToggleViewBase::layout(Vec2 size) {
  // A parent may lay the section out without asking its size first (a full-screen layer).
  sync();
  // Work is redone only on the first layout, a new size or a part asking for it.
  if (!laid_out_ || size_ != size || parts_need_relayout()) {
    const std::size_t body_wants = body_visible_ ? body_->required_size(size).y : 0;
    // The header takes row 0 when there is any height, the body the rest up to what it wants.
    // Example: height 3 with a body wanting 5 gives 1 and 2 rows.
    header_rows_ = size.y > 0;
    body_rows_ = std::min(body_wants, size.y - header_rows_);
    button_.layout({std::min(button_.required_size(size).x, size.x), header_rows_});
    if (body_visible_) body_->layout({size.x, body_rows_});
    body_invalidated_ = false;
    size_ = size;
    laid_out_ = true;
  }
  // Cleared even when no work was done, since sync has already applied the state.
  std::lock_guard lock(state_->mutex);
  state_->dirty = false;
}

bool ToggleViewBase::needs_relayout() const {
  {
    // A flip not yet synced forces a layout so it can take effect.
    std::lock_guard lock(state_->mutex);
    if (state_->dirty) return true;
  }
  return parts_need_relayout();
}

void ToggleViewBase::draw(const tuifw::Printer& printer) const {
  // Only the parts whose rows meet the visible rows.
  const std::size_t top = printer.content_offset().y;
  const std::size_t bottom = top + printer.output_size().y;
  if (bottom > 0) {
    // The header is drawn only while row 0 is visible, focused when the header holds the focus.
    if (header_rows_ && top == 0) {
      button_.draw(printer.cropped({size_.x, 1}).focused(focus_ == Part::Header).cropped(button_.size()));
    }
    const std::size_t y = std::min(body_top(), printer.size().y);
    if (y < bottom && y + body_rows_ > top && body_visible_)
      body_->draw(printer.offset({0, y}).cropped({size_.x, body_rows_}).focused(focus_ == Part::Body));
  }
  std::lock_guard lock(state_->mutex);
  // Logs once per flip, in milliseconds, when Info logging is on.
  if (state_->changed) {
    if (logger::level_enabled(logger::Level::Info)) {
      auto elapsed = std::chrono::steady_clock::now() - state_->changed_at;
      LOG_INFO("Toggle draw: {}", std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }
    state_->changed = false;
  }
}

EventResult ToggleViewBase::header_event(const Event& event) {
  // A press on the button focuses it (it always takes the focus), and the button sees every event.
  EventResult grab = EventResult::ignored();
  if (event.is_focus_grab()) {
    if (auto p = event.mouse_position(); p && p->x < button_.size().x)
      grab = EventResult::of_focus_grab(event, EventResult::consumed());
  }
  return grab.and_then(button_.on_event(event));
}

EventResult ToggleViewBase::move_to(Part part, EventResult r) {
  // Staying on the same part only adds a consumed result; leaving the other part first sends it
  // focus-lost.
  if (part == focus_) return r.and_then(EventResult::consumed());
  auto lost = focus_ == Part::Header ? header_event(Event::focus_lost()) : body_event(Event::focus_lost());
  focus_ = part;
  return r.and_then(lost);
}

EventResult ToggleViewBase::on_event(const Event& event) {
  EventResult grab = EventResult::ignored();
  // A press picks its part by row: the header row always, the body rows only when the body accepts
  // the focus.
  if (event.is_focus_grab()) {
    if (auto p = event.mouse_position()) {
      if (p->y < static_cast<std::size_t>(header_rows_)) {
        grab = move_to(Part::Header, EventResult::consumed());
      } else if (p->y < body_top() + body_rows_) {
        if (auto r = body_take_focus(tuifw::Direction::None)) grab = move_to(Part::Body, *r);
      }
      grab = EventResult::of_focus_grab(event, grab);
    }
  }
  // The focused part sees the event, the body in its own coordinates below the header row.
  auto res = focus_ == Part::Header ? header_event(event) : body_event(event.relativized({0, body_top()}));
  grab = grab.and_then(res);  // also the callbacks of a grab further down, when not consumed
  if (res.is_consumed()) return grab;

  // Unconsumed Tab or Down from the header enters the body from the front or from above; the
  // modified Tab or Up from the body returns to the header.
  if (event.is_key(tuifw::Key::Tab) || event.is_key(tuifw::Key::Down)) {
    const auto source = event.is_key(tuifw::Key::Tab) ? tuifw::Direction::Front : tuifw::Direction::Up;
    if (focus_ == Part::Header)
      if (auto r = body_take_focus(source)) return grab.and_then(move_to(Part::Body, *r));
  } else if (event.is_key(tuifw::Key::Tab, tuifw::Mods{true, false, false}) || event.is_key(tuifw::Key::Up)) {
    if (focus_ == Part::Body) return grab.and_then(move_to(Part::Header, EventResult::consumed()));
  }
  return grab;
}

tuifw::FocusResult ToggleViewBase::take_focus(tuifw::Direction source) {
  using tuifw::Direction;
  Part order[2] = {Part::Header, Part::Body};
  std::size_t first = 0, count = 2;
  // Down and Back try the body first, Up and Front the header first; any other direction tries
  // only from the focused part on, so a focused body leaves the header untried.
  if (source == Direction::Down || source == Direction::Back) {
    std::swap(order[0], order[1]);
  } else if (source != Direction::Up && source != Direction::Front) {
    first = focus_ == Part::Body ? 1 : 0;  // from the focused part on
  }
  for (std::size_t i = first; i < count; ++i) {
    if (auto r = take_focus_of(order[i], source)) {
      focus_ = order[i];
      return r;
    }
  }
  return std::nullopt;
}

tuifw::FocusResult ToggleViewBase::focus_view(std::string_view name) {
  Part found;
  // "toggle" and "body" are answered here, "body" failing while collapsed; other names are
  // searched only in a body already made.
  if (name == "toggle") {
    found = Part::Header;
  } else if (name == "body") {
    if (!body_take_focus(tuifw::Direction::None)) return std::nullopt;
    found = Part::Body;
  } else if (body_ && body_->focus_view(name)) {
    found = Part::Body;
  } else {
    return std::nullopt;
  }
  return move_to(found, EventResult::ignored());
}

void ToggleViewBase::call_on_any(std::string_view name, const tuifw::AnyCallback& cb) {
  if (name == "toggle") cb(button_);
  // "body" makes the body, and the name is then also passed into the body, made or just made.
  if (name == "body") cb(made_body());
  if (body_) body_->call_on_any(name, cb);
}

tuifw::Rect ToggleViewBase::important_area(Vec2 size) const {
  (void)size;
  // The header's area is its label in button coordinates; the body's is shifted down by the header
  // row.
  if (focus_ == Part::Header) return button_.important_area(button_.size());
  return body_->important_area({size_.x, body_rows_}).moved({0, body_top()});
}

}  // namespace vesk::review::components::toggle
