// GCC 12 warns falsely about moving variants that hold containers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// The log screen driven through the test harness on copies of the project's own logs: titles, the footer,
// moving between samples, switching pages, the help dialogs, the error page, and the state kept
// while another screen is shown.
#include "review/screens/log/screen.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "logger/logger.hpp"
#include "own_logs.hpp"
#include "review/app.hpp"
#include "review/theme.hpp"
#include "test_support.hpp"
#include "tuifw/harness.hpp"
#include "tuifw/log_buffer.hpp"

namespace vesk::review::screens::log::screen {
namespace {

namespace fs = std::filesystem;
using tuifw::BaseColor;
using tuifw::Color;
using tuifw::Effect;
using tuifw::Harness;
using tuifw::Key;

// Empties the samples of a log, as a log of an evaluation cancelled before any sample ended.
void no_samples(nlohmann::json& log) { log["samples"] = nlohmann::json::array(); }

class LogScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { own_.write("vesk-log-screen-own"); }
  static void TearDownTestSuite() { own_.clear(); }

  void SetUp() override {
    ASSERT_FALSE(own_.json().empty());
    dir_ = cwd_.enter("vesk-log-screen");
    h_.root().set_theme(theme::theme());
    auto screen = std::make_unique<LogScreen>();
    screen_ = screen.get();
    h_.root().add_fullscreen_layer(std::move(screen));
    h_.render();
  }

  // A copy of the own `.json` log (2 samples), named as the framework names logs, with its task
  // id replaced; its location relative to the current directory (the test's directory), so that
  // the location fits on a row wherever the temporary directory is.
  std::string copy(const std::string& task_id, const std::function<void(nlohmann::json&)>& edit = {}) {
    const fs::path path = dir_ / ("2025-05-12T20-28-26-04-00_task_" + std::to_string(++copies_) + "abc.json");
    test_support::copy_json_log(own_.json(), path, [&](nlohmann::json& log) {
      log["eval"]["task_id"] = task_id;
      if (edit) edit(log);
    });
    return path.filename().string();
  }
  void open(const std::string& location) {
    screen_->set_log_location(location);
    h_.render();
  }
  std::string title() { return screen_->header().title().source(); }
  std::string footer() { return screen_->footer().text().source(); }

