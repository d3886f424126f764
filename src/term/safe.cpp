/*
 * Rewrites text so a terminal shows every byte instead of acting on it. Text made only of
 * printable ASCII, line feed and tab is returned as is. Otherwise each decoded code point is
 * either copied or replaced by a visible picture or escape.
 */
#include "term/safe.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "tuifw/measure.hpp"

namespace vesk::term {

namespace {

bool plain_byte(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  return (c >= 0x20 && c < 0x7f) || c == '\n' || c == '\t';
}

// U+2400 + c for a C0 control, U+2421 for DEL.
void append_picture(std::string& out, unsigned char c) {
  out += "\xE2\x90";
  out += static_cast<char>(c == 0x7f ? 0xA1 : 0x80 + c);
}

}  // namespace

std::string shown_safely(std::string_view text) {
  if (std::all_of(text.begin(), text.end(), plain_byte)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size();) {
    const tuifw::Decoded d = tuifw::decode_front(text.substr(i));
    const std::int32_t cp = d.code_point;
    // A negative code point marks a byte that does not start valid UTF-8. That single byte is
    // shown as two upper-case hex digits.
    if (cp < 0) out += fmt::format("\\x{:02X}", static_cast<unsigned char>(text[i]));
    else if (cp < 0x80 && !plain_byte(text[i])) append_picture(out, static_cast<unsigned char>(cp));
    else if (cp >= 0x80 && cp <= 0x9f) out += fmt::format("\\u{{{:x}}}", cp);
    else out.append(text.substr(i, d.bytes));
    i += d.bytes;
  }
  return out;
}

}  // namespace vesk::term
