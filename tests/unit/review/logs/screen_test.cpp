// GCC 12 warns falsely about moving variants that hold containers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// The logs screen over the project's own logs (copies of them, edited, in a temporary
// directory), driven through the test harness: rows, sort and filter dialogs, refresh, opening a
// log, and the footer.
#include "review/screens/logs/screen.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "logger/logger.hpp"
#include "own_logs.hpp"
#include "review/app.hpp"
#include "review/theme.hpp"
#include "test_support.hpp"
#include "tuifw/harness.hpp"
#include "tuifw/log_buffer.hpp"

namespace vesk::review::screens::logs {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using screen::LogsScreen;
using screen::LogsSort;
using tuifw::Harness;
using tuifw::Key;

// What a copy of the own `.json` log (task "greeting", success, accuracy 0.5, 2 samples) is
// changed to: its task id (whose first 4 characters the tests show), creation time, and
// optionally its task, status and accuracy.
struct Copy {
  std::string task_id;
  std::string created;
  std::string task = "greeting";
  std::string status = "success";
  std::optional<double> accuracy = std::nullopt;
};

// Newest first: a success (score 1), a cancelled one of another task (score 0.6667), and the
// oldest (score 0) of a third task, so that each sort orders them differently.
const Copy kNewest{"NewsAAAA", "2025-05-12T20:28:26-04:00", "greeting", "success", 1.0};
const Copy kMiddle{"MiddAAAA", "2025-05-12T20:28:13-04:00", "parting", "cancelled", 2.0 / 3};
const Copy kOldest{"OldsAAAA", "2024-08-29T15:11:17+00:00", "arithmetic", "success", 0.0};
// A cancelled copy of the newest's task, and two copies alike but for their files.
const Copy kCancelled{"CancAAAA", "2025-05-12T20:28:20-04:00", "greeting", "cancelled"};
const Copy kTwin{"TwinAAAA", "2024-08-29T15:11:17+00:00"};

class LogsScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { own_.write("vesk-logs-screen-own"); }
  static void TearDownTestSuite() { own_.clear(); }

  void SetUp() override {
    ASSERT_FALSE(own_.json().empty());
    dir_ = tmp_.emplace("vesk-logs-screen").path();
  }

  void add(const Copy& c) {
    const fs::path to = dir_ / ("2025-01-01T00-00-00+00-00_" + c.task + "_" + std::to_string(++copies_) + c.task_id + ".json");
    test_support::copy_json_log(own_.json(), to, [&](json& log) {
      log["eval"]["task_id"] = c.task_id;
      log["eval"]["created"] = c.created;
      log["eval"]["task"] = c.task;
      log["status"] = c.status;
      if (c.accuracy) log["results"]["scores"][0]["metrics"]["accuracy"]["value"] = *c.accuracy;
    });
  }
  // The own log of a failed evaluation, as written; its task id, cut as the rows show it.
  std::string add_error() {
    fs::copy_file(own_.error(), dir_ / fs::path(own_.error()).filename());
    return test_support::task_id_of(own_.error()).substr(0, 4);
  }

  // The application over the directory, drawn at 130 x 24.
  Harness& open() {
    h_ = std::make_unique<Harness>(tuifw::Vec2{130, 24});
    h_->root().set_theme(theme::theme());
    h_->root().add_fullscreen_layer(std::make_unique<app::view::AppView>(dir_.string(), false));
    h_->render();
    return *h_;
  }
  LogsScreen& screen() {
    LogsScreen* s = nullptr;
    app::App::with_screen<LogsScreen>(h_->root(), app::AppScreen::Logs, [&](LogsScreen& x) { s = &x; });
    return *s;
  }
  // The task ids of the rows, in display order.
  std::vector<std::string> rows() {
    const auto& table = screen().logs_view().table();
    std::vector<std::string> out;
    for (auto i : *table.order()) out.push_back(table.items()[i].eval.task_id.substr(0, 4));
    return out;
  }
  std::string selected() {
    const auto* log = screen().logs_view().table().selected();
    return log ? log->eval.task_id.substr(0, 4) : "";
  }
  std::string footer() { return screen().footer().text().source(); }