  test_support::TempCwd cwd_;
  fs::path dir_;
  int copies_ = 0;
  Harness h_{tuifw::Vec2{100, 30}};
  LogScreen* screen_ = nullptr;
  inline static test_support::SuiteOwnLogs own_;
};

TEST_F(LogScreenTest, OpensTheFirstSampleAndMovesWithoutWrapping) {
  EXPECT_EQ(title(), "Vesk - Review");
  EXPECT_EQ(footer(), "");
  open(copy("abcdefghij"));
  EXPECT_EQ(title(), "Vesk - Review sample");
  EXPECT_NE(h_.row(0).find("Vesk - Review sample"), std::string::npos);
  EXPECT_EQ(footer(), "Log abcdef | Sample 1 of 2");
  const auto at = h_.find("Log abcdef | Sample 1 of 2");
  ASSERT_TRUE(at);
  EXPECT_EQ(at->y, 29u);
  EXPECT_TRUE(h_.style_at(*at).effects.has(Effect::Dim));
  EXPECT_EQ(h_.style_at({at->x + 4, at->y}).front, Color::dark(BaseColor::Yellow));
  EXPECT_EQ(h_.style_at({at->x + 11, at->y}).front, Color::light(BaseColor::Black));
  EXPECT_NE(h_.row(29).find("? help q close"), std::string::npos) << h_.row(29);

  const std::pair<Key, const char*> steps[] = {
      {Key::Right, "Sample 2 of 2"}, {Key::Right, "Sample 2 of 2"},
      {Key::Left, "Sample 1 of 2"},  {Key::Left, "Sample 1 of 2"},
  };
  for (const auto& [key, expected] : steps) {
    h_.key(key);
    EXPECT_EQ(footer(), std::string("Log abcdef | ") + expected);
    EXPECT_TRUE(h_.find(expected)) << expected;
  }
  EXPECT_EQ(screen_->sample(), 0u);
}

TEST_F(LogScreenTest, FooterShowsTheShortTaskId) {
  const std::pair<std::string, std::string> ids[] = {
      {"abcd", "abcd"},                   // shorter than 6 bytes: whole
      {"abcdefghij", "abcdef"},           // cut to 6
      {"abcde\xc3\xa9xyz", "abcde\xc3\xa9xyz"},  // byte 6 inside "é": whole
      {"abcdef\xc3\xa9", "abcdef"},       // cut before "é"
  };
  for (const auto& [id, shown] : ids) {
    open(copy(id));
    EXPECT_EQ(footer(), "Log " + shown + " | Sample 1 of 2") << id;
  }
}

TEST_F(LogScreenTest, PagesSwitchOnlyWithALog) {
  for (const char* key : {"2", "1"}) {
    h_.chars(key);
    EXPECT_EQ(screen_->active_page(), LogScreen::kSimplifiedPage);
    EXPECT_EQ(title(), "Vesk - Review");
  }
  h_.key(Key::Right);
  h_.key(Key::Left);
  EXPECT_EQ(screen_->sample(), std::nullopt);

  open(copy("abcdefghij"));
  h_.chars("2");
  EXPECT_EQ(title(), "Vesk - Advanced view");
  EXPECT_EQ(screen_->active_page(), LogScreen::kAdvancedPage);
  // Moving on the advanced page keeps it and updates both pages.
  h_.key(Key::Right);
  EXPECT_EQ(title(), "Vesk - Advanced view");
  EXPECT_EQ(footer(), "Log abcdef | Sample 2 of 2");
  h_.chars("1");
  EXPECT_EQ(title(), "Vesk - Review sample");
  EXPECT_EQ(footer(), "Log abcdef | Sample 2 of 2");
}

TEST_F(LogScreenTest, LogWithoutSamples) {
  open(copy("TtTeKV9GPJi8", no_samples));
  EXPECT_EQ(title(), "Vesk - Review sample");
  EXPECT_EQ(footer(), "Log TtTeKV");
  h_.key(Key::Right);
  h_.key(Key::Left);
  EXPECT_EQ(screen_->sample(), std::nullopt);
  EXPECT_EQ(footer(), "Log TtTeKV");
  h_.chars("2");
  EXPECT_EQ(title(), "Vesk - Advanced view");
}

TEST_F(LogScreenTest, HelpOfEachPage) {
  open(copy("abcdefghij"));
  struct Case {
    const char* page;
    const char* title;
    std::vector<const char*> rows;
  };
  const Case cases[] = {
      {"1", "Help - Simplified view",
       {"Left, Right", "View next and previous samples", "Highlight next and previous sections",
        "Simplified view (current)", "Advanced view", "Close log"}},
      {"2", "Help - Advanced view", {"Scroll log info", "Simplified view", "Advanced view (current)", "Close log"}},
  };
  for (const auto& c : cases) {
    h_.chars(c.page);
    h_.chars("?");
    ASSERT_EQ(h_.root().layer_count(), 2u) << c.title;
    EXPECT_TRUE(h_.find(c.title)) << c.title;
    for (const char* row : c.rows) EXPECT_TRUE(h_.find(row)) << c.title << ": " << row;
    h_.chars("q");
    EXPECT_EQ(h_.root().layer_count(), 1u);
  }
}

TEST_F(LogScreenTest, UnreadableLogShowsTheErrorPageAndDropsTheEarlierLog) {
  open(copy("abcdefghij"));
  h_.key(Key::Right);
  const std::string broken = "2025-05-12T20-28-26-04-00_task_broken.json";
  std::ofstream(broken) << "{\"version\": 2, \"status\": ";
  (void)logger::init(false);
  logger::use_tui();
  ::testing::internal::CaptureStderr();
  open(broken);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");  // nothing under the interface
  logger::use_default();

  EXPECT_EQ(title(), "Vesk - Error");
  EXPECT_EQ(footer(), "Error");
  EXPECT_EQ(screen_->log(), nullptr);
  EXPECT_EQ(screen_->sample(), std::nullopt);
  EXPECT_EQ(screen_->active_page(), LogScreen::kErrorPage);
  const auto heading = h_.find("Error loading log");
  ASSERT_TRUE(heading);
  EXPECT_TRUE(h_.style_at(*heading).effects.has(Effect::Bold));
  const auto location = h_.find(broken.substr(0, 40));
  ASSERT_TRUE(location);
  EXPECT_EQ(location->y, heading->y + 2);
  EXPECT_TRUE(h_.style_at(*location).effects.has(Effect::Dim));
  const auto reason = h_.find("JSONDecodeError");
  ASSERT_TRUE(reason) << h_.screen();
  EXPECT_EQ(h_.style_at(*reason).front, Color::light(BaseColor::Red));
  const bool logged = tuifw::LogBuffer::global().with_records([&](const auto& records) {
    for (const auto& r : records)
      if (r.level == tuifw::LogLevel::Error && r.message.find(broken) != std::string::npos &&
          r.message.find("JSONDecodeError") != std::string::npos)
        return true;
    return false;
  });
  EXPECT_TRUE(logged);

  for (const char* key : {"1", "2"}) {
    h_.chars(key);
    EXPECT_EQ(title(), "Vesk - Error");
  }
  h_.key(Key::Right);
  EXPECT_EQ(footer(), "Error");
  h_.chars("?");
  EXPECT_TRUE(h_.find("Help - Review"));
  EXPECT_TRUE(h_.find("Close log"));
  EXPECT_FALSE(h_.find("Advanced view"));
  h_.chars("q");

  // A log read after the failure shows again.
  open(copy("abcd"));
  EXPECT_EQ(title(), "Vesk - Review sample");
  EXPECT_EQ(footer(), "Log abcd | Sample 1 of 2");
}

// A damaged log's error page opens with the reason, naming the bad value and where it sits;
// the traceback follows.
TEST_F(LogScreenTest, ErrorPageStartsWithTheReason) {
  struct Case {
    std::function<void(nlohmann::json&)> damage;
    std::string reason;
  };
  const Case cases[] = {
      {[](nlohmann::json& log) { log["samples"][0]["messages"][1]["role"] = 42; },
       "LogValueError: samples[0] (sample id 1, epoch 1).messages[1]: ValueError: unknown message role 42"},
      {[](nlohmann::json& log) { log["samples"][0]["events"][1]["span_id"] = 7; },
       "TypeError: 'int' object cannot be cast as 'str' at EvalLog.samples[0] (sample id 1, epoch 1) → "
       "EvalSample.events[1] → BaseEvent.span_id = 7"},
  };
  (void)logger::init(false);
  logger::use_tui();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const std::string location = copy("abcd", c.damage);
    tuifw::LogBuffer::global().clear();
    open(location);
    EXPECT_EQ(title(), "Vesk - Error");
    const auto shown = h_.find(location.substr(0, 40));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(h_.row(shown->y + 2).starts_with(c.reason.substr(0, 60))) << h_.row(shown->y + 2);
    const std::string logged = tuifw::LogBuffer::global().with_records(
        [](const auto& records) { return records.empty() ? std::string() : records.back().message; });
    const std::string head = "Error loading log " + location + ": " + c.reason + "\n\n";
    EXPECT_EQ(logged.substr(0, head.size()), head);
  }
  logger::use_default();
}

