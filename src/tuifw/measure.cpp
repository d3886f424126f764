#include "tuifw/measure.hpp"

#include <unicode/ubrk.h>
#include <unicode/utext.h>
#include <utf8proc.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

namespace vesk::tuifw {

namespace {

// Length of the ANSI escape sequence starting at `pos` (which holds ESC), at least 1: an ESC
// at the end or before a byte that is not ASCII is a piece of its own, and a sequence cut
// short runs to the end of the text.
std::size_t escape_length(std::string_view s, std::size_t pos) {
  if (pos + 1 >= s.size() || static_cast<unsigned char>(s[pos + 1]) >= 0x80) return 1;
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

bool is_regional_indicator(utf8proc_int32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }

std::size_t code_point_width(utf8proc_int32_t cp) {
  if (cp == '\t') return 1;
  int w = utf8proc_charwidth(cp);
  return w > 0 ? static_cast<std::size_t>(w) : 0;
}

}  // namespace

Decoded decode_front(std::string_view text) {
  if (text.empty()) return {-1, 0};
  utf8proc_int32_t cp = -1;
  const utf8proc_ssize_t n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                              static_cast<utf8proc_ssize_t>(text.size()), &cp);
  if (n <= 0) return {-1, 1};
  return {cp, static_cast<std::size_t>(n)};
}

Grapheme next_grapheme(std::string_view text, std::size_t pos) {
  const auto b = static_cast<unsigned char>(text[pos]);
  if (b == 0x1b) return {text.substr(pos, escape_length(text, pos)), 0};
  if (b < 0x80 && (pos + 1 == text.size() || static_cast<unsigned char>(text[pos + 1]) < 0x80)) {
    // ASCII before ASCII stands alone, but for a carriage return before a line feed.
    if (b == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') return {text.substr(pos, 2), 0};
    return {text.substr(pos, 1), (b >= 0x20 && b != 0x7f) || b == '\t' ? 1u : 0u};
  }
  const Decoded first = decode_front(text.substr(pos));
  if (first.code_point < 0) return {text.substr(pos, 1), 1};
  utf8proc_int32_t prev = first.code_point;
  std::size_t width = code_point_width(prev);
  std::size_t end = pos + first.bytes;
  utf8proc_int32_t state = 0;
  while (end < text.size() && text[end] != '\x1b') {
    const Decoded next = decode_front(text.substr(end));
    const utf8proc_int32_t cp = next.code_point;
    if (cp < 0 || utf8proc_grapheme_break_stateful(prev, cp, &state)) break;
    // A variation selector asking for emoji presentation, or a second regional indicator of a
    // flag, makes the grapheme two columns wide.
    if (cp == 0xFE0F || (is_regional_indicator(cp) && is_regional_indicator(prev))) width = 2;
    prev = cp;
    end += next.bytes;
  }
  return {text.substr(pos, end - pos), width};
}

std::vector<Grapheme> graphemes(std::string_view text) {
  std::vector<Grapheme> out;
  for (std::size_t pos = 0; pos < text.size();) {
    out.push_back(next_grapheme(text, pos));
    pos += out.back().text.size();
  }
  return out;
}

std::size_t display_width(std::string_view text) {
  std::size_t w = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    // Printable ASCII before ASCII is one column without decoding.
    const auto b = static_cast<unsigned char>(text[pos]);
    if (b >= 0x20 && b < 0x7f && (pos + 1 == text.size() || static_cast<unsigned char>(text[pos + 1]) < 0x80)) {
      ++w;
      ++pos;
      continue;
    }
    Grapheme g = next_grapheme(text, pos);
    w += g.width;
    pos += g.text.size();
  }
  return w;
}

std::string_view take_width(std::string_view text, std::size_t width) {
  std::size_t used = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    Grapheme g = next_grapheme(text, pos);
    if (used + g.width > width) break;
    used += g.width;
    pos += g.text.size();
  }
  return text.substr(0, pos);
}

std::string truncate(std::string_view text, std::size_t width) {
  if (display_width(text) <= width) return std::string(text);
  if (width == 0) return {};
  std::string out(take_width(text, width - 1));
  out += "…";
  return out;
}

