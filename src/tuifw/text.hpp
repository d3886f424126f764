// Text helpers: display widths (utf8proc), UTF-8 stepping, styled strings and word wrapping.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tuifw/style.hpp"

namespace vesk::tuifw {

// Decodes the code point at text[i], advancing i; invalid bytes decode as U+FFFD one byte at a time.
char32_t next_code_point(std::string_view text, std::size_t& i);
// The number of columns a code point takes: 0 (combining, control), 1 or 2.
std::size_t char_width(char32_t c);
// The display width of a text.
std::size_t display_width(std::string_view text);

// One run of text in one style.
struct Span {
  std::string text;
  Style style;
};

// A text made of styled spans.
class StyledString {
 public:
  StyledString() = default;
  StyledString(std::string text) { if (!text.empty()) spans_.push_back({std::move(text), Style::none()}); }
  StyledString(const char* text) : StyledString(std::string(text)) {}
  StyledString(std::string_view text) : StyledString(std::string(text)) {}
  static StyledString styled(std::string text, Style style) {
    StyledString s;
    s.append(std::move(text), style);
    return s;
  }

  StyledString& append(std::string text, Style style = Style::none()) {
    spans_.push_back({std::move(text), style});
    return *this;
  }
  StyledString& append(const char* text, Style style = Style::none()) { return append(std::string(text), style); }
  StyledString& append(const StyledString& other) {
    spans_.insert(spans_.end(), other.spans_.begin(), other.spans_.end());
    return *this;
  }

  // Room for `n` spans in all, and the room trimmed to the spans held: a text kept for long
  // (a view's content) need not carry the spare room of its building.
  void reserve(std::size_t n) { spans_.reserve(n); }
  void shrink_to_fit() { spans_.shrink_to_fit(); }

  const std::vector<Span>& spans() const { return spans_; }
  // Empty when there is no span or the text is empty.
  bool empty() const { return source().empty(); }
  // The plain text of all spans.
  std::string source() const;
  std::size_t width() const { return display_width(source()); }

  friend bool operator==(const StyledString&, const StyledString&) = default;

 private:
  std::vector<Span> spans_;
};

// Wraps one line (no line feeds) at `width` with the usual defaults: breaks between words,
// drops the blanks at a break, and splits a word longer than the width. `measure` gives a
// piece's width (display columns, or bytes). An empty line gives one empty piece.
std::vector<std::string> wrap_line(std::string_view line, std::size_t width,
                                   const std::function<std::size_t(std::string_view)>& measure);

// A styled line: spans of one row.
using StyledLine = std::vector<Span>;
// Splits a styled text at line feeds and wraps each line at `width` by display width.
std::vector<StyledLine> wrap_styled(const StyledString& text, std::size_t width, bool wrap);
std::size_t line_width(const StyledLine& line);

}  // namespace vesk::tuifw