// Through the application: the log is opened from the logs screen, the console is shown and
// left, and the log screen is found as it was; q goes back to the logs.
TEST_F(LogScreenTest, StateIsKeptWhileTheConsoleIsShown) {
  copy("abcdefghij");
  Harness h({100, 30});
  h.root().set_theme(theme::theme());
  h.root().add_fullscreen_layer(std::make_unique<app::view::AppView>(dir_.string(), false));
  h.render();
  h.key(Key::Enter);
  auto* view = h.root().find_layer_from_back<app::view::AppView>(0);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->history().back(), app::AppScreen::Log);
  EXPECT_TRUE(h.find("Sample 1 of 2")) << h.screen();
  h.chars("2");
  h.key(Key::Right);
  EXPECT_TRUE(h.find("Sample 2 of 2"));
  h.chars("`");
  EXPECT_EQ(view->history().back(), app::AppScreen::Console);
  h.chars("`");
  EXPECT_EQ(view->history().back(), app::AppScreen::Log);
  EXPECT_NE(h.row(0).find("Vesk - Advanced view"), std::string::npos);
  EXPECT_TRUE(h.find("Log abcdef | Sample 2 of 2"));
  h.chars("q");
  EXPECT_EQ(view->history().back(), app::AppScreen::Logs);
  EXPECT_TRUE(h.find("Vesk - Logs"));
}

}  // namespace
}  // namespace vesk::review::screens::log::screen