  std::optional<test_support::TempDir> tmp_;
  fs::path dir_;
  int copies_ = 0;
  std::unique_ptr<Harness> h_;
  inline static test_support::SuiteOwnLogs own_;
};

TEST_F(LogsScreenTest, ShowsEveryListedLogNewestFirst) {
  for (const auto& c : {kTwin, kMiddle, kNewest, kCancelled, kTwin}) add(c);
  const std::string failed = add_error();  // written as the suite began: the newest
  auto& h = open();
  EXPECT_EQ(h.row(0).find("Vesk - Logs") != std::string::npos, true);
  // Created descending; the two logs with the same creation time keep their listing order.
  EXPECT_EQ(rows(), (std::vector<std::string>{failed, "News", "Canc", "Midd", "Twin", "Twin"}));
  const std::string screen = h.screen();
  for (auto text : {"│ Id ", "Task", "Type", "Status", "Model", "Dataset", "Score", "Samples", "Created"})
    EXPECT_NE(screen.find(text), std::string::npos) << text;
  const std::string first = h.row(4);
  for (auto text : {failed.c_str(), "failing", "error", "mockllm/model", " 1 ", "now"})
    EXPECT_NE(first.find(text), std::string::npos) << text << " in " << first;
  for (auto text : {"News", "greeting", "success", "1.0000", " 2 ", "ago"})
    EXPECT_NE(h.row(5).find(text), std::string::npos) << text << " in " << h.row(5);
  EXPECT_NE(h.row(6).find("cancelled"), std::string::npos);
  EXPECT_NE(h.row(7).find("0.6667"), std::string::npos);
  EXPECT_NE(h.row(8).find("0.5000"), std::string::npos);
  EXPECT_EQ(selected(), failed);
  // The directory lies outside the working directory: shown in full.
  EXPECT_EQ(footer(), "Log dir " + dir_.string());
  EXPECT_NE(h.row(23).find("? help"), std::string::npos);
}

TEST_F(LogsScreenTest, EmptyDirectoryShowsTheEmptyMessageAndNothingToFilter) {
  auto& h = open();
  const auto at = h.find("Nothing to review (r to refresh)");
  ASSERT_TRUE(at);
  EXPECT_TRUE(h.style_at(*at).effects.has(tuifw::Effect::Italic));
  EXPECT_TRUE(h.style_at(*at).effects.has(tuifw::Effect::Dim));
  const tuifw::Vec2 r{at->x + 19, at->y};
  EXPECT_EQ(h.style_at(r).front, tuifw::Color::light(tuifw::BaseColor::Cyan));
  EXPECT_FALSE(h.style_at(r).effects.has(tuifw::Effect::Dim));
  h.chars("f");
  EXPECT_TRUE(h.find("Nothing to filter."));
  h.key(Key::Esc);
  EXPECT_EQ(h.root().layer_count(), 1u);
}

TEST_F(LogsScreenTest, SortDialogChoosesAndTogglesTheColumn) {
  for (const auto& c : {kOldest, kMiddle, kNewest}) add(c);
  auto& h = open();
  h.chars("s");
  ASSERT_EQ(h.root().layer_count(), 2u);
  EXPECT_TRUE(h.find("Created (toggle)"));
  EXPECT_TRUE(h.find("Number of samples"));
  EXPECT_FALSE(h.find("Task (toggle)"));
  // Closing keys change nothing.
  for (auto close : {"q", "Q"}) {
    h.chars(close);
    EXPECT_EQ(h.root().layer_count(), 1u);
    h.chars("s");
  }
  h.key(Key::Esc);
  EXPECT_EQ(screen().get_sort(), (LogsSort{components::table::Direction::Descending, view::Col::Created}));

  h.chars("sc");  // the same column: ascending
  EXPECT_EQ(h.root().layer_count(), 1u);
  EXPECT_EQ(rows(), (std::vector<std::string>{"Olds", "Midd", "News"}));
  h.chars("sc");
  EXPECT_EQ(rows(), (std::vector<std::string>{"News", "Midd", "Olds"}));

  h.chars("st");  // another column: Task ascending
  EXPECT_EQ(rows(), (std::vector<std::string>{"Olds", "News", "Midd"}));  // arithmetic, greeting, parting
  h.chars("s");
  EXPECT_TRUE(h.find("Task (toggle)"));
  h.chars("t");
  EXPECT_EQ(rows(), (std::vector<std::string>{"Midd", "News", "Olds"}));

  h.chars("sr");  // Score starts descending: 1.0, 0.6667, 0
  EXPECT_EQ(rows(), (std::vector<std::string>{"News", "Midd", "Olds"}));
  EXPECT_EQ(screen().get_sort(), (LogsSort{components::table::Direction::Descending, view::Col::Score}));
}

