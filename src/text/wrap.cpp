#include "text/wrap.hpp"

#include <limits>
#include <memory>

#include "tuifw/measure.hpp"

namespace vesk::text {

namespace {

// A piece of a paragraph between two break opportunities: a word and the blanks after it.
struct Fragment {
  std::string_view word;
  std::string_view blanks;
  std::size_t word_width = 0;
  std::size_t blank_width = 0;
  bool after_hyphen = false;  // a line ending here breaks a hyphenated word
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool ends_with_hyphen(std::string_view word) {
  return word.ends_with("-") || word.ends_with("\u2010") || word.ends_with("\u00AD");
}

std::vector<Fragment> fragments_of(std::string_view para, std::size_t width) {
  const std::vector<std::size_t> breaks = tuifw::line_breaks(para);
  std::vector<Fragment> raw;
  raw.reserve(breaks.size());
  std::size_t start = 0;
  for (std::size_t end : breaks) {
    if (end <= start) continue;
    std::string_view seg = para.substr(start, end - start);
    std::size_t word_end = seg.size();
    while (word_end > 0 && is_blank(seg[word_end - 1])) --word_end;
    Fragment f;
    f.word = seg.substr(0, word_end);
    f.blanks = seg.substr(word_end);
    raw.push_back(f);
    start = end;
  }
  // Blanks that open the paragraph indent its first word rather than standing alone, as
  // long as the two fit on a line together.
  if (raw.size() > 1 && raw[0].word.empty() &&
      tuifw::display_width(raw[0].blanks) + tuifw::display_width(raw[1].word) <= width) {
    std::string_view merged(raw[0].blanks.data(), raw[1].word.data() + raw[1].word.size() - raw[0].blanks.data());
    raw[1].word = merged;
    raw.erase(raw.begin());
  }
  std::vector<Fragment> out;
  out.reserve(raw.size());
  // A run of fragments that take no columns (zero-width spaces, lone combining marks) joins
  // the fragment after it: a break inside the run shows nothing, and every fragment that
  // takes a column keeps the line-fitting below linear.
  const char* zero_width_run = nullptr;
  for (std::size_t k = 0; k < raw.size(); ++k) {
    Fragment f = raw[k];
    f.word_width = tuifw::display_width(f.word);
    f.blank_width = tuifw::display_width(f.blanks);
    if (f.word_width == 0 && f.blanks.empty() && k + 1 < raw.size()) {
      if (!zero_width_run) zero_width_run = f.word.data();
      continue;
    }
    if (zero_width_run) {
      f.word = std::string_view(zero_width_run, static_cast<std::size_t>(f.word.data() + f.word.size() - zero_width_run));
      zero_width_run = nullptr;
    }
    f.after_hyphen = f.blanks.empty() && k + 1 < raw.size() && ends_with_hyphen(f.word);
    if (f.word_width <= width) {
      out.push_back(f);
      continue;
    }
    // A word wider than the line is broken between graphemes.
    const char* piece_start = f.word.data();
    std::size_t piece_width = 0;
    for (const auto& g : tuifw::graphemes(f.word)) {
      if (piece_width > 0 && piece_width + g.width > width) {
        Fragment p;
        p.word = std::string_view(piece_start, static_cast<std::size_t>(g.text.data() - piece_start));
        p.word_width = piece_width;
        out.push_back(p);
        piece_start = g.text.data();
        piece_width = 0;
      }
      piece_width += g.width;
    }
    Fragment last = f;
    last.word = std::string_view(piece_start, static_cast<std::size_t>(f.word.data() + f.word.size() - piece_start));
    last.word_width = piece_width;
    out.push_back(last);
  }
  return out;
}

void wrap_paragraph(std::string_view para, std::size_t width, const Penalties& pen,
                    std::vector<std::string>& lines) {
  std::vector<Fragment> frags = fragments_of(para, width);
  const std::size_t n = frags.size();
  if (n == 0) {
    lines.emplace_back();
    return;
  }
  // words[i] = sum of word widths before i; blanks likewise.
  std::vector<std::size_t> words(n + 1, 0), blanks(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    words[i + 1] = words[i] + frags[i].word_width;
    blanks[i + 1] = blanks[i] + frags[i].blank_width;
  }
  // The width of a line holding fragments i..j-1, without the blanks after the last one.
  auto line_width = [&](std::size_t i, std::size_t j) {
    return words[j] - words[i] + blanks[j - 1] - blanks[i];
  };
  std::vector<double> cost(n + 1, std::numeric_limits<double>::infinity());
  std::vector<std::size_t> from(n + 1, 0);
  cost[0] = 0;
  for (std::size_t j = 1; j <= n; ++j) {
    for (std::size_t i = j; i-- > 0;) {
      std::size_t lw = line_width(i, j);
      // A line never holds more than one fragment once it is too wide: every fragment
      // fits by itself, so a wider line is always avoidable.
      if (lw > width && i + 1 < j) break;
      double c = cost[i] + pen.line;
      if (lw > width) {
        c += static_cast<double>(lw - width) * pen.overflow;
      } else if (j < n) {
        double gap = static_cast<double>(width - lw);
        c += gap * gap;
      } else if (lw * pen.short_last_line_fraction < width) {
        c += pen.short_last_line;
      }
      if (j < n && frags[j - 1].after_hyphen) c += pen.hyphen;
      if (c < cost[j]) {
        cost[j] = c;
        from[j] = i;
      }
    }
  }
  std::vector<std::size_t> ends;
  for (std::size_t j = n; j > 0; j = from[j]) ends.push_back(j);
  // The fragments lie one after another in the paragraph: a line is the text from its first
  // word to the end of its last, without the blanks at its end.
  std::size_t i = 0;
  for (auto it = ends.rbegin(); it != ends.rend(); ++it) {
    const std::size_t j = *it;
    const char* begin = frags[i].word.data();
    std::string_view line(begin, static_cast<std::size_t>(frags[j - 1].word.data() + frags[j - 1].word.size() - begin));
    while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
    lines.emplace_back(line);
    i = j;
  }
}

}  // namespace

std::vector<std::string> wrap(std::string_view text, std::size_t width, const Penalties& penalties) {
  if (width == 0) width = 1;
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t nl = text.find('\n', start);
    std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (para.ends_with('\r')) para.remove_suffix(1);
    wrap_paragraph(para, width, penalties, lines);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

std::string fill(std::string_view text, std::size_t width) {
  std::string out;
  bool first = true;
  for (auto& line : wrap(text, width)) {
    if (!first) out += '\n';
    out += line;
    first = false;
  }
  return out;
}

}  // namespace vesk::text
