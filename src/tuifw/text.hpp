// Text helpers: UTF-8 stepping, styled strings and word wrapping (widths: measure.hpp).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tuifw/measure.hpp"
#include "tuifw/style.hpp"

namespace vesk::tuifw {

// Decodes the code point at text[i], advancing i; invalid bytes decode as U+FFFD one byte at a time.
char32_t next_code_point(std::string_view text, std::size_t& i);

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

// Wraps one line (no line feeds) at `width`, filling each piece greedily: breaks at the line-break
// opportunities of `line_breaks`, drops the blanks at a break, and splits a word longer than the
// width between graphemes. `measure` gives a piece's width (display columns, or bytes). An empty
// line gives one empty piece.
std::vector<std::string> wrap_line(std::string_view line, std::size_t width,
                                   const std::function<std::size_t(std::string_view)>& measure);

// A styled line: spans of one row.
using StyledLine = std::vector<Span>;
// Splits a styled text at line feeds and wraps each line at `width` by display width.
std::vector<StyledLine> wrap_styled(const StyledString& text, std::size_t width, bool wrap);
std::size_t line_width(const StyledLine& line);

}  // namespace vesk::tuifw
