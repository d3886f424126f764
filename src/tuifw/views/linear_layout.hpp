// A horizontal or vertical stack of views that shares its space out between their ideal
// and minimum sizes, with one focused child.
#pragma once

#include <vector>

#include "tuifw/view.hpp"

namespace vesk::tuifw {

class LinearLayout : public View {
 public:
  explicit LinearLayout(Orientation o) : orientation_(o) {}
  static std::unique_ptr<LinearLayout> horizontal() { return std::make_unique<LinearLayout>(Orientation::Horizontal); }
  static std::unique_ptr<LinearLayout> vertical() { return std::make_unique<LinearLayout>(Orientation::Vertical); }

  void add_child(BoxedView view) { children_.push_back({std::move(view), {}, {}, false}); invalidated_ = true; }
  std::size_t len() const { return children_.size(); }
  View* get_child(std::size_t i) { return i < children_.size() ? children_[i].view.get() : nullptr; }
  BoxedView remove_child(std::size_t i);
  std::size_t focus_index() const { return focus_; }
  // Gives the focus to child `i` without asking it, so that it gets the events even while it
  // takes no focus of its own (a page that is still empty); the child that had the focus gets
  // the focus-lost event. An index past the children changes nothing.
  EventResult set_focus_index(std::size_t i);

  void draw(const Printer& printer) const override;
  void layout(Vec2 size) override;
  bool needs_relayout() const override;
  Vec2 required_size(Vec2 constraint) override;
  EventResult on_event(const Event& event) override;
  void call_on_any(std::string_view name, const AnyCallback& cb) override;
  FocusResult focus_view(std::string_view name) override;
  FocusResult take_focus(Direction source) override;
  Rect important_area(Vec2 size) const override;

  // The main-axis lengths the children get within `constraint` (the share-out): each gets its
  // ideal length when all fit; otherwise its minimum (its length asked with no room) plus a
  // share of what is left above the minimums, in proportion to how much more it ideally wants;
  // when not even the minimums fit, they are given in order until the room runs out. The size
  // request answers the minimums then, more than the constraint, so that a parent gives a
  // stack of fixed rows the room they need before a child that takes whatever is left.
  std::vector<std::size_t> share_out(Vec2 constraint);

 private:
  // A child's answers to size requests, kept while it does not change, so that each child is
  // measured once per constraint: through one round of measuring (from the first request after
  // a layout to the next layout), and after it while the child needs no relayout.
  struct Answer {
    Vec2 constraint;
    Vec2 size;
    bool used;  // in the current round
  };
  struct Child {
    BoxedView view;
    Vec2 size;  // at the last layout
    std::vector<Answer> answers;
    bool settled = false;  // laid out, or needing no relayout, since its answers were given
  };
  struct Shares {
    std::vector<std::size_t> lengths;
    std::vector<std::size_t> minimums;  // empty when every child got its ideal length
    bool minimums_fit = true;
  };
  Shares share(Vec2 constraint);
  Vec2 measure(Child& child, Vec2 constraint);
  void start_measuring();
  std::size_t main(Vec2 v) const { return orientation_ == Orientation::Vertical ? v.y : v.x; }
  std::size_t cross(Vec2 v) const { return orientation_ == Orientation::Vertical ? v.x : v.y; }
  Vec2 make(std::size_t main, std::size_t cross) const {
    return orientation_ == Orientation::Vertical ? Vec2{cross, main} : Vec2{main, cross};
  }
  std::size_t position_of(std::size_t i) const;
  FocusResult move_focus(std::size_t from, bool forward, Direction source);

  Orientation orientation_;
  std::vector<Child> children_;
  std::size_t focus_ = 0;
  bool invalidated_ = true;
  bool measuring_ = false;  // answers were asked for since the last layout
};

}  // namespace vesk::tuifw
