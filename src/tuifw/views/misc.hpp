// Small stock views: dummy, padded, resized, hideable and colour layer.
#pragma once

#include <algorithm>
#include <cstdint>

#include "tuifw/view.hpp"

namespace vesk::tuifw {

// Draws nothing and asks for 1 × 1.
class DummyView : public View {
 public:
  void draw(const Printer&) const override {}
  bool needs_relayout() const override { return false; }
};

struct Margins {
  std::size_t left = 0, right = 0, top = 0, bottom = 0;
  Vec2 top_left() const { return {left, top}; }
  Vec2 total() const { return {left + right, top + bottom}; }
};

// A view inside margins.
class PaddedView : public ViewWrapper {
 public:
  // Margins are kept in 32 bits each: a page may hold thousands of padded views.
  PaddedView(Margins m, BoxedView view)
      : view_(std::move(view)),
        left_(narrow(m.left)), right_(narrow(m.right)), top_(narrow(m.top)), bottom_(narrow(m.bottom)) {}
  static std::unique_ptr<PaddedView> lrtb(std::size_t l, std::size_t r, std::size_t t, std::size_t b, BoxedView v) {
    return std::make_unique<PaddedView>(Margins{l, r, t, b}, std::move(v));
  }
  Margins margins() const { return {left_, right_, top_, bottom_}; }
  View& get() { return *view_; }

  void draw(const Printer& printer) const override;
  void layout(Vec2 size) override { view_->layout(size - margins().total()); }
  Vec2 required_size(Vec2 constraint) override {
    const Margins m = margins();
    return view_->required_size(constraint - m.total()) + m.total();
  }
  EventResult on_event(const Event& event) override { return view_->on_event(event.relativized(margins().top_left())); }
  Rect important_area(Vec2 size) const override {
    const Margins m = margins();
    return view_->important_area(size - m.total()).moved(m.top_left());
  }

 protected:
  View& inner() override { return *view_; }
  const View& inner() const override { return *view_; }

 private:
  // A margin wider than a screen could ever be is kept as the widest one that fits.
  static std::uint32_t narrow(std::size_t n) { return static_cast<std::uint32_t>(std::min<std::size_t>(n, UINT32_MAX)); }

  BoxedView view_;
  std::uint32_t left_, right_, top_, bottom_;
};

// How a resized view sizes one axis.
struct SizeConstraint {
  enum class Kind { Free, Full, AtMost, Fixed };
  Kind kind = Kind::Free;
  std::size_t value = 0;
  static SizeConstraint free() { return {Kind::Free, 0}; }
  static SizeConstraint full() { return {Kind::Full, 0}; }
  static SizeConstraint at_most(std::size_t n) { return {Kind::AtMost, n}; }
  static SizeConstraint fixed(std::size_t n) { return {Kind::Fixed, n}; }
  // The constraint the child is asked with, given what the parent offers.
  std::size_t available(std::size_t offered) const;
  // The answer, given what was offered and what the child asked for.
  std::size_t result(std::size_t offered, std::size_t child) const;
};

// A view whose size on each axis is free (as asked), full (all that is offered), at most
// a count, or fixed.
class ResizedView : public ViewWrapper {
 public:
  ResizedView(SizeConstraint w, SizeConstraint h, BoxedView view) : w_(w), h_(h), view_(std::move(view)) {}
  static std::unique_ptr<ResizedView> full_width(BoxedView v) {
    return std::make_unique<ResizedView>(SizeConstraint::full(), SizeConstraint::free(), std::move(v));
  }
  static std::unique_ptr<ResizedView> full_screen(BoxedView v) {
    return std::make_unique<ResizedView>(SizeConstraint::full(), SizeConstraint::full(), std::move(v));
  }
  View& get() { return *view_; }
  void set_constraints(SizeConstraint w, SizeConstraint h) { w_ = w; h_ = h; invalidated_ = true; }

  bool needs_relayout() const override { return invalidated_ || view_->needs_relayout(); }
  void layout(Vec2 size) override { view_->layout(size); invalidated_ = false; }
  Vec2 required_size(Vec2 constraint) override;

 protected:
  View& inner() override { return *view_; }
  const View& inner() const override { return *view_; }

 private:
  SizeConstraint w_, h_;
  BoxedView view_;
  bool invalidated_ = true;
};

// A view that can be hidden: hidden, it takes no room, draws nothing, gets no events and
// takes no focus (named views inside it are still reached by call-on-name).
class HideableView : public ViewWrapper {
 public:
  explicit HideableView(BoxedView view, bool visible = true) : view_(std::move(view)), visible_(visible) {}
  bool is_visible() const { return visible_; }
  void set_visible(bool v) { if (v != visible_) { visible_ = v; invalidated_ = true; } }
  View& get() { return *view_; }

  void draw(const Printer& printer) const override { if (visible_) view_->draw(printer); }
  void layout(Vec2 size) override { if (visible_) view_->layout(size); invalidated_ = false; }
  bool needs_relayout() const override { return invalidated_ || (visible_ && view_->needs_relayout()); }
  Vec2 required_size(Vec2 constraint) override { return visible_ ? view_->required_size(constraint) : Vec2{0, 0}; }
  EventResult on_event(const Event& event) override {
    return visible_ ? view_->on_event(event) : EventResult::ignored();
  }
  FocusResult focus_view(std::string_view name) override {
    return visible_ ? view_->focus_view(name) : std::nullopt;
  }
  FocusResult take_focus(Direction source) override { return visible_ ? view_->take_focus(source) : std::nullopt; }

 protected:
  View& inner() override { return *view_; }
  const View& inner() const override { return *view_; }

 private:
  BoxedView view_;
  bool visible_;
  bool invalidated_ = true;
};

// Fills its area in a style and draws its view within that style.
class ColorLayer : public ViewWrapper {
 public:
  ColorLayer(Style style, BoxedView view) : style_(style), view_(std::move(view)) {}
  View& get() { return *view_; }
  void draw(const Printer& printer) const override {
    printer.with_style(style_, [&](const Printer& p) {
      p.clear();
      view_->draw(p);
    });
  }

 protected:
  View& inner() override { return *view_; }
  const View& inner() const override { return *view_; }

 private:
  Style style_;
  BoxedView view_;
};

}  // namespace vesk::tuifw
