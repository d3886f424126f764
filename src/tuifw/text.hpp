// Text helpers: UTF-8 stepping, styled strings and word wrapping (widths: measure.hpp).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

// A text made of styled spans. It is kept as one text and the end of each span in it, so a
// span costs a few bytes beside its text rather than a text of its own.
class StyledString {
 public:
  StyledString() = default;
  StyledString(std::string text) { if (!text.empty()) append(std::move(text)); }
  StyledString(const char* text) : StyledString(std::string(text)) {}
  StyledString(std::string_view text) : StyledString(std::string(text)) {}
  static StyledString styled(std::string text, Style style) {
    StyledString s;
    s.append(std::move(text), style);
    return s;
  }

  // A styled text holds at most 4 GiB (kMaxSize bytes); what goes beyond is dropped.
  StyledString& append(std::string text, Style style = Style::none()) {
    if (text.size() > kMaxSize - text_.size()) text.resize(kMaxSize - text_.size());
    if (text_.empty()) {
      text_ = std::move(text);
    } else {
      text_ += text;
    }
    runs_.push_back({static_cast<std::uint32_t>(text_.size()), pack(style)});
    return *this;
  }
  StyledString& append(const char* text, Style style = Style::none()) { return append(std::string(text), style); }
  StyledString& append(const StyledString& other);

  // Room for `n` spans in all, and the room trimmed to the text and spans held: a text kept
  // for long (a view's content) need not carry the spare room of its building.
  void reserve(std::size_t n) { runs_.reserve(n); }
  void shrink_to_fit() {
    text_.shrink_to_fit();
    runs_.shrink_to_fit();
  }

  // The spans in order, each with a copy of its text.
  std::vector<Span> spans() const;
  std::size_t span_count() const { return runs_.size(); }
  // Calls f(text, style) for each span in order, its text borrowed from this one.
  template <class F>
  void for_each_span(F&& f) const {
    std::size_t start = 0;
    for (const auto& run : runs_) {
      f(std::string_view(text_).substr(start, run.end - start), unpack(run.style));
      start = run.end;
    }
  }
  // Empty when there is no span or the text is empty.
  bool empty() const { return text_.empty(); }
  // The plain text of all spans.
  std::string source() const { return text_; }
  std::size_t width() const { return display_width(text_); }

  friend bool operator==(const StyledString&, const StyledString&) = default;

 private:
  static constexpr std::size_t kMaxSize = 0xFFFF'FFFF;
  // A style in 30 bits, and back.
  static std::uint32_t pack(const Style& style);
  static Style unpack(std::uint32_t bits);
  // A span: where its text ends in text_ (it starts where the one before ends), and its style.
  struct Run {
    std::uint32_t end;
    std::uint32_t style;
    friend bool operator==(const Run&, const Run&) = default;
  };
  // The spans in order: a single one is kept in place (most texts have one style), more on
  // the heap.
  class Runs {
   public:
    Runs() = default;
    Runs(const Runs& other);
    Runs(Runs&& other) noexcept : data_(other.data_), size_(other.size_), capacity_(other.capacity_) {
      other.size_ = other.capacity_ = 0;
    }
    Runs& operator=(Runs other) noexcept {
      std::swap(data_, other.data_);
      std::swap(size_, other.size_);
      std::swap(capacity_, other.capacity_);
      return *this;
    }
    ~Runs() {
      if (capacity_) delete[] data_.heap;
    }

    const Run* begin() const { return capacity_ ? data_.heap : &data_.one; }
    const Run* end() const { return begin() + size_; }
    std::size_t size() const { return size_; }
    const Run& operator[](std::size_t i) const { return begin()[i]; }
    // Past 2^32 - 1 runs (empty spans appended without end) a run is dropped.
    void push_back(Run run);
    void reserve(std::size_t n);
    void shrink_to_fit();
    friend bool operator==(const Runs& a, const Runs& b) {
      return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
    }

   private:
    // Moves the runs to a heap block of room for `n` (at least two, at least size_).
    void move_to_heap(std::size_t n);

    union Data {
      Run one;
      Run* heap;
    } data_{Run{0, 0}};
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0;  // 0: in place (size_ at most 1)
  };

  std::string text_;
  Runs runs_;
};

// Wraps one line (no line feeds) at `width`, filling each piece greedily: breaks at the line-break
// opportunities of `line_breaks`, drops the blanks at a break, and splits a word longer than the
// width between graphemes. `measure` gives a piece's width (display columns, or bytes): the sum
// of its graphemes' widths. An empty line gives one empty piece. The pieces are borrowed from
// `line`. The cost is linear in the line, however long its runs without a blank.
std::vector<std::string_view> wrap_line(std::string_view line, std::size_t width,
                                   const std::function<std::size_t(std::string_view)>& measure);

// A run of text in one style, borrowed from a text.
struct SpanView {
  std::string_view text;
  Style style;
};
// A styled line: spans of one row.
using StyledLine = std::vector<SpanView>;
// Splits a styled text at line feeds and wraps each line at `width` by display width. The rows
// borrow from `text`: they hold as long as it lives unchanged and unmoved.
std::vector<StyledLine> wrap_styled(const StyledString& text, std::size_t width, bool wrap);
std::size_t line_width(const StyledLine& line);

}  // namespace vesk::tuifw
