/*
 * Builds text from pieces, each with a style and a flag for whether it is already shown safely.
 * shown() passes every other piece through term::shown_safely and paints styled ones line by line.
 */
#include "prompt/text.hpp"

#include "term/safe.hpp"

namespace vesk::prompt {

Text::Text(term::Style style, std::string_view text) {
  // An empty text adds no piece, so empty() holds for it.
  if (!text.empty()) pieces_.push_back({style, std::string(text), false});
}

Text Text::shown_already(std::string text) {
  Text out;
  if (!text.empty()) out.pieces_.push_back({term::Style{}, std::move(text), true});
  return out;
}

Text& Text::operator+=(const Text& more) {
  pieces_.insert(pieces_.end(), more.pieces_.begin(), more.pieces_.end());
  return *this;
}

bool Text::empty() const { return pieces_.empty(); }

std::string shown(std::string_view text) { return term::shown_safely(text); }

std::string Text::shown() const {
  std::string out;
  for (const auto& piece : pieces_) {
    if (piece.safe) {
      out += piece.text;
      continue;
    }
    const std::string safe = prompt::shown(piece.text);
    if (piece.style.is_plain()) {
      out += safe;
      continue;
    }
    // Each line painted on its own, so that the frame drawn between lines keeps its style.
    std::size_t start = 0;
    while (true) {
      const std::size_t nl = safe.find('\n', start);
      const std::string_view line =
          std::string_view(safe).substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      // Empty lines are not painted, so "a\n\nb" gives two painted lines with two bare breaks
      // between them.
      if (!line.empty()) out += piece.style.paint(line);
      if (nl == std::string::npos) break;
      out += '\n';
      start = nl + 1;
    }
  }
  return out;
}

}  // namespace vesk::prompt
