// The dev screen, a test bed for layout and drawing speed: 100 expanded sections of 100
// expanded sections of two long lines of filler text, in one scroll view. Each size request,
// layout and draw of the scroll view is timed and logged at information level ("Outer
// required_size: ", "Outer wrap_layout: ", "Outer draw: " and the whole milliseconds), for the
// debug console to show. q quits, the backquote opens the console, "?" shows help.
#pragma once

#include <future>
#include <memory>
#include <string_view>

#include "tui/views/scroll_view.hpp"
#include "tuifw/root.hpp"

namespace vesk::review::screens::dev {

// The filler text of every inner section: two lines separated by a line feed.
std::string_view filler_text();

class DevScreen : public tuifw::View {
 public:
  // Starts building the sections on a thread of its own, so that the review does not wait
  // for them to open on another screen; the first operation of the screen waits for the build.
  DevScreen();

  tui::views::scroll_view::ScrollView& scroll_view() { return scroll(); }

  static void on_help(tuifw::Root& root);

  void draw(const tuifw::Printer& printer) const override;
  void layout(tuifw::Vec2 size) override;
  bool needs_relayout() const override { return scroll().needs_relayout(); }
  tuifw::Vec2 required_size(tuifw::Vec2 constraint) override;
  tuifw::EventResult on_event(const tuifw::Event& event) override;
  void call_on_any(std::string_view name, const tuifw::AnyCallback& cb) override { scroll().call_on_any(name, cb); }
  tuifw::FocusResult focus_view(std::string_view name) override { return scroll().focus_view(name); }
  tuifw::FocusResult take_focus(tuifw::Direction source) override { return scroll().take_focus(source); }
  tuifw::Rect important_area(tuifw::Vec2 size) const override { return scroll().important_area(size); }

 private:
  // The scroll view, once built (waits for the build the first time). Interface thread only.
  tui::views::scroll_view::ScrollView& scroll() const;

  mutable std::future<std::unique_ptr<tui::views::scroll_view::ScrollView>> building_;
  mutable std::unique_ptr<tui::views::scroll_view::ScrollView> scroll_;
};

}  // namespace vesk::review::screens::dev
