/*
 * Turns the bytes a terminal sends into Events. InputDecoder keeps unconsumed bytes in buf_: feed
 * decodes events from its front until a sequence is incomplete, and flush decodes with final set,
 * so pending bytes resolve instead of waiting. decode_one dispatches on the first byte to CSI
 * sequences (SGR mouse reports, tilde keys, letter keys, Shift+Tab), SS3 letter keys, Esc Esc,
 * Alt-prefixed input by recursion, control bytes and UTF-8 characters. The helpers translate xterm
 * modifier parameters and key codes.
 */
#include "tuifw/input.hpp"

#include <cstdlib>
#include <limits>

#include "tuifw/text.hpp"

namespace vesk::tuifw {

namespace {

Mods mods_from_param(int m) {
  // xterm: parameter = 1 + bits (1 shift, 2 alt, 4 ctrl).
  int bits = m > 0 ? m - 1 : 0;
  return Mods{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

// The numbers of a parameter list ("1;5"); an empty one is 0 and a huge one saturates at
// INT_MAX.
std::vector<int> parse_params(std::string_view s) {
  constexpr int kMax = std::numeric_limits<int>::max();
  std::vector<int> out;
  int cur = 0;
  bool any = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      const int digit = c - '0';
      // cur * 10 + digit would exceed kMax exactly when cur > (kMax - digit) / 10; once saturated,
      // cur stays at kMax.
      cur = cur > (kMax - digit) / 10 ? kMax : cur * 10 + digit;
      any = true;
    } else if (c == ';') {
      // An empty field counts as 0, so ";5" gives {0, 5}; bytes other than digits and ';' (such as
      // '?') are skipped.
      out.push_back(any ? cur : 0);
      cur = 0;
      any = false;
    }
  }
  // The last field is always pushed, so the result has at least one element and p[0] below always
  // exists.
  out.push_back(any ? cur : 0);
  return out;
}

bool letter_key(char f, Key& k) {
  switch (f) {
    case 'A': k = Key::Up; return true;
    case 'B': k = Key::Down; return true;
    case 'C': k = Key::Right; return true;
    case 'D': k = Key::Left; return true;
    case 'H': k = Key::Home; return true;
    case 'F': k = Key::End; return true;
    case 'P': k = Key::F1; return true;
    case 'Q': k = Key::F2; return true;
    case 'R': k = Key::F3; return true;
    case 'S': k = Key::F4; return true;
    default: return false;
  }
}

bool tilde_key(int code, Key& k) {
  switch (code) {
    case 1: case 7: k = Key::Home; return true;
    case 2: k = Key::Ins; return true;
    case 3: k = Key::Del; return true;
    case 4: case 8: k = Key::End; return true;
    case 5: k = Key::PageUp; return true;
    case 6: k = Key::PageDown; return true;
    case 11: k = Key::F1; return true;
    case 12: k = Key::F2; return true;
    case 13: k = Key::F3; return true;
    case 14: k = Key::F4; return true;
    case 15: k = Key::F5; return true;
    case 17: k = Key::F6; return true;
    case 18: k = Key::F7; return true;
    case 19: k = Key::F8; return true;
    case 20: k = Key::F9; return true;
    case 21: k = Key::F10; return true;
    case 23: k = Key::F11; return true;
    case 24: k = Key::F12; return true;
    default: return false;
  }
}

// A control byte as an event (Enter, Tab, Backspace, Ctrl+letter).
bool control_event(unsigned char b, Event& e) {
  if (b == '\r' || b == '\n') { e = Event::key_event(Key::Enter); return true; }
  if (b == '\t') { e = Event::key_event(Key::Tab); return true; }
  if (b == 0x7f || b == 0x08) { e = Event::key_event(Key::Backspace); return true; }
  if (b == 0) { e = Event::character(U' ', Mods{false, false, true}); return true; }
  // Bytes 1 to 26 map to Ctrl+a to Ctrl+z (0x03 is Ctrl+c), except 8, 9, 10 and 13, which the
  // checks above take first; bytes 27 to 31 return false.
  if (b >= 1 && b <= 26) { e = Event::character(U'a' + (b - 1), Mods{false, false, true}); return true; }
  return false;
}

}  // namespace

std::vector<Event> InputDecoder::feed(std::string_view bytes) {
  buf_.append(bytes);
  std::vector<Event> out;
  while (!buf_.empty()) {
    std::size_t used = decode_one(out, false);
    // Zero means the front of buf_ is an incomplete sequence; it stays buffered for the next feed
    // or flush.
    if (used == 0) break;
    buf_.erase(0, used);
  }
  return out;
}

std::vector<Event> InputDecoder::flush() {
  std::vector<Event> out;
  while (!buf_.empty()) {
    std::size_t used = decode_one(out, true);
    // Guarantees progress: if nothing is consumed, the whole remainder is discarded so the loop
    // ends.
    if (used == 0) used = buf_.size();
    buf_.erase(0, used);
  }
  return out;
}

std::size_t InputDecoder::decode_one(std::vector<Event>& out, bool final) {
  const std::string& b = buf_;
  unsigned char c0 = static_cast<unsigned char>(b[0]);
  if (c0 == 0x1b) {
    if (b.size() == 1) {
      // A lone ESC may be the start of a sequence that is still arriving; only a flush makes it
      // the Esc key.
      if (!final) return 0;
      out.push_back(Event::key_event(Key::Esc));
      return 1;
    }
    char c1 = b[1];
    if (c1 == '[') {
      // CSI: parameters and intermediates, then a final byte in 0x40..0x7e.
      std::size_t i = 2;
      while (i < b.size() && !(b[i] >= 0x40 && b[i] <= 0x7e)) ++i;
      if (i >= b.size()) {
        if (!final) return 0;
        return b.size();  // cut short: dropped
      }
      std::string_view params(b.data() + 2, i - 2);
      char f = b[i];
      std::size_t used = i + 1;
      // SGR mouse report: ESC [ < code ; column ; row, ending in M for press or motion and m for
      // release.
      if (!params.empty() && params[0] == '<' && (f == 'M' || f == 'm')) {
        auto p = parse_params(params.substr(1));
        // Too few numbers: the sequence is consumed without an event.
        if (p.size() < 3) return used;
        int code = p[0];
        // Positions are 1-based and become 0-based, clamped at 0; "\x1b[<0;10;5M" is a left press
        // at {9, 4}.
        Vec2 pos{static_cast<std::size_t>(p[1] > 0 ? p[1] - 1 : 0), static_cast<std::size_t>(p[2] > 0 ? p[2] - 1 : 0)};
        // The low two bits pick the button, bit 32 marks motion and bit 64 marks the wheel. Code
        // 64 is WheelUp and 65 is WheelDown; other wheel codes produce nothing.
        int base = code & 3;
        bool motion = code & 32;
        bool wheel = code & 64;
        MouseButton btn = base == 0 ? MouseButton::Left : base == 1 ? MouseButton::Middle
                        : base == 2 ? MouseButton::Right : MouseButton::Other;
        if (wheel) {
          if (base == 0) out.push_back(Event::mouse_event(MouseKind::WheelUp, pos, MouseButton::Other));
          else if (base == 1) out.push_back(Event::mouse_event(MouseKind::WheelDown, pos, MouseButton::Other));
        } else if (f == 'm') {
          out.push_back(Event::mouse_event(MouseKind::Release, pos, btn));
        } else if (motion) {
          // Motion with base 3 (no button held) is dropped.
          if (base != 3) out.push_back(Event::mouse_event(MouseKind::Hold, pos, btn));
        } else {
          out.push_back(Event::mouse_event(MouseKind::Press, pos, btn));
        }
        return used;
      }
      auto p = parse_params(params);
      Key k;
      if (f == '~') {
        // "\x1b[3;5~" is Del with Ctrl; codes that tilde_key does not know are consumed silently.
        if (tilde_key(p[0], k)) out.push_back(Event::key_event(k, p.size() > 1 ? mods_from_param(p[1]) : Mods{}));
        return used;
      }
      if (f == 'Z') {
        out.push_back(Event::shift(Key::Tab));
        return used;
      }
      if (letter_key(f, k)) {
        // "\x1b[1;2A" is Up with Shift; "\x1b[A" parses to {0}, so no modifiers.
        out.push_back(Event::key_event(k, p.size() > 1 ? mods_from_param(p[1]) : Mods{}));
        return used;
      }
      return used;  // unknown sequence: dropped
    }
    if (c1 == 'O') {
      if (b.size() < 3) {
        if (!final) return 0;
        // At a flush, ESC O with nothing after it is taken as Alt+O, and both bytes are consumed.
        out.push_back(Event::character(U'O', Mods{false, true, false}));
        return 2;
      }
      Key k;
      if (letter_key(b[2], k)) out.push_back(Event::key_event(k));
      return 3;
    }
    if (c1 == 0x1b) {
      // Esc Esc: the first is a lone Esc.
      out.push_back(Event::key_event(Key::Esc));
      // Only the first ESC is consumed; the second starts the next decode, so it can still begin a
      // sequence.
      return 1;
    }
    // Alt + the next key or character.
    std::vector<Event> inner;
    // Decodes the rest as if the ESC were absent, then restores buf_ because the caller erases
    // from the original; "\x1bx" gives 'x' with Alt and uses 2 bytes. If the inner decode is
    // incomplete, the whole sequence waits.
    std::string saved = buf_;
    buf_ = saved.substr(1);
    std::size_t used = decode_one(inner, final);
    buf_ = saved;
    if (used == 0) return 0;
    for (auto& e : inner) {
      e.mods.alt = true;
      out.push_back(e);
    }
    return used + 1;
  }
  Event e;
  if (c0 < 0x20 || c0 == 0x7f) {
    if (control_event(c0, e)) out.push_back(e);
    // A control byte is consumed even when it maps to no event.
    return 1;
  }
  // UTF-8: wait for the whole character.
  std::size_t need = c0 < 0x80 ? 1 : (c0 >> 5) == 0x6 ? 2 : (c0 >> 4) == 0xE ? 3 : (c0 >> 3) == 0x1E ? 4 : 1;
  // A partial UTF-8 character waits for more bytes; at a flush it is dropped. Bytes that cannot
  // lead a sequence get a need of 1.
  if (b.size() < need) {
    if (!final) return 0;
    return b.size();
  }
  std::size_t i = 0;
  char32_t c = next_code_point(std::string_view(b).substr(0, need), i);
  out.push_back(Event::character(c));
  // The count returned is how far next_code_point advanced i within the first need bytes.
  return i;
}

}  // namespace vesk::tuifw
