// A configurable view for layout and focus tests: asks for a fixed size, accepts or refuses
// the focus, consumes chosen keys, and records what it receives.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tuifw/view.hpp"

namespace vesk::test {

struct Probe : tuifw::View {
  tuifw::Vec2 want{1, 1};
  bool focusable = true;
  bool consume_all = false;
  std::string label;            // drawn at (0, 0) when set
  std::vector<tuifw::Event> events;
  std::vector<tuifw::Direction> focus_requests;
  std::vector<tuifw::Vec2> constraints;
  tuifw::Vec2 laid_out{999, 999};
  std::size_t focus_lost = 0;
  std::optional<tuifw::Rect> important;  // default: the whole area
  mutable bool drawn_focused = false;
  mutable std::size_t draws = 0;

  explicit Probe(tuifw::Vec2 w = {1, 1}, bool f = true) : want(w), focusable(f) {}

  void draw(const tuifw::Printer& p) const override {
    drawn_focused = p.is_focused();
    ++draws;
    if (!label.empty()) p.print({0, 0}, label);
  }
  void layout(tuifw::Vec2 s) override { laid_out = s; }
  tuifw::Vec2 required_size(tuifw::Vec2 c) override {
    constraints.push_back(c);
    return want;
  }
  tuifw::EventResult on_event(const tuifw::Event& e) override {
    if (e.kind == tuifw::Event::Kind::FocusLost) {
      ++focus_lost;
      return tuifw::EventResult::ignored();
    }
    events.push_back(e);
    return consume_all ? tuifw::EventResult::consumed() : tuifw::EventResult::ignored();
  }
  tuifw::FocusResult take_focus(tuifw::Direction d) override {
    focus_requests.push_back(d);
    return focusable ? tuifw::FocusResult(tuifw::EventResult::consumed()) : std::nullopt;
  }
  tuifw::Rect important_area(tuifw::Vec2 s) const override {
    return important ? *important : tuifw::Rect::from_size({0, 0}, s);
  }
};

// Creates a probe owned by a box and keeps a pointer to it.
inline std::unique_ptr<Probe> probe(Probe*& out, tuifw::Vec2 want = {1, 1}, bool focusable = true) {
  auto p = std::make_unique<Probe>(want, focusable);
  out = p.get();
  return p;
}

}  // namespace vesk::test
