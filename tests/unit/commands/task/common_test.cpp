#include "commands/task/common.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "term/style.hpp"
#include "test_support.hpp"

namespace vesk::commands::task {
namespace {

TaskInfo make(std::string file, std::string name) {
  TaskInfo t{};
  t.file = std::move(file);
  t.name = std::move(name);
  return t;
}

std::string message(const Error& e) {
  auto* g = e.get<Error::General>();
  return g ? g->message : "not a message: " + e.display();
}

namespace fs = std::filesystem;

const std::vector<TaskInfo> kTasks = {make("a.py", "alpha"), make("b.py", "beta"), make("c.py", "alpha")};

TEST(SelectTask, ByNameOnlyOrTheOnlyTask) {
  // The first task of that name in discovery order; names are compared whole and exactly.
  auto chosen = select_task_from(kTasks, "alpha", true, false);
  ASSERT_TRUE(chosen.ok());
  EXPECT_EQ(chosen->file, "a.py");
  for (const char* name : {"a.py@alpha", "Alpha", "alph"}) {
    auto missing = select_task_from(kTasks, std::string(name), false, false);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(message(missing.error()), "Cannot find task '" + std::string(name) +
                                            "'\n\nTry 'vesk task list' for a list of available tasks.");
  }
  // One task is taken without a prompt, with or without --yes.
  for (bool yes : {false, true}) {
    auto only = select_task_from({make("b.py", "beta")}, std::nullopt, yes, false);
    ASSERT_TRUE(only.ok());
    EXPECT_EQ(only->name, "beta");
  }
}

TEST(SelectTask, Failures) {
  // No task at all comes first, also when a name was given.
  auto none = select_task_from({}, "alpha", false, false);
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(message(none.error()), "Cannot find tasks to run");

  auto several = select_task_from(kTasks, std::nullopt, true, false);
  ASSERT_FALSE(several.ok());
  EXPECT_EQ(message(several.error()), "Found multiple tasks\n\nSpecify one of: alpha, beta, alpha");
}

TEST(SelectTasks, ByNamesOrAll) {
  auto names = [](const Result<std::vector<TaskInfo>>& r) {
    std::string out;
    if (!r.ok()) return "error: " + message(r.error());
    for (const auto& t : r.value()) out += t.file + " ";
    return out;
  };
  const struct {
    std::vector<TaskInfo> tasks;
    std::vector<std::string> names;
    bool yes;
    std::string chosen;
  } cases[] = {
      // In discovery order, each task once, unknown names ignored.
      {kTasks, {"beta", "alpha", "alpha", "x"}, false, "a.py b.py c.py "},
      {{make("a.py", "a")}, {"a", "a", "x"}, false, "a.py "},
      {kTasks, {"x", "y"}, false,
       "error: Cannot find tasks matching 'x y'\n\nTry 'vesk task list' for a list of available tasks."},
      {kTasks, {}, true, "a.py b.py c.py "},
      {{make("b.py", "beta")}, {}, false, "b.py "},
      {{}, {"alpha"}, true, "error: Cannot find tasks to run"},
  };
  for (const auto& c : cases) EXPECT_EQ(names(select_tasks_from(c.tasks, c.names, c.yes)), c.chosen);
}

TEST(SelectModel, WithoutPrompt) {
  auto model = [](std::optional<std::string> given, const char* vesk, const char* inspect) {
    vesk ? setenv("VESK_MODEL", vesk, 1) : unsetenv("VESK_MODEL");
    inspect ? setenv("INSPECT_EVAL_MODEL", inspect, 1) : unsetenv("INSPECT_EVAL_MODEL");
    auto r = select_model_dialog(given, true);
    unsetenv("VESK_MODEL");
    unsetenv("INSPECT_EVAL_MODEL");
    if (!r.ok()) return std::string("error");
    return r.value() ? "[" + *r.value() + "]" : std::string("none");
  };
  EXPECT_EQ(model("a/b", "c/d", "e/f"), "[a/b]");
  EXPECT_EQ(model(std::nullopt, "c/d", "e/f"), "[c/d]");
  // A variable set to the empty text counts.
  EXPECT_EQ(model(std::nullopt, "", "e/f"), "[]");
  EXPECT_EQ(model(std::nullopt, nullptr, "e/f"), "[e/f]");
  EXPECT_EQ(model(std::nullopt, "\xff", "e/f"), "[e/f]");
  EXPECT_EQ(model(std::nullopt, nullptr, nullptr), "none");
}

TEST(ListValue, DimLines) {
  term::force_colors(true);
  EXPECT_EQ(list_value({"a", "b"}), "\x1b[2ma\x1b[22m\n\x1b[2mb\x1b[22m");
  EXPECT_EQ(list_value({}), "");
  term::force_colors(std::nullopt);
}

using test_support::ScopedEnv;

class LogDirToWrite : public test_support::InTempDir {
 protected:
  LogDirToWrite() : InTempDir("vesk-logdirtowrite") {}
  ScopedEnv inspect_{"INSPECT_LOG_DIR", nullptr};
  ScopedEnv vesk_{"VESK_LOG", nullptr};
};

TEST_F(LogDirToWrite, ResolvedNamedOrLogs) {
  // Nothing names a directory and none is found upward.
  EXPECT_EQ(log_dir_to_write(std::nullopt), "logs");
  // A directory named by the option or the environment that is not there yet is passed on
  // as named, for the framework to create, rather than replaced by "logs".
  EXPECT_EQ(log_dir_to_write(fs::path("new/runs")), "new/runs");
  {
    ScopedEnv env("INSPECT_LOG_DIR", "from-env");
    EXPECT_EQ(log_dir_to_write(std::nullopt), "from-env");
  }
  {
    ScopedEnv env("VESK_LOG", "");
    EXPECT_EQ(log_dir_to_write(std::nullopt), "logs");
  }
  // An existing directory is resolved.
  fs::create_directories(root_ / "logs");
  fs::create_directories(root_ / "sub");
  fs::current_path(root_ / "sub");
  EXPECT_EQ(log_dir_to_write(std::nullopt), (root_ / "logs").string());
  EXPECT_EQ(log_dir_to_write(fs::path("..")), root_.string());
}

TEST_F(LogDirToWrite, RefusedWhereTheFrameworkCouldNotWrite) {
  fs::create_directories(root_ / "logs");
  { std::ofstream(root_ / "afile") << "x"; }
  const struct {
    fs::path dir;
    std::string message;
  } cases[] = {
      {"logs", ""},
      {"new/deeper/logs", ""},
      {root_ / "logs", ""},
      {"afile", "Logs directory 'afile' is not a directory"},
      {"afile/logs", "Logs directory 'afile/logs' is not a directory"},
      {"afile/new/logs", "Logs directory 'afile/new/logs' is not a directory"},
  };
  for (const auto& c : cases) {
    auto checked = writable_log_dir(c.dir);
    EXPECT_EQ(checked.ok() ? "" : message(checked.error()), c.message) << c.dir;
  }
  EXPECT_FALSE(fs::exists(root_ / "new"));
}

// The framework can neither use nor create a link whose target does not exist, and a log
// written under the empty name could not be found again.
TEST_F(LogDirToWrite, LinksToNothingAndTheEmptyNameAreRefused) {
  fs::create_symlink("nowhere", root_ / "dangling");
  const auto refusal = [](const std::optional<fs::path>& dir) {
    auto checked = writable_log_dir(dir);
    return checked.ok() ? "accepted: " + *checked : message(checked.error());
  };
  EXPECT_EQ(refusal(fs::path("dangling")), "Logs directory 'dangling' is a link to nothing");
  EXPECT_EQ(refusal(fs::path("dangling/sub")), "Logs directory 'dangling/sub' is under a link to nothing");
  EXPECT_EQ(refusal(fs::path("")), "Logs directory '' does not exist");
  {
    ScopedEnv env("VESK_LOG", "dangling/sub");
    EXPECT_EQ(refusal(std::nullopt), "Logs directory 'dangling/sub' is under a link to nothing");
  }
  for (const char* variable : {"INSPECT_LOG_DIR", "VESK_LOG"}) {
    ScopedEnv env(variable, "");
    EXPECT_EQ(refusal(std::nullopt), "Logs directory '' does not exist") << variable;
  }
  // Found as ./logs: the search passes over the link, and "logs" is what would be created.
  fs::create_symlink("nowhere", root_ / "logs");
  EXPECT_EQ(refusal(std::nullopt), "Logs directory 'logs' is a link to nothing");
  EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "nowhere")));
}

TEST_F(LogDirToWrite, VariablesNameTheDirectoryByteForByte) {
  for (const char* variable : {"INSPECT_LOG_DIR", "VESK_LOG"}) {
    ScopedEnv env(variable, "new\xff");
    auto checked = writable_log_dir(std::nullopt);
    ASSERT_TRUE(checked.ok()) << checked.error().display();
    EXPECT_EQ(*checked, "new\xff") << variable;
  }
}

}  // namespace
}  // namespace vesk::commands::task