TEST_F(LogsScreenTest, TitlePressSortsByThatColumn) {
  for (const auto& c : {kOldest, kMiddle, kNewest}) add(c);
  auto& h = open();
  const auto score = h.find("Score");
  ASSERT_TRUE(score);
  EXPECT_EQ(score->y, 2u);  // the table's title row, under the screen's title bar
  h.click(*score);
  EXPECT_EQ(screen().get_sort(), (LogsSort{components::table::Direction::Descending, view::Col::Score}));
  EXPECT_TRUE(h.find("Score ↑"));
  h.click(*h.find("Task"));
  EXPECT_EQ(screen().get_sort(), (LogsSort{components::table::Direction::Ascending, view::Col::Task}));
}

TEST_F(LogsScreenTest, FilterDialogAddsValuesOfTheSelectedLog) {
  // The footer shows the log directory relative to the current directory: short, whatever the
  // temporary directory's path, so that the whole footer fits.
  test_support::TempCwd cwd;
  dir_ = cwd.enter("vesk-logs-filter") / "logs";
  fs::create_directory(dir_);
  for (const auto& c : {kTwin, kMiddle, kNewest, kCancelled, kTwin}) add(c);
  add_error();
  auto& h = open();
  h.key(Key::Down);
  h.key(Key::Down);  // greeting, cancelled
  EXPECT_EQ(selected(), "Canc");
  h.chars("f");
  ASSERT_EQ(h.root().layer_count(), 2u);
  EXPECT_TRUE(h.find("Task     greeting"));
  EXPECT_TRUE(h.find("Type     <empty>"));
  EXPECT_TRUE(h.find("Status   cancelled"));
  EXPECT_TRUE(h.find("Clear filter"));
  h.chars("s");
  EXPECT_EQ(h.root().layer_count(), 1u);
  EXPECT_EQ(rows(), (std::vector<std::string>{"Canc", "Midd"}));
  EXPECT_EQ(footer(), "Log dir logs | Status cancelled");
  EXPECT_EQ(selected(), "Canc");  // the selected log is still listed

  h.chars("ft");  // adds the task, keeps the status
  EXPECT_EQ(rows(), (std::vector<std::string>{"Canc"}));
  EXPECT_EQ(screen().logs_view().filter(), (view::Filter{.task = "greeting", .status = "cancelled"}));
  EXPECT_EQ(footer(), "Log dir logs | Task greeting | Status cancelled");
  const auto sep = h.find(" | ");
  ASSERT_TRUE(sep);
  EXPECT_EQ(h.style_at({sep->x + 1, sep->y}).front, tuifw::Color::light(tuifw::BaseColor::Black));

  h.chars("fq");  // closes without a change
  EXPECT_EQ(rows(), (std::vector<std::string>{"Canc"}));
  h.chars("fc");
  EXPECT_EQ(rows().size(), 6u);
  EXPECT_EQ(screen().logs_view().filter(), std::nullopt);
  EXPECT_EQ(footer(), "Log dir logs");
}

