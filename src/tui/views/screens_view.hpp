// Boxed views with one active view: draws, lays out and passes events to the active one
// only, while searches by name reach all of them.
#pragma once

#include <vector>

#include "tuifw/view.hpp"

namespace vesk::tui::views::screens_view {

using tuifw::Vec2;

class ScreensView : public tuifw::View {
 public:
  ScreensView() = default;

  // Appends a view; answers its index.
  std::size_t add_screen(tuifw::BoxedView view);
  // Makes the screen at `index` active; an index past the screens is a fatal error.
  void set_active_screen(std::size_t index);
  std::size_t active_screen() const { return active_; }
  std::size_t len() const { return screens_.size(); }
  tuifw::View* screen_mut(std::size_t index) { return index < screens_.size() ? screens_[index].get() : nullptr; }

  void draw(const tuifw::Printer& printer) const override;
  void layout(Vec2 size) override;
  // Also after another screen became active, which asks for its own size.
  bool needs_relayout() const override;
  Vec2 required_size(Vec2 constraint) override;
  tuifw::EventResult on_event(const tuifw::Event& event) override;
  void call_on_any(std::string_view name, const tuifw::AnyCallback& cb) override;
  tuifw::FocusResult focus_view(std::string_view name) override;
  tuifw::FocusResult take_focus(tuifw::Direction source) override;
  tuifw::Rect important_area(Vec2 size) const override;

 private:
  tuifw::View* active() const { return active_ < screens_.size() ? screens_[active_].get() : nullptr; }
  std::vector<tuifw::BoxedView> screens_;
  std::size_t active_ = 0;
  bool switched_ = true;  // another screen became active since the last layout
};

}  // namespace vesk::tui::views::screens_view
