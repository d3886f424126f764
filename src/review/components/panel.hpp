// A box with a rounded border around one inner view, drawn in one border style while the
// panel lies on the focus path and in another otherwise, with an optional callback run when
// the panel takes the focus. One blank column separates the inner view from each side.
#pragma once

#include <functional>
#include <memory>

#include "tuifw/view.hpp"

namespace vesk::review::components::panel {

using tuifw::Vec2;

// Columns between each side of the panel and its inner view.
inline constexpr std::size_t kMargin = 2;

template <class V = tuifw::View>
class Panel : public tuifw::View {
 public:
  using OnFocus = std::function<tuifw::EventResult(Panel&)>;

  explicit Panel(std::unique_ptr<V> view) : view_(std::move(view)) {}

  Panel& style(tuifw::Style s) {
    style_ = s;
    return *this;
  }
  Panel& border_style(tuifw::Style s) {
    border_style_ = s;
    return *this;
  }
  Panel& focus_border_style(tuifw::Style s) {
    focus_border_style_ = s;
    return *this;
  }
  Panel& on_focus(OnFocus cb) {
    on_focus_ = std::make_shared<OnFocus>(std::move(cb));
    return *this;
  }

  V& get() { return *view_; }
  const V& get() const { return *view_; }
  Vec2 inner_size() const { return inner_size_; }

  void draw(const tuifw::Printer& printer) const override {
    const std::size_t w = printer.size().x, h = inner_size_.y;
    printer.with_style(style_, [&](const tuifw::Printer& p) {
      p.fill({0, 0}, {w, h + 2});
      if (w > 0) {
        p.with_style(p.is_focused() ? focus_border_style_ : border_style_, [&](const tuifw::Printer& b) {
          b.print_hline({1, 0}, w > 2 ? w - 2 : 0, "─");
          b.print_hline({1, h + 1}, w > 2 ? w - 2 : 0, "─");
          b.print_vline({0, 1}, h, "│");
          b.print_vline({w - 1, 1}, h, "│");
          b.print({0, 0}, "╭");
          b.print({w - 1, 0}, "╮");
          b.print({0, h + 1}, "╰");
          b.print({w - 1, h + 1}, "╯");
        });
      }
      const Vec2 inner = p.size() - Vec2{2 * kMargin, 2};
      view_->draw(p.offset({kMargin, 1}).cropped(inner));
    });
  }
  void layout(Vec2 size) override {
    view_->layout(size - Vec2{2 * kMargin, 2});
    needs_relayout_ = false;
  }
  bool needs_relayout() const override { return needs_relayout_ || view_->needs_relayout(); }
  Vec2 required_size(Vec2 c) override {
    inner_size_ = view_->required_size({c.x > 2 * kMargin ? c.x - 2 * kMargin : 0, c.y});
    return inner_size_ + Vec2{2 * kMargin, 2};
  }
  tuifw::EventResult on_event(const tuifw::Event& event) override {
    return view_->on_event(event.relativized({kMargin, 1}));
  }
  tuifw::FocusResult take_focus(tuifw::Direction) override {
    if (!on_focus_) return tuifw::EventResult::consumed();
    auto cb = on_focus_;  // the callback may replace itself
    return (*cb)(*this);
  }

 private:
  std::unique_ptr<V> view_;
  tuifw::Style style_ = tuifw::ColorStyle::of(tuifw::Color::dark(tuifw::BaseColor::White),
                                              tuifw::Color::dark(tuifw::BaseColor::Black));
  tuifw::Style border_style_ = tuifw::ColorStyle::of(tuifw::Color::dark(tuifw::BaseColor::Black),
                                                     tuifw::Color::dark(tuifw::BaseColor::Black));
  tuifw::Style focus_border_style_ = tuifw::ColorStyle::of(tuifw::Color::dark(tuifw::BaseColor::White),
                                                           tuifw::Color::dark(tuifw::BaseColor::Black));
  Vec2 inner_size_;
  std::shared_ptr<OnFocus> on_focus_;
  bool needs_relayout_ = true;
};

template <class V>
std::unique_ptr<Panel<V>> make_panel(std::unique_ptr<V> view) {
  return std::make_unique<Panel<V>>(std::move(view));
}

}  // namespace vesk::review::components::panel
