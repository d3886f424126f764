/*
 * Joins event results and writes events as text, naming keys and mouse kinds from tables indexed
 * by their enum values.
 */
#include "tuifw/event.hpp"

namespace vesk::tuifw {

EventResult EventResult::and_then(EventResult other) const {
  bool consumed = consumed_ || other.consumed_;
  // Both callbacks are shared into a new one that runs this result's first: consumed with callback
  // A joined with ignored carrying B gives consumed, running A then B.
  if (callback_ && other.callback_) {
    auto a = callback_, b = other.callback_;
    return EventResult(consumed, std::make_shared<const Callback>([a, b](Root& root) {
      (*a)(root);
      (*b)(root);
    }));
  }
  return EventResult(consumed, callback_ ? callback_ : other.callback_);
}

namespace {
const char* key_name(Key k) {
  // The names follow the order of the Key enum, so a key added there needs its name at the same
  // place here.
  static const char* const names[] = {"Enter", "Tab", "Backspace", "Esc", "Left", "Right", "Up", "Down",
                                      "Ins", "Del", "Home", "End", "PageUp", "PageDown", "F1", "F2", "F3",
                                      "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
  return names[static_cast<int>(k)];
}
const char* mouse_kind_name(MouseKind k) {
  static const char* const names[] = {"Press", "Release", "Hold", "WheelUp", "WheelDown"};
  return names[static_cast<int>(k)];
}
}  // namespace

std::ostream& operator<<(std::ostream& os, const Event& e) {
  auto mods = [&] {
    if (e.mods.ctrl) os << "Ctrl+";
    if (e.mods.alt) os << "Alt+";
    if (e.mods.shift) os << "Shift+";
  };
  switch (e.kind) {
    case Event::Kind::Key: mods(); return os << key_name(e.key);
    // Characters print as hexadecimal code points, e.g. Ctrl with 'a' as Ctrl+Char(U+61); std::dec
    // restores decimal for later output.
    case Event::Kind::Char: mods(); return os << "Char(U+" << std::hex << static_cast<std::uint32_t>(e.ch) << std::dec << ")";
    case Event::Kind::Mouse:
      return os << "Mouse(" << mouse_kind_name(e.mouse.kind) << " " << static_cast<int>(e.mouse.button) << " at "
                << e.position << " off " << e.offset << ")";
    case Event::Kind::FocusLost: return os << "FocusLost";
    case Event::Kind::WindowResize: return os << "WindowResize";
  }
  return os;
}

}  // namespace vesk::tuifw
