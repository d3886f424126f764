// The scores of a sample: a lone score bare, several in sections by name; "C"/"I" colours.
#include "review/screens/log/simplified/scores.hpp"

#include <gtest/gtest.h>

#include "review/components/toggle.hpp"
#include "tuifw/harness.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::review::screens::log::simplified::scores {
namespace {

using inspect::scorer::Scalar;
using inspect::scorer::Score;
using inspect::scorer::Value;
using tuifw::BaseColor;
using tuifw::Color;
using tuifw::Effect;

// Unlike the shared records helper, this one also takes an explanation, so the lone-score cases
// can show an explanation row.
Score score(const char* value, std::optional<std::string> answer = {}, std::optional<std::string> explanation = {}) {
  return Score{Value(Scalar(std::string(value))), std::move(answer), std::move(explanation), {}};
}

// Draws the view into a 30 by 30 grid and returns the grid's text, which the expectations compare
// whole.
std::string text_of(tuifw::View& view) { return tuifw::grid_text(tuifw::draw_view(view, {30, 30})); }

// A single score has no section title. "C" reads Correct and "I" Incorrect, while other values are
// shown as given. An incorrect score opens its answer and the others start folded. An empty
// explanation adds no row, and a score with no answer has no Answer toggle.
TEST(SampleScores, LoneScoreIsBare) {
  const struct {
    const char* what;
    Score score;
    std::string text;
  } cases[] = {
      {"correct with answer", score("C", "4", "because"), "Correct\n\nbecause\n\n ▶ Answer"},
      {"incorrect opens its answer", score("I", "5"), "Incorrect\n\n ▼ Answer\n\n   5"},
      {"empty explanation, empty answer", score("0.5", "", ""), "0.5\n\n ▶ Answer"},
      {"no answer", score("C"), "Correct"},
      {"number", Score{Value(Scalar(1.0)), {}, {}, {}}, "1"},
  };
  // Each case goes in under the one name "match", so only the score decides the text.
  for (const auto& c : cases) {
    auto view = sample_scores({{"match", c.score}});
    EXPECT_EQ(text_of(*view), c.text) << c.what;
  }
  // The lone answer ends in a blank row.
  auto open = sample_scores({{"match", score("I", "5")}});
  // The open answer needs six rows: Incorrect, blank, the Answer title, blank, "5" and the
  // trailing blank row.
  EXPECT_EQ(open->required_size({30, 30}).y, 6u);  // "5" and one blank row
}

// Several scores become sections sorted by name, a, b, c, whatever the order given. Only the
// incorrect one is open, and a folded section shows its verdict beside its name.
TEST(SampleScores, SeveralInSectionsByName) {
  auto view = sample_scores({{"b", score("I", "no")}, {"a", score("C", "yes")}, {"c", score("maybe")}});
  EXPECT_EQ(text_of(*view), " ▶ a Correct\n ▼ b\n\n   Incorrect\n\n    ▼ Answer\n\n      no\n\n ▶ c maybe");
  auto grid = tuifw::draw_view(*view, {30, 30});
  // The cells checked follow the text above: column 5 of row 0 lies in "Correct" after " ▶ a ",
  // and row 9 holds "maybe" at column 5.
  EXPECT_EQ(grid.at({5, 0}).style.front, Color::light(BaseColor::Cyan));   // "Correct"
  EXPECT_EQ(grid.at({3, 3}).style.front, Color::dark(BaseColor::Red));     // "Incorrect"
  EXPECT_EQ(grid.at({6, 7}).style.front, Color::dark(BaseColor::Red));     // the incorrect answer
  EXPECT_TRUE(grid.at({5, 9}).style.effects.has(Effect::Dim));            // "maybe"
  // No scores at all give a view with no children.
  EXPECT_EQ(sample_scores({})->len(), 0u);
}

// The answer text takes the verdict's colour: light cyan for C, dark red for I, dark white for any
// other value.
TEST(SampleScores, AnswerColours) {
  const struct {
    const char* value;
    Color color;
  } cases[] = {{"C", Color::light(BaseColor::Cyan)}, {"I", Color::dark(BaseColor::Red)}, {"x", Color::dark(BaseColor::White)}};
  for (const auto& c : cases) {
    auto view = score_view(score(c.value, "ans"), false);
    // Child 1 of a score view is the padded Answer toggle. It is expanded by hand so the answer is
    // drawn even for values that start folded.
    auto* section = view->get_child(1);
    ASSERT_NE(section, nullptr);
    auto& toggle = static_cast<review::components::toggle::ToggleViewBase&>(static_cast<tuifw::PaddedView*>(section)->get());
    toggle.set_expanded(true);
    auto grid = tuifw::draw_view(*view, {20, 10});
    // Finding "ans" only guards that the answer is drawn; the colour is read at column 3, row 4.
    auto at = tuifw::grid_text(grid).find("ans");
    ASSERT_NE(at, std::string::npos) << c.value;
    EXPECT_EQ(grid.at({3, 4}).style.front, c.color) << c.value;
  }
}

}  // namespace
}  // namespace vesk::review::screens::log::simplified::scores
