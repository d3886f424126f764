// Styled texts keep one text and the end and style of each span: what goes in comes back out.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tuifw/text.hpp"

namespace vesk::tuifw {
namespace {

using Pieces = std::vector<std::pair<std::string, Style>>;

StyledString build(const Pieces& pieces) {
  StyledString s;
  for (const auto& [text, style] : pieces) s.append(text, style);
  return s;
}

Pieces pieces_of(const StyledString& s) {
  Pieces out;
  for (const auto& span : s.spans()) out.emplace_back(span.text, span.style);
  return out;
}

// Every kind of colour a style can name, in front and behind, and every effect.
std::vector<Style> every_style() {
  std::vector<Style> out{Style::none(), Style(Effect::Dim | Effect::Italic | Effect::Bold | Effect::Underline | Effect::Reverse)};
  for (std::size_t p = 0; p < static_cast<std::size_t>(PaletteColor::Count_); ++p) {
    const auto role = ColorType::of(static_cast<PaletteColor>(p));
    out.push_back(Style(ColorStyle{role, ColorType::inherit()}));
    out.push_back(Style(ColorStyle{ColorType::inherit(), role}, Effect::Underline));
  }
  for (int b = 0; b < 8; ++b) {
    const auto base = static_cast<BaseColor>(b);
    out.push_back(Style(ColorStyle::of(Color::dark(base), Color::light(base))));
    out.push_back(Style(ColorStyle::of(Color::light(base), Color::terminal_default()), Effect::Reverse));
  }
  return out;
}

TEST(StyledString, SpansComeBackAsAppended) {
  Pieces many;
  const auto styles = every_style();
  for (std::size_t i = 0; i < styles.size(); ++i) many.emplace_back("piece " + std::to_string(i) + " é", styles[i]);
  const Pieces cases[] = {
      {},
      {{"one", Style::none()}},
      {{"", Style(Effect::Bold)}},                                              // an empty span is kept
      {{"a", Style(Effect::Dim)}, {"", Style::none()}, {"b", Style(Effect::Dim)}},  // and not merged
      many,
  };
  for (const auto& pieces : cases) {
    const StyledString s = build(pieces);
    EXPECT_EQ(pieces_of(s), pieces);
    std::string plain;
    for (const auto& piece : pieces) plain += piece.first;
    EXPECT_EQ(s.source(), plain);
    EXPECT_EQ(s.empty(), plain.empty());
  }
}

TEST(StyledString, CopiesAppendsAndTrimmingKeepTheSpans) {
  for (const std::size_t n : {1u, 2u, 40u}) {
    Pieces pieces;
    for (std::size_t i = 0; i < n; ++i) pieces.emplace_back(std::string(i + 1, 'x'), i % 2 ? Style(Effect::Bold) : Style::none());
    StyledString s = build(pieces);
    const StyledString copy = s;
    EXPECT_EQ(copy, s);

    s.append(s);  // onto itself
    Pieces twice = pieces;
    twice.insert(twice.end(), pieces.begin(), pieces.end());
    EXPECT_EQ(pieces_of(s), twice) << n;
    EXPECT_EQ(pieces_of(copy), pieces) << n;  // the copy does not share the spans

    s.reserve(200);
    s.shrink_to_fit();
    EXPECT_EQ(pieces_of(s), twice) << n;
    StyledString moved = std::move(s);
    EXPECT_EQ(pieces_of(moved), twice) << n;
    moved = copy;
    EXPECT_EQ(moved, copy);
  }
}

// Wrapped, each row holds the parts of the spans it covers, in their styles; the blanks
// dropped at a break leave nothing behind.
TEST(StyledString, WrappedRowsKeepTheSpansTheyCover) {
  const Style bold(Effect::Bold), dim(Effect::Dim);
  const StyledString text = build({{"ab cd", bold}, {"ef gh", Style::none()}, {" ij", dim}, {"\nk", bold}});
  const std::vector<Pieces> rows = {
      {{"ab", bold}},
      {{"cd", bold}, {"ef", Style::none()}},
      {{"gh", Style::none()}, {" ij", dim}},
      {{"k", bold}},
  };
  std::vector<Pieces> got;
  for (const auto& row : wrap_styled(text, 5, true)) {
    got.emplace_back();
    for (const auto& span : row) got.back().emplace_back(span.text, span.style);
  }
  EXPECT_EQ(got, rows);
}

}  // namespace
}  // namespace vesk::tuifw
