// The view interface, its defaults, a forwarding wrapper, and named views with
// call-on-name / focus-by-name over a subtree.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "tuifw/event.hpp"
#include "tuifw/geometry.hpp"
#include "tuifw/printer.hpp"

namespace vesk::tuifw {

class View;
// A callback given every view registered under a searched name; it checks the type itself.
using AnyCallback = std::function<void(View&)>;

// Every view implements these operations or takes their defaults, in this order.
class View {
 public:
  virtual ~View() = default;

  // Draws the view with the printer of its laid-out size.
  virtual void draw(const Printer& printer) const = 0;
  // Lays the view out at its final size.
  virtual void layout(Vec2 size) { (void)size; }
  // Whether the view must be laid out again.
  virtual bool needs_relayout() const { return true; }
  // The size the view asks for within `constraint`.
  virtual Vec2 required_size(Vec2 constraint) {
    (void)constraint;
    return {1, 1};
  }
  // Handles an event; mouse positions are absolute, the offset is the view's top-left.
  virtual EventResult on_event(const Event& event) {
    (void)event;
    return EventResult::ignored();
  }
  // Calls `cb` on every view named `name` in this subtree.
  virtual void call_on_any(std::string_view name, const AnyCallback& cb) {
    (void)name;
    (void)cb;
  }
  // Moves the focus to the view named `name` in this subtree; nothing when not found.
  virtual FocusResult focus_view(std::string_view name) {
    (void)name;
    return std::nullopt;
  }
  // Asks the view to take the focus, coming from `source`; nothing when it refuses.
  virtual FocusResult take_focus(Direction source) {
    (void)source;
    return std::nullopt;
  }
  // The part of the view that should be kept visible when scrolling.
  virtual Rect important_area(Vec2 size) const { return Rect::from_size({0, 0}, size); }
  virtual std::string type_name() const;
};

using BoxedView = std::unique_ptr<View>;

template <class V, class... Args>
std::unique_ptr<V> make_view(Args&&... args) {
  return std::make_unique<V>(std::forward<Args>(args)...);
}

// Calls f(V&) on every view named `name` under `root` that is a V; answers whether one was.
template <class V, class F>
bool call_on_name(View& root, std::string_view name, F&& f) {
  bool found = false;
  root.call_on_any(name, [&](View& v) {
    if (auto* t = dynamic_cast<V*>(&v)) {
      found = true;
      f(*t);
    }
  });
  return found;
}

// A view that forwards every operation to an inner view; subclasses change what they need.
class ViewWrapper : public View {
 public:
  void draw(const Printer& printer) const override { inner().draw(printer); }
  void layout(Vec2 size) override { inner().layout(size); }
  bool needs_relayout() const override { return inner().needs_relayout(); }
  Vec2 required_size(Vec2 constraint) override { return inner().required_size(constraint); }
  EventResult on_event(const Event& event) override { return inner().on_event(event); }
  void call_on_any(std::string_view name, const AnyCallback& cb) override { inner().call_on_any(name, cb); }
  FocusResult focus_view(std::string_view name) override { return inner().focus_view(name); }
  FocusResult take_focus(Direction source) override { return inner().take_focus(source); }
  Rect important_area(Vec2 size) const override { return inner().important_area(size); }

 protected:
  virtual View& inner() = 0;
  virtual const View& inner() const = 0;
};

// A wrapper owning its inner view of type V.
template <class V>
class Wrapper : public ViewWrapper {
 public:
  explicit Wrapper(std::unique_ptr<V> view) : view_(std::move(view)) {}
  V& get() { return *view_; }
  const V& get() const { return *view_; }

 protected:
  View& inner() override { return *view_; }
  const View& inner() const override { return *view_; }
  std::unique_ptr<V> view_;
};

// A view registered under a name: call-on-name and focus-by-name find its inner view.
template <class V>
class NamedView : public Wrapper<V> {
 public:
  NamedView(std::string name, std::unique_ptr<V> view) : Wrapper<V>(std::move(view)), name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  void call_on_any(std::string_view name, const AnyCallback& cb) override {
    if (name == name_) cb(*this->view_);
    this->view_->call_on_any(name, cb);
  }
  FocusResult focus_view(std::string_view name) override {
    if (name == name_) return this->view_->take_focus(Direction::None);
    return this->view_->focus_view(name);
  }

 private:
  std::string name_;
};

template <class V>
std::unique_ptr<NamedView<V>> named(std::string name, std::unique_ptr<V> view) {
  return std::make_unique<NamedView<V>>(std::move(name), std::move(view));
}

}  // namespace vesk::tuifw
