// The log header and the sample header of the sample page.
#include "review/screens/log/simplified/header.hpp"

#include <gtest/gtest.h>

#include "review/log/simplified/records.hpp"
#include "tuifw/harness.hpp"

namespace vesk::review::screens::log::simplified::header {
namespace {

using namespace simplified::test;
using inspect::log::EvalMetric;
using inspect::log::MetricVal;
using tuifw::BaseColor;
using tuifw::Color;

// Builds results with one score holding an accuracy and a stderr metric. The header rounds each to
// two places, so 0.857 shows as "Acc 0.86".
inspect::log::EvalResults results(double accuracy, double stderr_) {
  inspect::log::EvalScore s{};
  s.metrics["accuracy"] = EvalMetric{"accuracy", MetricVal(accuracy), {}, {}};
  s.metrics["stderr"] = EvalMetric{"stderr", MetricVal(stderr_), {}, {}};
  return {3, 3, {s}, {}};
}

// `left` and `right` at the two ends of a row of `width` columns.
std::string row(const std::string& left, const std::string& right, std::size_t width = 80) {
  // Pads by display width rather than bytes. For example, left "Task popularity" (15) and a right
  // part of 33 columns at width 80 give 32 spaces. Both parts must fit in `width`, since the
  // subtraction is unsigned.
  return left + std::string(width - tuifw::display_width(left) - tuifw::display_width(right), ' ') + right;
}

// A fixed current time keeps the relative age stable: a log created 3 hours before it shows "3
// hours ago".
const rfc3339::Timestamp kNow = rfc3339::Timestamp::from_millis(1'700'000'000'000);

std::string shown(LogHeader& header, const inspect::log::EvalLog& log) {
  header.set_log(log, kNow);
  return tuifw::grid_text(tuifw::draw_view(header, {80, 5}));
}

TEST(LogHeader, FillsAndClears) {
  auto log = log_of(std::nullopt, inspect::log::EvalStatus::Error);
  log.eval.created = py::EpochMillis(rfc3339::Timestamp::from_millis(1'700'000'000'000 - 3 * 3600'000));
  log.eval.task_attribs["description"] = py::Any{py::Any::Str{"Guess how popular\na thing is."}};
  log.results = results(0.857, 0.1);
  LogHeader header;
  const std::string top = row("Task popularity", "mockllm/model  error  3 hours ago");
  // The description's first line is followed by "..." because more lines follow. The `substr`
  // drops the last column, the blank after the values, because the drawn text keeps no trailing
  // blanks.
  EXPECT_EQ(shown(header, log), top + "\n\n" + row("Guess how popular...", " Acc 0.86   Stderr 0.10 ").substr(0, 79));
  auto grid = tuifw::draw_view(header, {80, 5});
  // Column 5 falls inside "Task popularity" on the top row.
  EXPECT_EQ(grid.at({5, 0}).style.front, Color::light(BaseColor::Yellow));  // the task
  // Row 2, column 0 is the description's first cell, with the blank row 1 between it and the top
  // row.
  EXPECT_TRUE(grid.at({0, 2}).style.effects.has(tuifw::Effect::Dim));       // the description

  // A trailing line feed also marks more; no results show neither value.
  log.eval.task_attribs["description"] = py::Any{py::Any::Str{"One line\n"}};
  log.results.reset();
  // With no results, the values row holds only the description. "One line\n" still ends in "..."
  // because of its trailing line feed.
  EXPECT_EQ(shown(header, log), top + "\n\nOne line...");
  log.eval.task_attribs.clear();
  // With no description, the header stops after the top row and leaves no blank rows.
  EXPECT_EQ(shown(header, log), top);

  header.clear();
  EXPECT_EQ(tuifw::grid_text(tuifw::draw_view(header, {80, 5})), "");
}

TEST(LogHeader, NarrowRowsAndLongModelsKeepEveryPartApart) {
  auto log = log_of(std::nullopt);
  log.eval.created = py::EpochMillis(rfc3339::Timestamp::from_millis(1'700'000'000'000 - 3 * 3600'000));
  log.eval.task_attribs["description"] = py::Any{py::Any::Str{"Guess how popular"}};
  log.results = results(0.75, 0.25);
  const std::string right = "  success  3 hours ago";
  const std::string llama = "azureai/Meta-Llama-3-1-405B-Instruct-jqf";
  const std::string values = " Acc 0.75   Stderr 0.25";
  const struct {
    std::size_t width;
    std::string model;
    std::string shown;
  } cases[] = {
      // Room for all: the task takes what the others leave.
      {80, llama, row("Task popularity", llama + right) + "\n\n" + row("Guess how popular", values + " ").substr(0, 79)},
      // The others would leave the task too little: they move below it, at the right end.
      {76, llama,
       "Task popularity\n" + row("", llama + right, 76) + "\n\n" + row("Guess how popular", values + " ", 76).substr(0, 75)},
      {40, "ollama/gemma3",
       "Task popularity\n" + row("", "ollama/gemma3" + right, 40) + "\n\n" + row("Guess how", values, 16 + 23) + "\npopular"},
      // Below the task the model wraps when the row is too narrow for all three.
      {80, "openai/" + std::string(60, 'm'),
       "Task popularity\n" + row("openai/", right) + "\n" + std::string(58, 'm') + "\nmm\n\n" +
           row("Guess how popular", values + " ").substr(0, 79)},
  };
  // A fresh header per case, drawn 8 rows high so that the wrapped layouts fit. The model is set
  // before `set_log` because the layout is chosen from it at that point.
  for (const auto& c : cases) {
    log.eval.model = c.model;
    LogHeader header;
    header.set_log(log, kNow);
    EXPECT_EQ(tuifw::grid_text(tuifw::draw_view(header, {c.width, 8})), c.shown) << c.width << " " << c.model;
  }
}

TEST(SampleHeader, IdAndVerdict) {
  const struct {
    inspect::log::EvalSample sample;
    std::string text;
    std::optional<Color> verdict_color;
  } cases[] = {
      {sample(7, py::Map<inspect::scorer::Score>{{"m", score("C")}}), "Sample 7" + std::string(64, ' ') + "Correct",
       Color::light(BaseColor::Cyan)},
      {sample(std::string("q-1"), py::Map<inspect::scorer::Score>{{"m", score("I")}}),
       "Sample q-1" + std::string(60, ' ') + "Incorrect", Color::dark(BaseColor::Red)},
      {sample(1, py::Map<inspect::scorer::Score>{{"m", score("0.5")}}), "Sample 1", std::nullopt},
      {sample(2), "Sample 2", std::nullopt},
  };
  // "C" shows "Correct" in light cyan and "I" shows "Incorrect" in dark red. A score of "0.5" or
  // no score shows no verdict. The expected rows are 79 columns, since the trailing blank is
  // dropped.
  for (const auto& c : cases) {
    SampleHeader header;
    header.set_sample(c.sample);
    auto grid = tuifw::draw_view(header, {80, 1});
    EXPECT_EQ(tuifw::grid_text(grid), c.text);
    // "Sample " takes 7 columns, so column 7 is the id's first character.
    EXPECT_EQ(grid.at({7, 0}).style.front, Color::dark(BaseColor::Yellow));  // the id
    if (c.verdict_color) {
      // Every case text is ASCII, so `size() - 2` is a column inside the verdict, one before its
      // last letter.
      EXPECT_EQ(grid.at({c.text.size() - 2, 0}).style.front, *c.verdict_color) << c.text;
    }
  }
}

}  // namespace
}  // namespace vesk::review::screens::log::simplified::header
