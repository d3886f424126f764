// The text that the prompt library draws: pieces of a caller's text, each with the style it
// is drawn in. A piece is shown safely (term::shown_safely) before it is styled, so that no
// caller's text reaches the terminal raw and the library's own styles stay intact.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "term/style.hpp"

namespace vesk::prompt {

class Text {
 public:
  Text() = default;
  // Unstyled text, taken as it is given (control characters are shown, not sent).
  Text(std::string_view text) : Text(term::Style{}, text) {}
  Text(const char* text) : Text(std::string_view(text)) {}
  Text(const std::string& text) : Text(std::string_view(text)) {}
  // Text in a style, each of its lines painted on its own.
  Text(term::Style style, std::string_view text);

  // Text already made safe with term::shown_safely and styled after that (a rendered table,
  // a model's answer laid out by its caller): written as it is.
  static Text shown_already(std::string text);

  Text& operator+=(const Text& more);
  friend Text operator+(Text a, const Text& b) {
    a += b;
    return a;
  }

  // What the terminal is sent.
  std::string shown() const;
  bool empty() const;

 private:
  struct Piece {
    term::Style style;
    std::string text;
    bool safe = false;
  };
  std::vector<Piece> pieces_;
};

// `text` as the terminal is sent it, unstyled: the one escaping of the prompt library.
std::string shown(std::string_view text);

}  // namespace vesk::prompt
