// Input events and event results.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "tuifw/geometry.hpp"

namespace vesk::tuifw {

class Root;

enum class Key : std::uint8_t {
  Enter, Tab, Backspace, Esc,
  Left, Right, Up, Down,
  Ins, Del, Home, End, PageUp, PageDown,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// Modifier bits of a key or character event.
struct Mods {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
  friend constexpr bool operator==(Mods, Mods) = default;
  bool none() const { return !shift && !alt && !ctrl; }
};

enum class MouseButton : std::uint8_t { Left, Middle, Right, Other };

enum class MouseKind : std::uint8_t { Press, Release, Hold, WheelUp, WheelDown };

struct MouseEvent {
  MouseKind kind = MouseKind::Press;
  MouseButton button = MouseButton::Left;  // meaningless for the wheel
  friend constexpr bool operator==(MouseEvent, MouseEvent) = default;
};

// One input event. Mouse events carry the pointer's absolute screen position and the
// offset of the receiving view's top-left corner on the screen; containers move the offset
// (`relativized`) as they pass the event down.
struct Event {
  enum class Kind : std::uint8_t { Key, Char, Mouse, FocusLost, WindowResize };
  Kind kind = Kind::Key;
  Key key = Key::Enter;
  char32_t ch = 0;
  Mods mods;
  MouseEvent mouse;
  Vec2 position;
  Vec2 offset;

  static Event key_event(Key k, Mods m = {}) { Event e; e.kind = Kind::Key; e.key = k; e.mods = m; return e; }
  static Event shift(Key k) { return key_event(k, Mods{true, false, false}); }
  static Event ctrl(Key k) { return key_event(k, Mods{false, false, true}); }
  static Event alt(Key k) { return key_event(k, Mods{false, true, false}); }
  static Event character(char32_t c, Mods m = {}) { Event e; e.kind = Kind::Char; e.ch = c; e.mods = m; return e; }
  static Event mouse_event(MouseKind kind, Vec2 position, MouseButton b = MouseButton::Left, Vec2 offset = {}) {
    Event e; e.kind = Kind::Mouse; e.mouse = {kind, b}; e.position = position; e.offset = offset; return e;
  }
  static Event focus_lost() { Event e; e.kind = Kind::FocusLost; return e; }
  static Event window_resize() { Event e; e.kind = Kind::WindowResize; return e; }

  // A plain key (no modifier).
  bool is_key(Key k) const { return kind == Kind::Key && key == k && mods.none(); }
  bool is_key(Key k, Mods m) const { return kind == Kind::Key && key == k && mods == m; }
  // A plain character (Shift allowed: it is part of the character).
  bool is_char(char32_t c) const { return kind == Kind::Char && ch == c && !mods.ctrl && !mods.alt; }
  bool is_mouse() const { return kind == Kind::Mouse; }
  bool is_mouse(MouseKind k) const { return kind == Kind::Mouse && mouse.kind == k; }
  bool is_mouse(MouseKind k, MouseButton b) const { return is_mouse(k) && mouse.button == b; }
  // A press of any button or a wheel turn: the mouse events that move the focus.
  bool is_focus_grab() const {
    return kind == Kind::Mouse && (mouse.kind == MouseKind::Press || mouse.kind == MouseKind::WheelUp ||
                                   mouse.kind == MouseKind::WheelDown);
  }
  // The pointer relative to the offset, when it is neither left of nor above it.
  std::optional<Vec2> mouse_position() const {
    if (kind != Kind::Mouse || !offset.fits_in(position)) return std::nullopt;
    return position - offset;
  }
  // The same event for a child placed at `by` within the receiver: mouse offsets grow by it.
  Event relativized(Vec2 by) const {
    Event e = *this;
    if (e.kind == Kind::Mouse) e.offset += by;
    return e;
  }
  friend bool operator==(const Event&, const Event&) = default;
};

std::ostream& operator<<(std::ostream& os, const Event& e);

// A one-shot action that the UI root runs after the event that produced it was dispatched.
// It owns what it needs: the view that returned it may be gone when it runs.
using Callback = std::function<void(Root&)>;

// The outcome of handling an event: ignored, or consumed with an optional callback.
class EventResult {
 public:
  static EventResult ignored() { return EventResult(false, nullptr); }
  static EventResult consumed() { return EventResult(true, nullptr); }
  static EventResult consumed(Callback cb) {
    return EventResult(true, cb ? std::make_shared<Callback>(std::move(cb)) : nullptr);
  }
  // Consumed with a callback shared with its owner (a button's callback).
  static EventResult consumed_shared(std::shared_ptr<const Callback> cb) { return EventResult(true, std::move(cb)); }

  bool is_consumed() const { return consumed_; }
  bool has_callback() const { return callback_ != nullptr; }

  // Consumed when either is; when both carry callbacks, this one's runs first.
  EventResult and_then(EventResult other) const;

  // What moving the focus by `event` (a focus grab) answers, given the answer `r` of the view
  // that took the focus: `r` for a press; for a wheel turn only its callback, not consumed, so
  // that the turn still scrolls the view around.
  static EventResult of_focus_grab(const Event& event, EventResult r) {
    return event.is_mouse(MouseKind::Press) ? r : EventResult(false, std::move(r.callback_));
  }

  // Runs the callback, if any.
  void process(Root& root) const {
    if (callback_) (*callback_)(root);
  }

 private:
  EventResult(bool consumed, std::shared_ptr<const Callback> cb) : consumed_(consumed), callback_(std::move(cb)) {}
  bool consumed_;
  std::shared_ptr<const Callback> callback_;
};

// The answer of take-focus, focus-by-name and the like: a result when accepted or found,
// nothing when refused or not found.
using FocusResult = std::optional<EventResult>;

}  // namespace vesk::tuifw
