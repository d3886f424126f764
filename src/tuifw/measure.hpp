// Measuring text for a terminal: graphemes, display widths and line-break opportunities.
// Every width in the program is counted here; only the plain text view counts bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::tuifw {

// The code point at the front of `text` and its length in bytes. A byte that does not start
// valid UTF-8 comes alone, with the code point -1; so does an empty text, with length 0.
struct Decoded {
  std::int32_t code_point;
  std::size_t bytes;
};
Decoded decode_front(std::string_view text);

// One grapheme of a text and the columns it takes. Graphemes count as one unit (an emoji with
// modifiers or joiners is two columns, a base letter with combining marks one); an ANSI escape
// sequence is one piece of width 0 (so is a lone ESC: at the end, or before a byte that is not
// ASCII, which starts the next piece); an invalid UTF-8 byte stands alone and takes one
// column; a tab takes one column, other control characters none.
struct Grapheme {
  std::string_view text;
  std::size_t width;
};

// The grapheme that starts at byte `pos` (< text.size()).
Grapheme next_grapheme(std::string_view text, std::size_t pos);

// The text split into graphemes; joined, they give the text back.
std::vector<Grapheme> graphemes(std::string_view text);

// The columns that `text` takes on a terminal: the sum of its graphemes' widths.
std::size_t display_width(std::string_view text);

// The longest leading run of whole graphemes that takes at most `width` columns.
std::string_view take_width(std::string_view text, std::size_t width);

// `text` when it fits `width` columns; otherwise its leading graphemes that fit in one
// column less, followed by "…" ("…" alone for width 1, nothing for width 0).
std::string truncate(std::string_view text, std::size_t width);

// The byte offsets at which a line of text (no line feeds) may break, in ascending order: the
// Unicode line-break opportunities (after blanks, after a hyphen inside a word, ...) that fall
// between graphemes, never inside an escape sequence or an invalid byte sequence. The end of
// the text is always the last one; the start is never included.
std::vector<std::size_t> line_breaks(std::string_view line);

// The same opportunities of one line, asked one at a time by a wrapper that fills lines in
// turn: `last(after, at_most)` is the last opportunity in (after, at_most], or `after` when there
// is none (`after` must be a grapheme start). Where the answer is plain (a word of ASCII letters
// and digits after a space that follows one) it is given without running the break rules over
// the line; otherwise they run once for the whole line.
class LineBreaks {
 public:
  explicit LineBreaks(std::string_view line) : line_(line) {}
  std::size_t last(std::size_t after, std::size_t at_most);

 private:
  std::string_view line_;
  std::vector<std::size_t> all_;  // every opportunity, once the rules have run
};

}  // namespace vesk::tuifw
