// The shared pieces of the advanced page: attachment references, "None", text blocks, labels.
#include <gtest/gtest.h>

#include "review/screens/log/advanced/util.hpp"
#include "review/theme.hpp"
#include "tuifw/harness.hpp"

namespace vesk::review::screens::log::advanced::util {
namespace {

TEST(ResolveAttachment, KnownUnknownAndPlainTexts) {
  // "abc" is the only non-empty key, so every other key below is unknown.
  const Attachments attachments{{"abc", "the text"}, {"", "empty key"}};
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"attachment://abc", "the text"},
      {"attachment://", "empty key"},
      {"attachment://nope", "attachment://nope"},  // unknown key: as written
      {"tc://abc", "the text"},  // the older spelling
      {"tc://nope", "tc://nope"},
      {"TC://abc", "TC://abc"},
      {"see attachment://abc", "see attachment://abc"},  // only a whole-text reference
      {"plain", "plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(resolve_attachment(c.text, attachments), c.shown) << c.text;
}

// Either way the result has exactly one child: the italic "None" when the optional is empty,
// otherwise the builder's view of the value.
TEST(ViewOrNone, OneChildEitherWay) {
  auto none = view_or_none(std::optional<std::string>(), [](const std::string& s) { return text_block(s); });
  ASSERT_EQ(none->len(), 1u);
  auto grid = tuifw::draw_view(*none, {10, 2});
  EXPECT_EQ(tuifw::grid_text(grid), "None");
  EXPECT_TRUE(grid.at({0, 0}).style.effects.has(tuifw::Effect::Italic));

  auto some = view_or_none(std::optional<std::string>("hi"), [](const std::string& s) { return text_block(s); });
  ASSERT_EQ(some->len(), 1u);
  EXPECT_EQ(tuifw::grid_text(tuifw::draw_view(*some, {10, 2})), "hi");
}

TEST(TextBlock, WhiteOnBlackAcrossItsAreaAndWrapped) {
  // At width 4, "abcdef" wraps into "abcd" and "ef", and the empty line between the two texts is
  // kept as its own row.
  auto block = text_block("abcdef\n\nx");
  auto grid = tuifw::draw_view(*block, {4, 5});
  EXPECT_EQ(tuifw::grid_text(grid), "abcd\nef\n\nx");
  // Cell (3, 2) lies in the empty row, past any text, so its white-on-black style shows that the
  // block paints its whole area and not only its characters.
  const tuifw::CellStyle cell = grid.at({3, 2}).style;  // a blank cell of the area
  EXPECT_EQ(cell.front, tuifw::Color::dark(tuifw::BaseColor::White));
  EXPECT_EQ(cell.back, tuifw::Color::dark(tuifw::BaseColor::Black));
}

TEST(SectionLabel, DimWithBlankLineAbove) {
  auto label = section_label("Input");
  // The label draws an empty row 0, then its dimmed text on row 1.
  auto grid = tuifw::draw_view(*label, {10, 2});
  EXPECT_EQ(tuifw::grid_text(grid), "\nInput");
  EXPECT_TRUE(grid.at({0, 1}).style.effects.has(tuifw::Effect::Dim));
}

}  // namespace
}  // namespace vesk::review::screens::log::advanced::util
