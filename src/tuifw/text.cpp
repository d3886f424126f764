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

// Where the grapheme at `pos` ends: without decoding for ASCII before ASCII, which stands alone
// but for an escape sequence and a carriage return (before a line feed).
std::size_t grapheme_end(std::string_view line, std::size_t pos) {
  const auto b = static_cast<unsigned char>(line[pos]);
  if (b < 0x80 && b != 0x1b && b != '\r' && (pos + 1 == line.size() || static_cast<unsigned char>(line[pos + 1]) < 0x80))
    return pos + 1;
  return pos + next_grapheme(line, pos).text.size();
}

}  // namespace

std::vector<std::string_view> wrap_line(std::string_view line, std::size_t width,
                                        const std::function<std::size_t(std::string_view)>& measure) {
  std::vector<std::string_view> out;
  if (width == 0) width = 1;
  // Room for a piece per `width` bytes, as many as a line without blanks gives when each byte
  // takes a column; never more bytes of room than the line has.
  out.reserve(line.size() / std::max(width, sizeof(std::string_view)) + 1);
  auto blank_at = [&](std::size_t at) { return is_blank(line[at]); };
  LineBreaks breaks(line);
  for (std::size_t start = 0;;) {
    // The graphemes that fit from `start` (the first of a piece always does): as many at a
    // time as columns are left (one at least), taken together when they fit, else one by one
    // up to the first that does not. A piece costs its own length, however long the run of
    // text it is cut from.
    std::size_t used = 0, fit = start;
    while (fit < line.size()) {
      std::size_t end = fit;
      for (std::size_t n = std::max<std::size_t>(width - used, 1); n > 0 && end < line.size(); --n)
        end = grapheme_end(line, end);
      const std::size_t w = measure(line.substr(fit, end - fit));
      if (used + w <= width) {
        used += w;
        fit = end;
        continue;
      }
      while (fit < end) {
        const std::size_t next = grapheme_end(line, fit);
        const std::size_t gw = measure(line.substr(fit, next - fit));
        if (used + gw > width && fit > start) break;
        used += gw;
        fit = next;
      }
      break;
    }
    // The rest fits (a line that fits is its own piece, its break opportunities never sought);
    // or only blanks are left, and the piece ends before the first that does not.
    std::size_t blanks_end = fit;
    while (blanks_end < line.size() && blank_at(blanks_end)) ++blanks_end;
    if (blanks_end == line.size()) {
      out.push_back(line.substr(start, fit - start));
      return out;
    }
    // The piece ends at the last break up to the end of the blanks after what fits, without
    // its blanks; a word longer than the width is split between graphemes.
    const std::size_t end = breaks.last(start, blanks_end);
    if (end == start) {
      out.push_back(line.substr(start, fit - start));
      start = fit;
      continue;
    }
    std::size_t piece_end = end;
    while (piece_end > start && blank_at(piece_end - 1)) --piece_end;
    out.push_back(line.substr(start, piece_end - start));
    start = end;
  }
}

std::size_t line_width(const StyledLine& line) {
  std::size_t w = 0;
  for (const auto& s : line) w += display_width(s.text);
  return w;
}

std::vector<StyledLine> wrap_styled(const StyledString& text, std::size_t width, bool wrap) {
  // Split into lines of spans at line feeds, borrowed from the text: the parts of all lines in
  // one list, and where each line's parts end. The parts of a line lie one after another in the
  // text.
  std::vector<SpanView> parts;
  std::vector<std::size_t> line_ends;
  std::size_t bytes = 0;
  parts.reserve(text.span_count());
  text.for_each_span([&](std::string_view span, const Style& style) {
    bytes += span.size();
    for (std::size_t start = 0;;) {
      const auto nl = span.find('\n', start);
      const std::string_view part = span.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
      if (!part.empty()) parts.push_back({part, style});
      if (nl == std::string_view::npos) break;
      line_ends.push_back(parts.size());
      start = nl + 1;
    }
  });
  line_ends.push_back(parts.size());

  std::vector<StyledLine> out;
  // Room for every line, and for a row per `width` bytes of text when wrapping; never more
  // bytes of room than the text has.
  out.reserve(line_ends.size() + (wrap ? bytes / std::max(width, sizeof(StyledLine)) : 0));
  std::size_t line_begin = 0;
  for (const std::size_t line_end : line_ends) {
    const SpanView* line = parts.data() + line_begin;
    const std::size_t n = line_end - line_begin;
    line_begin = line_end;
    if (!wrap) {
      out.emplace_back(line, line + n);
      continue;
    }
    const std::string_view plain =
        n == 0 ? std::string_view()
               : std::string_view(line[0].text.data(), static_cast<std::size_t>(line[n - 1].text.data() +
                                                                             line[n - 1].text.size() - line[0].text.data()));
    // Map the pieces back onto the parts: pieces lie in order in the plain text, so the parts
    // are walked once for all.
    std::size_t first = 0, first_start = 0;  // the first part that ends after the piece's start
    for (const std::string_view piece : wrap_line(plain, width, [](std::string_view t) { return display_width(t); })) {
      const std::size_t start = static_cast<std::size_t>(piece.data() - plain.data()), end = start + piece.size();
      while (first < n && first_start + line[first].text.size() <= start) first_start += line[first++].text.size();
      StyledLine& sl = out.emplace_back();
      for (std::size_t k = first, s_start = first_start; k < n && s_start < end; ++k) {
        const std::size_t s_end = s_start + line[k].text.size();
        const std::size_t a = std::max(s_start, start), b = std::min(s_end, end);
        if (a < b) sl.push_back({line[k].text.substr(a - s_start, b - a), line[k].style});
        s_start = s_end;
      }
    }
  }
  return out;
}

}  // namespace vesk::tuifw
