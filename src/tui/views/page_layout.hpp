// A vertical stack of child views: every child gets the full width and the height it asks
// for, from the top; one child is focused; keys go to it, and Tab, Shift+Tab, Down and Up
// move the focus when it does not use them; a mouse press or wheel turn focuses the child
// under the pointer.
//
// Its cost per frame does not grow with the number of children once they are laid out: it
// needs a relayout only when a child was added or a child needs one, keeps its answers to
// the last two size requests and its last layout until then, and draws only the children
// in view.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "tuifw/view.hpp"

namespace vesk::tui::views::page_layout {

using tuifw::BoxedView;
using tuifw::Direction;
using tuifw::Event;
using tuifw::EventResult;
using tuifw::FocusResult;
using tuifw::Rect;
using tuifw::Vec2;

// Heights are kept in 32 bits: a page may hold thousands of children, and no view is
// 2^32 rows high (a taller answer would be kept as the largest height that fits).
struct Child {
  BoxedView view;
  std::uint32_t required_rows = 0;  // the child's height in its answer at the last layout
  std::uint32_t rows = 0;           // the height it was given at the last layout
};

class PageLayout : public tuifw::View {
 public:
  PageLayout() = default;

  void add_child(BoxedView view);
  // Room for `n` children in all, so that a page built at once keeps no spare room.
  void reserve(std::size_t n) { children_.reserve(n); }
  // Chaining form of add_child.
  template <class V>
  PageLayout&& child(std::unique_ptr<V> view) && {
    add_child(std::move(view));
    return std::move(*this);
  }
  // Focuses child i when it accepts the focus; nothing (a failure) when out of range or refused.
  FocusResult set_focus_index(std::size_t index);
  void clear();

  std::size_t len() const { return children_.size(); }
  bool empty() const { return children_.empty(); }
  std::size_t focus_index() const { return focus_; }
  tuifw::View* get_child(std::size_t i) { return i < children_.size() ? children_[i].view.get() : nullptr; }
  const std::vector<Child>& children() const { return children_; }

  // The order in which focus searches visit children, as indices. Forward: all in list
  // order, skipping the first `focus` entries when `from_focus`. Backward: the children up to
  // and including the focused one when `from_focus` (else all), in reverse.
  std::vector<std::size_t> iter_order(bool from_focus, bool forward) const;

  void draw(const tuifw::Printer& printer) const override;
  void layout(Vec2 size) override;
  // A child was added since the last layout, or a child needs a relayout.
  bool needs_relayout() const override;
  Vec2 required_size(Vec2 constraint) override;
  EventResult on_event(const Event& event) override;
  void call_on_any(std::string_view name, const tuifw::AnyCallback& cb) override;
  FocusResult focus_view(std::string_view name) override;
  FocusResult take_focus(Direction source) override;
  Rect important_area(Vec2 size) const override;

 private:
  std::size_t routing_offset(std::size_t i) const;
  // The size child i was given at the last layout: the layout's width and its rows; 0 × 0 for
  // a child added since.
  Vec2 last_size(std::size_t i) const { return {i < laid_out_children_ ? laid_out_.x : 0, children_[i].rows}; }
  // Moves the focus to i (which accepted with `r`), sending focus-lost to the old child.
  EventResult move_to(std::size_t i, EventResult r);

  void forget_answers() {
    if (answers_) *answers_ = {};
  }

  struct SizeAnswer {
    Vec2 constraint;
    Vec2 size;
  };
  using Answers = std::array<std::optional<SizeAnswer>, 2>;

  std::vector<Child> children_;
  std::size_t focus_ = 0;
  Vec2 laid_out_;  // the size of the last layout, when there was one
  // How many of the children it laid out (a page cannot hold 2^32 children in memory).
  std::uint32_t laid_out_children_ = 0;
  bool has_layout_ = false;
  bool invalidated_ = true;
  // Newest first; valid while nothing changed. Made when the page is first asked its size, so
  // a page that is never shown (inside a closed section) keeps none.
  std::unique_ptr<Answers> answers_;
};

}  // namespace vesk::tui::views::page_layout