TEST_F(LogsScreenTest, FilterLineShowsEmptyValues) {
  EXPECT_EQ(LogsScreen::fmt_filter("/elsewhere", view::Filter{.model = ""}).source(),
            "Log dir /elsewhere | Model <empty>");
  EXPECT_EQ(LogsScreen::fmt_filter("/elsewhere", view::Filter{}).source(), "Log dir /elsewhere | ");
}

TEST_F(LogsScreenTest, LogDirIsShownRelativeToTheWorkingDirectory) {
  const fs::path old = fs::current_path();
  fs::current_path(dir_);
  fs::create_directory(dir_ / "sub");
  EXPECT_EQ(LogsScreen::fmt_log_dir(dir_.string()).source(), "Log dir ");
  EXPECT_EQ(LogsScreen::fmt_log_dir((dir_ / "sub").string()).source(), "Log dir sub");
  EXPECT_EQ(LogsScreen::fmt_log_dir(dir_.string() + "sub").source(), "Log dir " + dir_.string() + "sub");
  const auto line = LogsScreen::fmt_log_dir((dir_ / "sub").string());
  EXPECT_EQ(line.spans().at(0).style, tuifw::Style(tuifw::Effect::Dim));
  EXPECT_EQ(line.spans().at(1).style,
            tuifw::Style(tuifw::ColorStyle::front_only(tuifw::ColorType::of(tuifw::Color::dark(tuifw::BaseColor::Yellow)))));
  fs::current_path(old);
}

TEST_F(LogsScreenTest, RefreshShowsAStatusUntilTheReloadAndKeepsTheSelection) {
  for (const auto& c : {kMiddle, kOldest}) add(c);
  auto& h = open();
  h.key(Key::Down);
  EXPECT_EQ(selected(), "Olds");
  add(kNewest);  // sorts first
  h.chars("r");
  EXPECT_TRUE(h.find("Refreshing..."));
  EXPECT_EQ(rows().size(), 2u);  // not reloaded in the turn of the key press
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (h.root().layer_count() > 1 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    h.render();
  }
  ASSERT_EQ(h.root().layer_count(), 1u);
  EXPECT_FALSE(h.find("Refreshing..."));
  EXPECT_EQ(rows(), (std::vector<std::string>{"News", "Midd", "Olds"}));
  EXPECT_EQ(selected(), "Olds");
}

TEST_F(LogsScreenTest, UnreadableHeaderIsLeftOutAndLogged) {
  (void)logger::init(false);
  logger::use_tui();
  add(kNewest);
  const fs::path broken = dir_ / "2024-01-01T00-00-00+00-00_broken_AAAA.json";
  std::ofstream(broken) << R"({"version": 2, "status": "bogus"})";
  auto& h = open();
  logger::use_default();
  EXPECT_EQ(rows(), (std::vector<std::string>{"News"}));
  EXPECT_FALSE(screen().logs_view().showing_error());
  const std::string name = "Reading file://" + broken.string() + ": ";
  const bool logged = tuifw::LogBuffer::global().with_records([&](const auto& records) {
    for (const auto& r : records)
      if (r.level == tuifw::LogLevel::Error && r.message.rfind(name, 0) == 0) return true;
    return false;
  });
  EXPECT_TRUE(logged);
  (void)h;
}

TEST_F(LogsScreenTest, EnterOpensTheLogScreenAndQBacksOut) {
  for (const auto& c : {kMiddle, kNewest}) add(c);
  auto& h = open();
  h.key(Key::Down);
  h.key(Key::Enter);
  auto* view = h.root().find_layer_from_back<app::view::AppView>(0);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->history().back(), app::AppScreen::Log);
  h.chars("q");
  EXPECT_EQ(view->history().back(), app::AppScreen::Logs);
  EXPECT_EQ(selected(), "Midd");
  h.chars("?");
  EXPECT_TRUE(h.find("Help - Logs"));
  EXPECT_TRUE(h.find("Open log"));
  h.chars("q");
  EXPECT_TRUE(h.root().is_running());
  h.chars("q");
  EXPECT_FALSE(h.root().is_running());
}

}  // namespace
}  // namespace vesk::review::screens::logs
