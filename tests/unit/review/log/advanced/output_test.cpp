// Records are built with designated initializers that leave the other fields at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// A model output in full: usage, time, error and choices.
#include <gtest/gtest.h>

#include "render.hpp"
#include "review/screens/log/advanced/output.hpp"

namespace vesk::review::screens::log::advanced::output {
namespace {

using namespace inspect::model;
using testing::render;

const py::Map<std::string> kAttachments{{"k", "resolved"}};

// A choice with only its message text set. Its stop reason is left at the default, which renders
// as "stop" in kChoice.
ChatCompletionChoice choice(std::string text) {
  ChatCompletionChoice c;
  c.message.base.content = std::move(text);
  return c;
}

// The header rows of a default choice, shown here without the indentation a lone choice gets.
constexpr const char* kChoice = "id empty\nsource empty\nmodel empty\nstop_reason stop\nmetadata empty";

// Unset usage and time still print their labels with no value after them.
TEST(OutputView, UsageAndTime) {
  ModelOutput bare{.model = "m"};
  EXPECT_EQ(render(*output_view(bare, kAttachments)), "model m\nusage\ntime\nmetadata empty");

  // Once usage is set, every token field gets its own indented row. The two cache fields are
  // unset, so they show as bare labels.
  ModelOutput full{.model = "m", .usage = ModelUsage{.input_tokens = 1, .output_tokens = 2, .total_tokens = 3,
                                                      .reasoning_tokens = 4},
                   .time = 0.5};
  EXPECT_EQ(render(*output_view(full, kAttachments)),
            "model m\nusage\n  input_tokens 1\n  output_tokens 2\n  total_tokens 3\n"
            "  input_tokens_cache_write\n  input_tokens_cache_read\n  reasoning_tokens 4\n"
            "time 0.50\nmetadata empty");
  // Time is printed with two decimals, so 12.3456 rounds to 12.35.
  full.time = 12.3456;
  EXPECT_NE(render(*output_view(full, kAttachments)).find("time 12.35\n"), std::string::npos);
}

TEST(OutputView, ErrorInRed) {
  ModelOutput out{.model = "m", .error = "boom"};
  auto view = output_view(out, kAttachments);
  // The error follows the four header rows after one blank row, which puts "boom" on row 5.
  auto grid = testing::draw_whole(*view, 30);
  EXPECT_EQ(tuifw::grid_text(grid), "model m\nusage\ntime\nmetadata empty\n\nboom");
  // Cell (0, 5) holds the first character of "boom", and only that cell's foreground is checked.
  EXPECT_EQ(grid.at({0, 5}).style.front, tuifw::Color::dark(tuifw::BaseColor::Red));
}

TEST(OutputView, OneChoiceUnderAHeadingSeveralAsSections) {
  // A single choice is shown open under a plain "choices[0]" heading, with its rows indented two
  // spaces. The blank row stays unindented, and substr drops the last newline of the built text.
  ModelOutput one{.model = "m", .choices = {choice("attachment://k")}};
  std::string indented;
  for (const char* line : {"id empty", "source empty", "model empty", "stop_reason stop", "metadata empty", "",
                           "resolved"})
    indented += std::string(*line ? "  " : "") + line + "\n";
  EXPECT_EQ(render(*output_view(one, kAttachments)),
            "model m\nusage\ntime\nmetadata empty\n\nchoices[0]\n" + indented.substr(0, indented.size() - 1));

  // Once there is more than one choice, each becomes a collapsed toggle, and none is open at
  // first.
  ModelOutput three{.model = "m", .choices = {choice("a"), choice("b"), choice("c")}};
  auto view = output_view(three, kAttachments);
  EXPECT_EQ(render(*view),
            "model m\nusage\ntime\nmetadata empty\n\n ▶ choices[0]\n ▶ choices[1]\n ▶ choices[2]");
  testing::expand_all(*view);
  // An expanded choice's body is not indented under its toggle, unlike the single-choice case
  // above.
  EXPECT_NE(render(*view).find(" ▼ choices[1]\n" + std::string(kChoice) + "\n\nb\n ▼ choices[2]"), std::string::npos);
}

// The view keeps two children, the header and the content, even when the content is empty. Tool
// calls never add a child; only the stop reason shows that they exist.
TEST(ChoiceView, ContentEvenWhenEmptyToolCallsNever) {
  ChatCompletionChoice c = choice("");
  c.message.tool_calls = std::vector<ToolCall>{ToolCall{.id = "c1"}};
  c.stop_reason = StopReason::ToolCalls;
  auto view = choice_view(c, kAttachments);
  EXPECT_EQ(view->len(), 2u);
  EXPECT_EQ(render(*view), "id empty\nsource empty\nmodel empty\nstop_reason tool_calls\nmetadata empty");
}

}  // namespace
}  // namespace vesk::review::screens::log::advanced::output
