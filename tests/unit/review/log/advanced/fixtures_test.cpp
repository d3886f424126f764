// The advanced page for every sample of every real log and of the project's own logs, every
// section expanded, drawn at two terminal sizes without leaving its area; model inputs kept
// once per sample and older transcript references, shown where they belong.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "inspect/log/access.hpp"
#include "own_logs.hpp"
#include "render.hpp"
#include "review/screens/log/advanced/view.hpp"
#include "review/theme.hpp"
#include "test_support.hpp"
#include "../../../py/py_fixture.hpp"

namespace vesk::review::screens::log::advanced {
namespace {

namespace fs = std::filesystem;
using py::testing::chain;
using py::testing::PyTest;
using tuifw::Vec2;

// Draws `view` at `size` one cell in from the edges of a larger grid, and answers whether
// anything was drawn on that one-cell frame.
bool draws_outside(tuifw::View& view, Vec2 size) {
  tuifw::Grid grid(size + Vec2{2, 2});
  const tuifw::Theme theme = theme::theme();
  view.required_size(size);
  view.layout(size);
  view.draw(tuifw::Printer(grid, theme).offset({1, 1}).cropped(size));
  const tuifw::Grid fresh({1, 1});
  const tuifw::Cell& blank = fresh.at({0, 0});
  const tuifw::CellStyle plain = blank.style;
  for (std::size_t x = 0; x < size.x + 2; ++x)
    for (std::size_t y : {std::size_t{0}, size.y + 1})
      if (grid.at({x, y}).text != blank.text || !(grid.at({x, y}).style == plain)) return true;
  for (std::size_t y = 0; y < size.y + 2; ++y)
    for (std::size_t x : {std::size_t{0}, size.x + 1})
      if (grid.at({x, y}).text != blank.text || !(grid.at({x, y}).style == plain)) return true;
  return false;
}

// Builds the page of every sample of each log of `paths` (of the log alone, when it has none),
// expands every section and draws it at two sizes; the number of pages built. Lock held.
std::size_t every_sample_builds_expanded_and_draws(const std::vector<std::string>& paths) {
  std::size_t pages = 0;
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    auto read = inspect::log::read_log(path);
    EXPECT_TRUE(read.ok()) << chain(read.error());
    if (!read.ok()) continue;
    const auto log = std::make_shared<const inspect::log::EvalLog>(std::move(read).value());
    const std::size_t samples = log->samples ? log->samples->size() : 0;
    for (std::size_t i = 0; i < std::max<std::size_t>(samples, 1); ++i) {
      std::optional<std::size_t> index;
      if (samples > 0) index = i;
      view::AdvancedView page;
      page.set_log_sample(log, index);
      const std::size_t sections = testing::expand_all(page);
      EXPECT_GE(sections, samples > 0 ? 12u : 4u);
      for (Vec2 size : {Vec2{80, 24}, Vec2{200, 60}}) {
        SCOPED_TRACE(size.x);
        // The whole page, then the scrolling view at its top, middle and end.
        const std::size_t height = page.page_layout().required_size({size.x, 1'000'000}).y;
        EXPECT_FALSE(draws_outside(page.page_layout(), {size.x, height}));
        EXPECT_FALSE(draws_outside(page, size));
        auto& core = page.scroll_view().core();
        for (std::size_t y : {height / 2, height}) {
          core.set_offset({0, std::min(y, core.max_offset().y)});
          EXPECT_FALSE(draws_outside(page, size));
        }
        if (index) {
          const std::string text = tuifw::grid_text(testing::draw_whole(page.page_layout(), size.x));
          EXPECT_NE(text.find("Active sample "), std::string::npos);
          EXPECT_NE(text.find("▼ Events"), std::string::npos);
        }
      }
      ++pages;
    }
  }
  return pages;
}

TEST_F(PyTest, EveryRealSampleBuildsExpandedAndDraws) {
  const fs::path logs = test_support::real_logs();
  if (logs.empty()) GTEST_SKIP() << test_support::real_logs_missing();
  EXPECT_GE(every_sample_builds_expanded_and_draws(test_support::log_files(logs)), 20u);
}

TEST_F(PyTest, EveryOwnSampleBuildsExpandedAndDraws) {
  test_support::TempDir dir("vesk-own-logs");
  auto own = test_support::write_own_logs(dir.path());
  ASSERT_TRUE(own.ok()) << chain(own.error());
  EXPECT_EQ(every_sample_builds_expanded_and_draws(*own), 5u);
}

// A current log keeps its model inputs once per sample; every model event still shows its own.
TEST_F(PyTest, EveryModelEventOfACurrentLogShowsItsInput) {
  const fs::path logs = test_support::real_logs();
  if (logs.empty()) GTEST_SKIP() << test_support::real_logs_missing();
  auto read = inspect::log::read_log((logs / "model_retry/retry-2-then-success.eval").string());
  ASSERT_TRUE(read.ok()) << chain(read.error());
  view::AdvancedView page;
  page.set_log_sample(std::make_shared<const inspect::log::EvalLog>(std::move(read).value()), 0);
  const std::string text = testing::render_expanded(page, 100);
  std::size_t events = 0;
  for (auto at = text.find("event_name model"); at != std::string::npos; at = text.find("event_name model", at + 1)) {
    const auto input = text.find("▼ Input", at);
    const auto output = text.find("▼ Output", input);
    ASSERT_NE(output, std::string::npos);
    EXPECT_NE(text.substr(input, output - input).find("hello"), std::string::npos) << text.substr(at, output - at);
    ++events;
  }
  EXPECT_EQ(events, 3u);
}

// A long agent run as the framework writes it today (bench/agent_log.py, with the header of one
// of the project's own logs: model inputs and call requests kept once per sample and referenced
// by range), in both formats: opening model event t's Input shows exactly the 2t + 1 messages it
// saw, in order.
TEST_F(PyTest, AModelEventsInputShowsTheConversationSoFar) {
  constexpr std::size_t kTurns = 6;
  test_support::TempDir dir("vesk-agent");
  const auto own = test_support::write_own_logs(dir.path());
  ASSERT_TRUE(own.ok()) << chain(own.error());
  const std::string& header = own->at(1);  // the .json one
  for (const char* format : {"eval", "json"}) {
    SCOPED_TRACE(format);
    ASSERT_NO_FATAL_FAILURE(
        run(fmt::format("import sys\nsys.path.insert(0, '{}/../bench')\nfrom agent_log import make_agent_log\n"
                        "path = make_agent_log(None, {}, fmt='{}', directory='{}', header_log='{}')\n",
                        VESK_TESTS_DIR, kTurns, format, dir.path().string(), header)));
    const py::Object path = eval("path");
    ASSERT_NE(path.get(), nullptr);
    auto read = inspect::log::read_log(*py::to_string(path.get()));
    ASSERT_TRUE(read.ok()) << chain(read.error());
    const auto log = std::make_shared<const inspect::log::EvalLog>(std::move(read).value());
    const auto& messages = log->samples->front().messages;
    ASSERT_EQ(messages.size(), 2 * kTurns + 1);

    view::AdvancedView page;
    page.set_log_sample(log, 0);
    testing::find_sections(page.page_layout(), "Events").at(0)->set_expanded(true);
    const auto models = testing::find_sections(page.page_layout(), "model");
    ASSERT_EQ(models.size(), kTurns);
    for (std::size_t t = 0; t < kTurns; ++t) {
      models[t]->set_expanded(true);
      const auto input = testing::find_sections(models[t]->body_view(), "Input");
      ASSERT_EQ(input.size(), 1u);
      input[0]->set_expanded(true);
      const std::string text = testing::render(*input[0], 100);
      std::size_t at = 0;
      for (std::size_t m = 0; m < messages.size(); ++m) {
        const std::string row = "id " + *messages[m].base().id;
        const auto found = text.find(row);
        if (m <= 2 * t) {
          ASSERT_NE(found, std::string::npos) << "event " << t << " message " << m << "\n" << text;
          EXPECT_GT(found, at) << "event " << t << " message " << m;
          EXPECT_EQ(text.find(row, found + 1), std::string::npos) << "event " << t << " message " << m;
          at = found;
        } else {
          EXPECT_EQ(found, std::string::npos) << "event " << t << " message " << m;
        }
      }
    }
  }
}

// An older log keeps its texts under "tc://" references; each reads as its text wherever an
// "attachment://" reference would. A JSON map's text entries are shown as stored, references
// of either spelling included.
TEST_F(PyTest, OlderTranscriptReferencesShowTheirTexts) {
  const fs::path logs = test_support::real_logs();
  if (logs.empty()) GTEST_SKIP() << test_support::real_logs_missing();
  const fs::path path = logs / "log/test_eval_log/log_formats.json";
  auto read = inspect::log::read_log(path.string());
  ASSERT_TRUE(read.ok()) << chain(read.error());
  const auto log = std::make_shared<const inspect::log::EvalLog>(std::move(read).value());
  ASSERT_TRUE(log->samples && !log->samples->empty());
  for (std::size_t i = 0; i < log->samples->size(); ++i) {
    SCOPED_TRACE(i);
    view::AdvancedView page;
    page.set_log_sample(log, i);
    testing::expand_all(page);
    const std::string text = tuifw::grid_text(testing::draw_whole(page.page_layout(), 200));
    std::size_t prompts = 0;
    for (std::size_t at = 0; (at = text.find("it is important that you only respond", at)) != std::string::npos; ++at)
      ++prompts;
    EXPECT_GE(prompts, 3u);  // the sample's messages, the model call's input, the state change
    std::istringstream rows(text);
    for (std::string row; std::getline(rows, row);) {
      if (row.find("tc://") == std::string::npos) continue;
      EXPECT_TRUE(row.substr(row.find_first_not_of(' ')).starts_with("content tc://")) << row;
    }
  }
}

}  // namespace
}  // namespace vesk::review::screens::log::advanced
