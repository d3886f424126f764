#include "review/components/toggle.hpp"

#include "logger/log.hpp"
#include "tuifw/views/linear_layout.hpp"

namespace vesk::review::components::toggle {

constexpr std::string_view log_target = "vesk::review::components::toggle";

using tuifw::Event;
using tuifw::EventResult;

ToggleButton::ToggleButton(tuifw::Callback callback)
    : callback_(std::make_shared<const tuifw::Callback>(std::move(callback))) {}

void ToggleButton::set_label(const tuifw::StyledString& label) {
  label_ = tuifw::StyledString(" ");
  label_.append(label);
  label_.append(" ");
  label_width_ = label_.width();
  invalidated_ = true;
}

void ToggleButton::draw(const tuifw::Printer& printer) const {
  if (printer.size().x == 0) return;
  auto style = printer.is_focused() ? tuifw::Style::highlight() : tuifw::Style::primary();
  printer.with_style(style, [&](const tuifw::Printer& p) { p.print_styled({label_start(p.size().x), 0}, label_); });
}

tuifw::Rect ToggleButton::important_area(Vec2 size) const {
  return tuifw::Rect::from_size({label_start(size.x), 0}, {label_width_, 1});
}

EventResult ToggleButton::on_event(const Event& e) {
  if (e.is_key(tuifw::Key::Enter)) return EventResult::consumed_shared(callback_);
  if (e.is_mouse(tuifw::MouseKind::Release, tuifw::MouseButton::Left)) {
    if (auto p = e.mouse_position()) {
      std::size_t x0 = label_start(size_.x);
      if (p->y == 0 && p->x >= x0 && p->x < x0 + label_width_) return EventResult::consumed_shared(callback_);
    }
  }
  return EventResult::ignored();
}

ToggleViewBase::ToggleViewBase(tuifw::StyledString title, tuifw::BoxedView body)
    : title_(std::move(title)), state_(std::make_shared<State>()) {
  auto state = state_;
  auto button = std::make_unique<ToggleButton>([state](tuifw::Root&) {
    std::lock_guard lock(state->mutex);
    state->changed_at = std::chrono::steady_clock::now();
    state->expanded = !state->expanded;
    state->dirty = true;
  });
  button_ = button.get();
  auto header = tuifw::LinearLayout::horizontal();
  header->add_child(tuifw::named("toggle", std::move(button)));
  auto hideable = std::make_unique<ToggleBody>(std::move(body), false);
  body_ = hideable.get();
  view_.add_child(std::move(header));
  view_.add_child(tuifw::named("body", std::move(hideable)));
}

void ToggleViewBase::set_expanded(bool expanded) {
  std::lock_guard lock(state_->mutex);
  if (state_->expanded != expanded) {
    state_->expanded = expanded;
    state_->dirty = true;
  }
}

bool ToggleViewBase::is_expanded() const {
  std::lock_guard lock(state_->mutex);
  return state_->expanded;
}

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
    button_->set_label(header);
    body_->set_visible(*expanded);
  }
}

Vec2 ToggleViewBase::required_size(Vec2 constraint) {
  sync();
  return view_.required_size(constraint);
}

void ToggleViewBase::layout(Vec2 size) {
  // A parent may lay the section out without asking its size first (a full-screen layer).
  sync();
  view_.layout(size);
  std::lock_guard lock(state_->mutex);
  state_->dirty = false;
}

bool ToggleViewBase::needs_relayout() const {
  {
    std::lock_guard lock(state_->mutex);
    if (state_->dirty) return true;
  }
  return view_.needs_relayout();
}

void ToggleViewBase::draw(const tuifw::Printer& printer) const {
  view_.draw(printer);
  std::lock_guard lock(state_->mutex);
  if (state_->changed_at) {
    if (logger::level_enabled(logger::Level::Info)) {
      auto elapsed = std::chrono::steady_clock::now() - *state_->changed_at;
      LOG_INFO("Toggle draw: {}", std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }
    state_->changed_at.reset();
  }
}

}  // namespace vesk::review::components::toggle
