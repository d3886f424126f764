/*
 * Wraps one child and a scroll core, and hands drawing, layout, sizing and events to the raw
 * scroll functions, each told whether the child needs a relayout. A consumed event, a found name,
 * or a focus taken from a direction runs the on-scroll callback with the core's visible rectangle.
 * On the focus paths, the view is first laid out again and scrolled to the child's important area.
 */
#include "tui/views/scroll_view.hpp"

namespace vesk::tui::views::scroll_view {

namespace raw = view::scroll::raw;

ScrollView::ScrollView(tuifw::BoxedView child)
    : inner_(std::move(child)),
      on_scroll_(std::make_shared<OnScroll>([](ScrollView&, Rect) { return tuifw::EventResult::ignored(); })) {}

tuifw::EventResult ScrollView::on_scroll_callback() {
  // Copying the shared pointer keeps the running function alive if it calls set_on_scroll, which
  // replaces on_scroll_.
  auto cb = on_scroll_;  // the callback may replace itself
  return (*cb)(*this, core_.visible_rect());
}

void ScrollView::draw(const tuifw::Printer& printer) const { raw::draw(core_, printer, *inner_); }

void ScrollView::layout(Vec2 size) { raw::layout(core_, size, inner_->needs_relayout(), *inner_); }

bool ScrollView::needs_relayout() const { return core_.needs_relayout() || inner_->needs_relayout(); }

Vec2 ScrollView::required_size(Vec2 constraint) {
  return raw::required_size(core_, constraint, inner_->needs_relayout(), *inner_);
}

tuifw::EventResult ScrollView::on_event(const tuifw::Event& event) {
  auto r = raw::on_event(core_, event, *inner_);
  // Only a consumed event runs the callback; its result is joined after the core's, so the core's
  // callback runs first.
  if (!r.is_consumed()) return r;
  return r.and_then(on_scroll_callback());
}

void ScrollView::relayout_and_scroll() {
  Vec2 outer = core_.viewport_size();
  if (core_.inner_size().y > core_.viewport_size().y) outer.x += 2;
  raw::layout(core_, outer, inner_->needs_relayout(), *inner_);
  core_.scroll_to_rect(inner_->important_area(outer));
}

tuifw::FocusResult ScrollView::focus_view(std::string_view name) {
  auto r = inner_->focus_view(name);
  if (!r) return std::nullopt;
  relayout_and_scroll();
  (void)on_scroll_callback();
  return r;
}

tuifw::FocusResult ScrollView::take_focus(tuifw::Direction source) {
  auto r = inner_->take_focus(source);
  if (r) {
    if (source != tuifw::Direction::None) {
      relayout_and_scroll();
      (void)on_scroll_callback();
      (void)on_scroll_callback();
    }
    return r;
  }
  // When the child refuses, the scroll view takes the focus itself, consumed, only while its
  // content is taller than the viewport.
  if (core_.inner_size().y > core_.viewport_size().y) return tuifw::EventResult::consumed();
  return std::nullopt;
}

Rect ScrollView::important_area(Vec2 size) const { return view::scroll::important_area(core_, size, *inner_); }

}  // namespace vesk::tui::views::scroll_view
