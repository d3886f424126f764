#include "tuifw/text.hpp"


#include <algorithm>

namespace vesk::tuifw {

char32_t next_code_point(std::string_view text, std::size_t& i) {
  const Decoded d = decode_front(text.substr(i));
  i += d.bytes ? d.bytes : 1;  // past the end too, as a lone invalid byte would be
  return d.code_point < 0 ? 0xFFFD : static_cast<char32_t>(d.code_point);
}

namespace {

static_assert(static_cast<std::uint32_t>(PaletteColor::Count_) <= 16, "a palette role takes 4 bits");

// A colour type in 11 bits: its kind (2), palette role (4), colour kind (2) and base colour (3).
std::uint32_t pack_color(const ColorType& c) {
  return static_cast<std::uint32_t>(c.kind) | static_cast<std::uint32_t>(c.palette) << 2 |
         static_cast<std::uint32_t>(c.color.kind) << 6 | static_cast<std::uint32_t>(c.color.base) << 8;
}

ColorType unpack_color(std::uint32_t bits) {
  ColorType c;
  c.kind = static_cast<ColorType::Kind>(bits & 0x3);
  c.palette = static_cast<PaletteColor>(bits >> 2 & 0xF);
  c.color.kind = static_cast<Color::Kind>(bits >> 6 & 0x3);
  c.color.base = static_cast<BaseColor>(bits >> 8 & 0x7);
  return c;
}

}  // namespace

std::uint32_t StyledString::pack(const Style& style) {
  return pack_color(style.color.front) | pack_color(style.color.back) << 11 |
         static_cast<std::uint32_t>(style.effects.bits) << 22;
}

Style StyledString::unpack(std::uint32_t bits) {
  Style style(ColorStyle{unpack_color(bits & 0x7FF), unpack_color(bits >> 11 & 0x7FF)});
  style.effects.bits = static_cast<std::uint8_t>(bits >> 22);
  return style;
}

StyledString::Runs::Runs(const Runs& other) : size_(other.size_) {
  if (other.capacity_ == 0) {
    data_.one = other.data_.one;
    return;
  }
  data_.heap = new Run[other.size_ > 1 ? other.size_ : 2];
  capacity_ = other.size_ > 1 ? other.size_ : 2;
  std::copy(other.begin(), other.end(), data_.heap);
}

void StyledString::Runs::move_to_heap(std::size_t n) {
  const auto room = static_cast<std::uint32_t>(std::clamp<std::size_t>(n, std::max<std::size_t>(size_, 2), UINT32_MAX));
  Run* block = new Run[room];
  std::copy(begin(), end(), block);
  if (capacity_) delete[] data_.heap;
  data_.heap = block;
  capacity_ = room;
}

void StyledString::Runs::push_back(Run run) {
  if (capacity_ == 0 && size_ == 0) {
    data_.one = run;
    size_ = 1;
    return;
  }
  if (size_ == UINT32_MAX) return;
  if (size_ >= capacity_) move_to_heap(std::size_t{size_} * 2);
  data_.heap[size_++] = run;
}

void StyledString::Runs::reserve(std::size_t n) {
  if (n > 1 && n > capacity_) move_to_heap(n);
}

void StyledString::Runs::shrink_to_fit() {
  if (capacity_ == 0 || capacity_ == size_) return;
  if (size_ > 1) return move_to_heap(size_);
  const Run one = size_ ? data_.heap[0] : Run{0, 0};
  delete[] data_.heap;
  data_.one = one;
  capacity_ = 0;
}

StyledString& StyledString::append(const StyledString& other) {
  // `other` may be this text: its sizes are taken before either grows. Spans beyond the
  // largest size are cut, as append cuts them.
  const std::size_t shift = text_.size(), n = other.runs_.size();
  text_.append(other.text_, 0, kMaxSize - shift);
  runs_.reserve(runs_.size() + n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t end = std::min<std::size_t>(shift + other.runs_[i].end, kMaxSize);
    runs_.push_back({static_cast<std::uint32_t>(end), other.runs_[i].style});
  }
  return *this;
}

std::vector<Span> StyledString::spans() const {
  std::vector<Span> out;
  out.reserve(runs_.size());
  for_each_span([&](std::string_view text, const Style& style) { out.push_back({std::string(text), style}); });
  return out;
}

namespace {
bool is_blank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::vector<std::string> wrap_line(std::string_view line, std::size_t width,
                                   const std::function<std::size_t(std::string_view)>& measure) {
  std::vector<std::string> out;
  if (width == 0) width = 1;
  // A line that fits is its own piece: no break opportunities needed.
  if (measure(line) <= width) {
    out.emplace_back(line);
    return out;
  }
  auto blank_at = [&](std::size_t at) { return is_blank(line[at]); };
  LineBreaks breaks(line);
  for (std::size_t start = 0;;) {
    // What fits from `start`, a run of blanks or of other graphemes at a time; in the run that
    // does not fit, the graphemes that do (the first of a piece always does).
    std::size_t used = 0, fit = start;
    while (fit < line.size()) {
      const bool blank = blank_at(fit);
      std::size_t run_end = fit;
      while (run_end < line.size() && blank_at(run_end) == blank) run_end += next_grapheme(line, run_end).text.size();
      const std::size_t run_w = measure(line.substr(fit, run_end - fit));
      if (used + run_w <= width) {
        used += run_w;
        fit = run_end;
        continue;
      }
      while (fit < run_end) {
        const std::string_view g = next_grapheme(line, fit).text;
        const std::size_t w = measure(g);
        if (used + w > width && fit > start) break;
        used += w;
        fit += g.size();
      }
      break;
    }
    // The rest fits; or only blanks are left, and the piece ends before the first that does not.
    std::size_t blanks_end = fit;
    while (blanks_end < line.size() && blank_at(blanks_end)) ++blanks_end;
    if (blanks_end == line.size()) {
      out.emplace_back(line.substr(start, fit - start));
      return out;
    }
    // The piece ends at the last break up to the end of the blanks after what fits, without
    // its blanks; a word longer than the width is split between graphemes.
    const std::size_t end = breaks.last(start, blanks_end);
    if (end == start) {
      out.emplace_back(line.substr(start, fit - start));
      start = fit;
      continue;
    }
    std::size_t piece_end = end;
    while (piece_end > start && blank_at(piece_end - 1)) --piece_end;
    out.emplace_back(line.substr(start, piece_end - start));
    start = end;
  }
}

std::size_t line_width(const StyledLine& line) {
  std::size_t w = 0;
  for (const auto& s : line) w += display_width(s.text);
  return w;
}

std::vector<StyledLine> wrap_styled(const StyledString& text, std::size_t width, bool wrap) {
  // Split into lines of spans at line feeds.
  std::vector<StyledLine> lines(1);
  for (const auto& span : text.spans()) {
    std::size_t start = 0;
    while (true) {
      auto nl = span.text.find('\n', start);
      std::string part = span.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      if (!part.empty()) lines.back().push_back({std::move(part), span.style});
      if (nl == std::string::npos) break;
      lines.emplace_back();
      start = nl + 1;
    }
  }
  if (!wrap) return lines;

  std::vector<StyledLine> out;
  out.reserve(lines.size());
  for (auto& line : lines) {
    if (line.size() <= 1) {
      // One style: the pieces are the rows' texts as they are.
      const Style style = line.empty() ? Style::none() : line.front().style;
      auto pieces = wrap_line(line.empty() ? std::string_view() : std::string_view(line.front().text), width,
                              [](std::string_view t) { return display_width(t); });
      for (auto& piece : pieces) {
        StyledLine sl;
        if (!piece.empty()) sl.push_back({std::move(piece), style});
        out.push_back(std::move(sl));
      }
      continue;
    }
    std::string plain;
    for (const auto& s : line) plain += s.text;
    auto pieces = wrap_line(plain, width, [](std::string_view t) { return display_width(t); });
    // Map the pieces back onto the spans: pieces are consecutive substrings of the plain
    // text, possibly separated by dropped blanks.
    std::size_t pos = 0;
    for (const auto& piece : pieces) {
      std::size_t start = plain.find(piece, pos);
      if (start == std::string::npos) start = pos;
      std::size_t end = start + piece.size();
      StyledLine sl;
      std::size_t off = 0;
      for (const auto& s : line) {
        std::size_t s_start = off, s_end = off + s.text.size();
        off = s_end;
        std::size_t a = std::max(s_start, start), b = std::min(s_end, end);
        if (a < b) sl.push_back({s.text.substr(a - s_start, b - a), s.style});
      }
      out.push_back(std::move(sl));
      pos = end;
    }
  }
  return out;
}

}  // namespace vesk::tuifw
