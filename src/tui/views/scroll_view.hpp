// Makes one child view scrollable (vertically, with the core's creation switches).
#pragma once

#include <functional>
#include <memory>

#include "tui/view/scroll.hpp"
#include "tuifw/view.hpp"

namespace vesk::tui::views::scroll_view {

using tuifw::Rect;
using tuifw::Vec2;

class ScrollView : public tuifw::View {
 public:
  using OnScroll = std::function<tuifw::EventResult(ScrollView&, Rect visible)>;

  explicit ScrollView(tuifw::BoxedView child);

  tuifw::View& get_inner() { return *inner_; }
  const tuifw::View& get_inner() const { return *inner_; }
  // The child as a V, or null.
  template <class V>
  V* inner_as() { return dynamic_cast<V*>(inner_.get()); }
  view::scroll::core::Core& core() { return core_; }
  const view::scroll::core::Core& core() const { return core_; }

  void set_on_scroll(OnScroll cb) { on_scroll_ = std::make_shared<OnScroll>(std::move(cb)); }
  // Calls the on-scroll callback with the core's visible rectangle.
  tuifw::EventResult on_scroll_callback();

  void draw(const tuifw::Printer& printer) const override;
  void layout(Vec2 size) override;
  bool needs_relayout() const override;
  Vec2 required_size(Vec2 constraint) override;
  tuifw::EventResult on_event(const tuifw::Event& event) override;
  void call_on_any(std::string_view name, const tuifw::AnyCallback& cb) override { inner_->call_on_any(name, cb); }
  tuifw::FocusResult focus_view(std::string_view name) override;
  tuifw::FocusResult take_focus(tuifw::Direction source) override;
  Rect important_area(Vec2 size) const override;

 private:
  // Lays out again at the last outer size and scrolls to the child's important area.
  void relayout_and_scroll();

  tuifw::BoxedView inner_;
  view::scroll::core::Core core_;
  std::shared_ptr<OnScroll> on_scroll_;
};

}  // namespace vesk::tui::views::scroll_view
