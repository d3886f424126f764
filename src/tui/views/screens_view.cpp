/*
 * Holds boxed screens and one active index: drawing, layout, sizing, events, take-focus and the
 * important area go to the active screen alone, while call_on_any visits every screen and
 * focus_view can make another screen active. The switched_ flag is set when the active index
 * changes and cleared only by layout, so needs_relayout stays true until the newly active screen
 * has been laid out once.
 */
#include "tui/views/screens_view.hpp"

#include <fmt/format.h>

#include "tuifw/fatal.hpp"

namespace vesk::tui::views::screens_view {

std::size_t ScreensView::add_screen(tuifw::BoxedView view) {
  screens_.push_back(std::move(view));
  return screens_.size() - 1;
}

void ScreensView::set_active_screen(std::size_t index) {
  if (index >= screens_.size())
    tuifw::fatal(fmt::format("Tried to set an invalid screen ID: {}, but only {} screens present.", index,
                             screens_.size()));
  // Choosing the index that is already active leaves the flag as it was, so it forces no relayout.
  switched_ = switched_ || index != active_;
  active_ = index;
}

void ScreensView::draw(const tuifw::Printer& printer) const {
  if (auto* v = active()) v->draw(printer);
}

void ScreensView::layout(Vec2 size) {
  if (auto* v = active()) v->layout(size);
  switched_ = false;
}

bool ScreensView::needs_relayout() const {
  auto* v = active();
  // With no screens, it asks for a relayout every time.
  return switched_ || !v || v->needs_relayout();
}

Vec2 ScreensView::required_size(Vec2 constraint) {
  auto* v = active();
  return v ? v->required_size(constraint) : Vec2{0, 0};
}

tuifw::EventResult ScreensView::on_event(const tuifw::Event& event) {
  auto* v = active();
  return v ? v->on_event(event) : tuifw::EventResult::ignored();
}

void ScreensView::call_on_any(std::string_view name, const tuifw::AnyCallback& cb) {
  for (auto& s : screens_) s->call_on_any(name, cb);
}

tuifw::FocusResult ScreensView::focus_view(std::string_view name) {
  for (std::size_t i = 0; i < screens_.size(); ++i) {
    // The first screen in insertion order that finds the name becomes active; when none finds it,
    // the active screen stays as it was.
    if (auto r = screens_[i]->focus_view(name)) {
      switched_ = switched_ || i != active_;
      active_ = i;
      return r;
    }
  }
  return std::nullopt;
}

tuifw::FocusResult ScreensView::take_focus(tuifw::Direction source) {
  auto* v = active();
  return v ? v->take_focus(source) : std::nullopt;
}

tuifw::Rect ScreensView::important_area(Vec2 size) const {
  auto* v = active();
  return v ? v->important_area(size) : tuifw::Rect::from_size({0, 0}, size);
}

}  // namespace vesk::tui::views::screens_view