namespace {

struct BreakIteratorDeleter {
  void operator()(UBreakIterator* it) const { ubrk_close(it); }
};

// The thread's line-break iterator set to one line for as long as this lives; `iter` is null
// when the rules cannot be loaded or the line is empty or too long for the iterator's offsets,
// and then the end of the line is its only opportunity. The iterator reads the UTF-8 bytes in
// place: its offsets are byte offsets.
class BreakIterator {
 public:
  explicit BreakIterator(std::string_view line) {
    // One iterator per thread: opening one loads the rules, which costs far more than a line.
    thread_local std::unique_ptr<UBreakIterator, BreakIteratorDeleter> shared;
    UErrorCode status = U_ZERO_ERROR;
    if (!shared) {
      shared.reset(ubrk_open(UBRK_LINE, "en", nullptr, 0, &status));
      if (U_FAILURE(status)) shared.reset();
    }
    if (!shared || line.empty() || line.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) return;
    status = U_ZERO_ERROR;
    utext_openUTF8(&text_, line.data(), static_cast<int64_t>(line.size()), &status);
    if (U_SUCCESS(status)) ubrk_setUText(shared.get(), &text_, &status);
    if (U_SUCCESS(status)) iter = shared.get();
  }
  ~BreakIterator() {
    // The iterator must not keep pointing at the text once it is closed.
    static const UChar empty[1] = {0};
    UErrorCode status = U_ZERO_ERROR;
    if (iter) ubrk_setText(iter, empty, 0, &status);
    utext_close(&text_);
  }
  BreakIterator(const BreakIterator&) = delete;
  BreakIterator& operator=(const BreakIterator&) = delete;

  UBreakIterator* iter = nullptr;

 private:
  UText text_ = UTEXT_INITIALIZER;
};

// ASCII without escape sequences: every line-break opportunity of such text falls between
// graphemes (the iterator never splits a carriage return from its line feed).
bool plain(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\x1b'; });
}

}  // namespace

std::vector<std::size_t> line_breaks(std::string_view line) {
  std::vector<std::size_t> out;
  BreakIterator breaks(line);
  if (breaks.iter) {
    // Keep the opportunities that fall where a grapheme starts.
    const bool walk = !plain(line);
    std::size_t grapheme = 0;
    ubrk_first(breaks.iter);
    for (int32_t b = ubrk_next(breaks.iter); b != UBRK_DONE; b = ubrk_next(breaks.iter)) {
      const auto at = static_cast<std::size_t>(b);
      if (at >= line.size()) break;
      if (walk) {
        while (grapheme < at) grapheme += next_grapheme(line, grapheme).text.size();
        if (grapheme != at) continue;
      }
      out.push_back(at);
    }
  }
  out.push_back(line.size());
  return out;
}

namespace {
bool ascii_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
}  // namespace

std::size_t LineBreaks::last(std::size_t after, std::size_t at_most) {
  if (at_most >= line_.size()) return line_.size();
  if (at_most <= after) return after;
  // Letters and digits never break among themselves, and a break falls after the spaces
  // between two of them: so before a letter or digit at `at_most`, the last opportunity is
  // the start of its word when spaces come before that word and a letter or digit before them.
  // (Not when they are part of an escape sequence begun after `after`; nor once the rules
  // have run, when looking the answer up costs less.)
  if (all_.empty() && ascii_alnum(line_[at_most])) {
    std::size_t word = at_most;
    while (word > after && ascii_alnum(line_[word - 1])) --word;
    std::size_t spaces = word;
    while (spaces > after && line_[spaces - 1] == ' ') --spaces;
    if (spaces < word && spaces > after && ascii_alnum(line_[spaces - 1]) &&
        line_.substr(after, word - after).find('\x1b') == std::string_view::npos)
      return word;
  }
  if (all_.empty()) all_ = line_breaks(line_);
  auto it = std::upper_bound(all_.begin(), all_.end(), at_most);
  if (it == all_.begin() || *(it - 1) <= after) return after;
  return *(it - 1);
}

}  // namespace vesk::tuifw
