#include "term/width.hpp"

#include <utf8proc.h>

namespace vesk::term {

namespace {

// Length of the ANSI escape sequence starting at `pos` (which holds ESC), at least 1: a lone
// ESC at the end is a piece of its own, and a sequence cut short runs to the end of the text.
std::size_t escape_length(std::string_view s, std::size_t pos) {
  if (pos + 1 >= s.size()) return 1;
  char next = s[pos + 1];
  if (next == '[') {  // CSI: parameters and intermediates, then a final byte
    for (std::size_t i = pos + 2; i < s.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(s[i]);
      if (c >= 0x40 && c <= 0x7e) return i + 1 - pos;
    }
    return s.size() - pos;
  }
  if (next == ']') {  // OSC: up to BEL or ST
    for (std::size_t i = pos + 2; i < s.size(); ++i) {
      if (s[i] == '\a') return i + 1 - pos;
      if (s[i] == '\x1b' && i + 1 < s.size() && s[i + 1] == '\\') return i + 2 - pos;
    }
    return s.size() - pos;
  }
  return 2;
}

bool is_emoji_presentation_selector(utf8proc_int32_t cp) { return cp == 0xFE0F; }

bool is_regional_indicator(utf8proc_int32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }

}  // namespace

std::vector<Grapheme> graphemes(std::string_view text) {
  std::vector<Grapheme> out;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  std::size_t pos = 0;
  std::size_t start = 0;
  std::size_t width = 0;
  bool open = false;
  utf8proc_int32_t prev = -1;
  utf8proc_int32_t state = 0;
  auto close = [&](std::size_t end) {
    if (open) out.push_back({text.substr(start, end - start), width});
    open = false;
    width = 0;
    prev = -1;
    state = 0;
  };
  while (pos < text.size()) {
    if (text[pos] == '\x1b') {
      close(pos);
      std::size_t len = escape_length(text, pos);
      out.push_back({text.substr(pos, len), 0});
      pos += len;
      continue;
    }
    utf8proc_int32_t cp = -1;
    auto n = utf8proc_iterate(bytes + pos, static_cast<utf8proc_ssize_t>(text.size() - pos), &cp);
    if (n <= 0) {  // an invalid byte stands alone and takes one column
      close(pos);
      out.push_back({text.substr(pos, 1), 1});
      ++pos;
      continue;
    }
    if (open && !utf8proc_grapheme_break_stateful(prev, cp, &state)) {
      // Continues the grapheme: a variation selector asking for emoji presentation, or a
      // second regional indicator of a flag, makes it two columns wide.
      if (is_emoji_presentation_selector(cp) || (is_regional_indicator(cp) && is_regional_indicator(prev)))
        width = 2;
    } else {
      close(pos);
      open = true;
      start = pos;
      int w = utf8proc_charwidth(cp);
      width = w > 0 ? static_cast<std::size_t>(w) : 0;
      if (cp == '\t') width = 1;
    }
    prev = cp;
    pos += static_cast<std::size_t>(n);
  }
  close(pos);
  return out;
}

std::size_t display_width(std::string_view text) {
  std::size_t w = 0;
  for (const auto& g : graphemes(text)) w += g.width;
  return w;
}

std::string_view take_width(std::string_view text, std::size_t width) {
  std::size_t used = 0;
  std::size_t end = 0;
  for (const auto& g : graphemes(text)) {
    if (used + g.width > width) break;
    used += g.width;
    end = static_cast<std::size_t>(g.text.data() + g.text.size() - text.data());
  }
  return text.substr(0, end);
}

std::string truncate(std::string_view text, std::size_t width) {
  if (display_width(text) <= width) return std::string(text);
  if (width == 0) return {};
  std::string out(take_width(text, width - 1));
  out += "…";
  return out;
}

}  // namespace vesk::term
