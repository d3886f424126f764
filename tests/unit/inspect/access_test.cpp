// Log directory resolution, log listings and log IDs, against the companion package and the
// framework stand-in.
#include "inspect/log/access.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "own_logs.hpp"
#include "py/py_fixture.hpp"
#include "test_support.hpp"

namespace vesk::inspect::log {
namespace {

namespace fs = std::filesystem;
using py::testing::chain;

using test_support::env;

using test_support::ScopedEnv;

// A fresh temporary directory as the current directory, with no log variables set.
class LogDirTest : public test_support::InTempDir {
 protected:
  // The two ScopedEnv members clear INSPECT_LOG_DIR and VESK_LOG for each test and restore them
  // afterwards.
  LogDirTest() : InTempDir("vesk-logdir") {}
  // Gives the IoError text for I/O errors; any other kind is prefixed so a failed expectation
  // names it.
  std::string io_text(const Error& e) {
    auto* io = e.get<Error::Io>();
    return io ? io->error.to_string() : "not an I/O error: " + e.display();
  }
  ScopedEnv inspect_{"INSPECT_LOG_DIR", nullptr};
  ScopedEnv vesk_{"VESK_LOG", nullptr};
};

// The sources are tried in order: the given path, INSPECT_LOG_DIR, VESK_LOG, then an upward search
// for logs. The first one present decides, even when its directory is missing.
TEST_F(LogDirTest, FirstPresentSourceIsTheOnlyOneTried) {
  fs::create_directories(root_ / "given");
  fs::create_directories(root_ / "fromenv");
  fs::create_directories(root_ / "logs");

  {
    ScopedEnv e("INSPECT_LOG_DIR", "fromenv");
    auto r = resolve_log_dir(fs::path("given"));
    ASSERT_TRUE(r.ok()) << r.error().display();
    EXPECT_EQ(*r, (root_ / "given").string());
  }
  {
    // A missing INSPECT_LOG_DIR is an error although VESK_LOG and ./logs exist.
    ScopedEnv e("INSPECT_LOG_DIR", "missing/dir");
    ScopedEnv v("VESK_LOG", "fromenv");
    auto r = resolve_log_dir(std::nullopt);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().is_io_kind(vesk::error::IoKind::NotFound));
    // The NotFound text is the path exactly as given, not made absolute.
    EXPECT_EQ(io_text(r.error()), "missing/dir");
  }
  {
    // The result is normalised, so "./fromenv/../fromenv" resolves to root_/fromenv.
    ScopedEnv v("VESK_LOG", "./fromenv/../fromenv");
    auto r = resolve_log_dir(std::nullopt);
    ASSERT_TRUE(r.ok()) << r.error().display();
    EXPECT_EQ(*r, (root_ / "fromenv").string());
  }
  {
    // A variable names its directory byte for byte, text or not, like the option.
    fs::create_directories(root_ / "nd\xFF");
    ScopedEnv e("INSPECT_LOG_DIR", "nd\xFF");
    auto r = resolve_log_dir(std::nullopt);
    ASSERT_TRUE(r.ok()) << r.error().display();
    EXPECT_EQ(*r, (root_ / "nd\xFF").string());
  }
  {
    ScopedEnv v("VESK_LOG", "bad\xFF");
    auto r = resolve_log_dir(std::nullopt);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().is_io_kind(vesk::error::IoKind::NotFound));
    EXPECT_EQ(io_text(r.error()), "bad\xFF");
  }
  {
    // An empty INSPECT_LOG_DIR still counts as present, so it fails with an empty path and
    // VESK_LOG is never consulted.
    ScopedEnv e("INSPECT_LOG_DIR", "");
    ScopedEnv v("VESK_LOG", "fromenv");
    auto r = resolve_log_dir(std::nullopt);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().is_io_kind(vesk::error::IoKind::NotFound));
    EXPECT_EQ(io_text(r.error()), "");
  }
  auto r = resolve_log_dir(std::nullopt);
  ASSERT_TRUE(r.ok()) << r.error().display();
  EXPECT_EQ(*r, (root_ / "logs").string());
}

TEST_F(LogDirTest, GivenDirectoryErrors) {
  std::ofstream(root_ / "plain") << "x";
  auto missing = resolve_log_dir(fs::path("no/such"));
  ASSERT_FALSE(missing.ok());
  EXPECT_TRUE(missing.error().is_io_kind(vesk::error::IoKind::NotFound));
  EXPECT_EQ(io_text(missing.error()), "no/such");

  // Other failures keep their own error.
  auto under_file = resolve_log_dir(fs::path("plain/x"));
  ASSERT_FALSE(under_file.ok());
  EXPECT_FALSE(under_file.error().is_io_kind(vesk::error::IoKind::NotFound)) << io_text(under_file.error());
  EXPECT_TRUE(under_file.error().is<Error::Io>());
}

// The search skips the regular file named logs in a/b and takes the directory a/logs one level
// higher.
TEST_F(LogDirTest, UpwardSearchTakesDirectoriesOnly) {
  fs::create_directories(root_ / "a/logs/x");
  fs::create_directories(root_ / "a/b/c");
  std::ofstream(root_ / "a/b/logs") << "not a directory";
  fs::current_path(root_ / "a/b/c");
  auto r = resolve_log_dir(std::nullopt);
  ASSERT_TRUE(r.ok()) << r.error().display();
  EXPECT_EQ(*r, (root_ / "a/logs").string());

  fs::remove_all(root_ / "a/logs");
  if (test_support::exists_above(root_, "logs")) GTEST_SKIP() << "a logs entry above the test directory";
  auto none = resolve_log_dir(std::nullopt);
  ASSERT_FALSE(none.ok());
  EXPECT_TRUE(none.error().is_io_kind(vesk::error::IoKind::NotFound));
  EXPECT_EQ(io_text(none.error()), "logs");
}

// With the current directory removed, both the absent path and the relative "logs" fail with a
// General error. An absolute path still resolves.
TEST_F(LogDirTest, CurrentDirectoryThatIsGone) {
  fs::create_directories(root_ / "gone");
  fs::create_directories(root_ / "logs");
  fs::current_path(root_ / "gone");
  fs::remove(root_ / "gone");
  const std::string gone = "Cannot find the current directory: No such file or directory (os error 2)";
  for (const auto& given : {std::optional<fs::path>(), std::optional<fs::path>("logs")}) {
    auto r = resolve_log_dir(given);
    ASSERT_FALSE(r.ok()) << *r;
    EXPECT_TRUE(r.error().is<Error::General>());
    EXPECT_EQ(r.error().display(), gone);
  }
  auto whole = resolve_log_dir(root_ / "logs");
  ASSERT_TRUE(whole.ok()) << whole.error().display();
  EXPECT_EQ(*whole, (root_ / "logs").string());
}

// log_dir_problem gives nullopt for an existing directory and an IoError otherwise; log_dir_error
// turns that IoError into the user-facing words.
TEST_F(LogDirTest, ProblemsOfALogDirectoryAndTheirWords) {
  fs::create_directories(root_ / "dir");
  std::ofstream(root_ / "plain") << "x";
  EXPECT_FALSE(log_dir_problem((root_ / "dir").string()));
  const struct {
    std::string dir, words;
  } cases[] = {
      {"missing", "Logs directory 'missing' does not exist"},
      {"plain", "Logs directory 'plain' is not a directory"},
      {"plain/x", "Logs directory 'plain/x' is not a directory"},
  };
  for (const auto& c : cases) {
    auto problem = log_dir_problem(c.dir);
    ASSERT_TRUE(problem) << c.dir;
    EXPECT_EQ(log_dir_error(c.dir, *problem).display(), c.words);
  }
  EXPECT_EQ(log_dir_error("d", vesk::error::IoError::from_errno(EACCES)).display(),
            "Logs directory 'd' cannot be read: Permission denied (os error 13)");
}

// ---- listings ---------------------------------------------------------------------------

class ListLogsTest : public py::testing::PyTest {
 protected:
  // The own logs are written once for the suite and shared through the static own_ member.
  static void SetUpTestSuite() { own_.write("vesk-list-own"); }
  static void TearDownTestSuite() { own_.clear(); }

  void SetUp() override {
    PyTest::SetUp();
    // The real list_logs is saved so fake_list can replace it and TearDown can put it back. calls
    // collects the arguments the fake receives.
    run("import vesk_inspect.log as vlog\n_real_list_logs = vlog.list_logs\ncalls = []\n");
  }
  void TearDown() override {
    run("vlog.list_logs = _real_list_logs\n");
    PyTest::TearDown();
  }
  // Makes the companion's list_logs return `result` (a Python expression) and record its calls.
  void fake_list(const std::string& result) {
    run("def _fake(d, deleted):\n    calls.append((d, deleted))\n    return " + result + "\nvlog.list_logs = _fake\n");
  }
  std::string calls() { return py::object_text(eval("repr(calls)").get()); }

  inline static test_support::SuiteOwnLogs own_;
};

// Gives one line per entry: the file name, the log ID and the task.
std::string names_and_ids(const std::vector<EvalLogInfo>& infos) {
  std::string out;
  for (const auto& i : infos) out += fs::path(i.name).filename().string() + " " + i.log_id + " " + i.task + "\n";
  return out;
}

// Copies named custom.eval and ignore.json hold no log ID, so they must not appear in the listing.
TEST_F(ListLogsTest, DirectoryActiveAndDeleted) {
  // The own logs under names that sort in a known order, beside copies whose names hold no log
  // ID, which are left out.
  ASSERT_FALSE(own_.json().empty());
  test_support::TempDir tmp("vesk-listed");
  const fs::path dir = tmp.path() / "logs", gone = tmp.path() / "deleted";
  fs::create_directory(dir);
  fs::create_directory(gone);
  const std::string eval_id = test_support::task_id_of(own_.eval()), json_id = test_support::task_id_of(own_.json());
  const std::string eval_log = "2024-11-05T13-32-37-05-00_greeting_" + eval_id + ".eval";
  const std::string json_log = "2024-11-05T13-31-45-05-00_greeting_" + json_id + ".json";
  for (const auto& [from, to] : {std::pair{own_.eval(), eval_log}, {own_.json(), json_log},
                                 {own_.eval(), std::string("custom.eval")}, {own_.json(), std::string("ignore.json")}})
    fs::copy_file(from, dir / to);

  auto active = list_logs_filter(dir.string(), true);
  ASSERT_TRUE(active.ok()) << chain(active.error());
  EXPECT_EQ(names_and_ids(*active), eval_log + " " + eval_id + " greeting\n" + json_log + " " + json_id + " greeting\n");
  for (const auto& i : *active) EXPECT_TRUE(i.mtime.has_value());

  // Soft-deleted copies (links to the logs) list only when deleted logs are asked for.
  fs::create_symlink(dir / eval_log, gone / (eval_log + ".deleted"));
  fs::create_symlink(dir / json_log, gone / (json_log + ".deleted"));
  fs::create_symlink(dir / eval_log, gone / "2025-01-01T00-00-00-00-00_greeting_zz.eval");

  auto deleted = list_logs_filter(gone.string(), /*active=*/false);
  auto live = list_logs_filter(gone.string(), /*active=*/true);
  auto inactive = list_logs_filter(gone.string(), false);
  ASSERT_TRUE(deleted.ok()) << chain(deleted.error());
  ASSERT_TRUE(live.ok()) << chain(live.error());
  ASSERT_TRUE(inactive.ok()) << chain(inactive.error());
  EXPECT_EQ(names_and_ids(*deleted), eval_log + ".deleted " + eval_id + " greeting\n" + json_log + ".deleted " +
                                         json_id + " greeting\n");
  EXPECT_EQ(names_and_ids(*inactive), names_and_ids(*deleted));
  ASSERT_EQ(live->size(), 1u);
  EXPECT_EQ(live->front().log_id, "zz");
}

// A missing directory lists as empty, and calls stays "[]", showing Python's list_logs was never
// reached.
TEST_F(ListLogsTest, MissingDirectoryListsEmptyWithoutPython) {
  fake_list("[]");
  auto r = list_logs_filter("/nonexistent/vesk/logs", true);
  ASSERT_TRUE(r.ok()) << chain(r.error());
  EXPECT_TRUE(r->empty());
  EXPECT_EQ(calls(), "[]");
}

// A file given as the directory is refused before any Python call.
TEST_F(ListLogsTest, DirectoryThatIsAFileIsAnErrorWithoutPython) {
  test_support::TempCwd cwd;
  const fs::path root = cwd.enter("vesk-listfile");
  std::ofstream(root / "a_b.eval") << "x";
  fake_list("[]");
  auto r = list_logs_filter((root / "a_b.eval").string(), true);
  cwd.leave();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().display(), "Logs directory '" + (root / "a_b.eval").string() + "' is not a directory");
  EXPECT_EQ(calls(), "[]");
}

// Names sort descending by code point, so é comes first and "x_1.eval1" precedes "x_1.eval". Equal
// names keep their input order, first before second. The recorded call shows active false passing
// True as the deleted flag.
TEST_F(ListLogsTest, SortedByNameDescendingAndStable) {
  fake_list(
      "[O(name=n, mtime=None, task=t) for n, t in [('c_1.eval', 'c'), ('a_1.eval', 'a'), ('x_1.eval', 'first'), "
      "('b_1.eval', 'b'), ('x_1.eval1', 'x1'), ('x_1.eval', 'second'), ('\\u00e9_1.eval', 'accent')]]");
  auto r = list_logs_filter("/tmp", false);
  ASSERT_TRUE(r.ok()) << chain(r.error());
  std::string tasks;
  for (const auto& i : *r) tasks += i.task + " ";
  EXPECT_EQ(tasks, "accent x1 first second c b a ");
  EXPECT_EQ(calls(), "[('/tmp', True)]");
}

// Each malformed listing fails, and the matching text is found in the chain of error causes: a
// non-list, a missing mtime, a name without a log ID, a non-string name, and a non-date mtime.
TEST_F(ListLogsTest, UnreadableListingsAreErrors) {
  const struct {
    std::string result, error;
  } cases[] = {
      {"'text'", "TypeError"},
      {"[O(name='a_b.eval', task='t')]", "AttributeError"},
      {"[O(name='nounderscore.eval', mtime=None, task='t')]",
       "TypeError: failed to extract field EvalLogInfo.log_id <- ValueError: cannot get log ID from name "
       "'nounderscore.eval'"},
      {"[O(name=3, mtime=None, task='t')]", "failed to extract field EvalLogInfo.name"},
      {"[O(name='a_b.eval', mtime='yesterday', task='t')]", "failed to extract field EvalLogInfo.mtime"},
  };
  for (const auto& c : cases) {
    fake_list(c.result);
    auto r = list_logs_filter("/tmp", true);
    ASSERT_FALSE(r.ok()) << c.result;
    EXPECT_NE(chain(r.error()).find(c.error), std::string::npos) << c.result << ": " << chain(r.error());
  }
  // An exception raised by Python comes back as "OSError: unreadable".
  run("def _raise(d, deleted):\n    raise OSError('unreadable')\nvlog.list_logs = _raise\n");
  auto r = list_logs_filter("/tmp", true);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(chain(r.error()), "OSError: unreadable");
}

// A header read has status success, no samples and results present, while a whole read holds both
// samples with their events.
TEST_F(ListLogsTest, ReadsHeadersAndWholeLogs) {
  const std::string name = own_.eval();
  ASSERT_FALSE(name.empty());
  auto header = read_log_header(name);
  ASSERT_TRUE(header.ok()) << chain(header.error());
  EXPECT_EQ(header->status, EvalStatus::Success);
  EXPECT_FALSE(header->samples.has_value() && !header->samples->empty());
  ASSERT_TRUE(header->results.has_value());

  auto whole = read_log(name);
  ASSERT_TRUE(whole.ok()) << chain(whole.error());
  ASSERT_TRUE(whole->samples.has_value());
  ASSERT_EQ(whole->samples->size(), 2u);
  EXPECT_FALSE(whole->samples->front().events.empty());
  EXPECT_EQ(whole->eval.task, header->eval.task);

  // The call shapes, and failures as Python errors.
  run("_real_read = vlog.read_eval_log\n"
      "def _rec(*args):\n    calls.append(args)\n    raise OSError('gone')\n"
      "vlog.read_eval_log = _rec\n");
  auto h = read_log_header("x_1.eval");
  auto w = read_log("x_1.eval");
  // An object missing the expected fields fails as a Py error.
  run("vlog.read_eval_log = lambda *args: O(status='finished')\n");
  auto odd = read_log("x_1.eval");
  run("vlog.read_eval_log = _real_read\n");
  ASSERT_FALSE(h.ok());
  ASSERT_FALSE(w.ok());
  EXPECT_EQ(chain(w.error()), "OSError: gone");
  EXPECT_EQ(calls(), "[('x_1.eval', True), ('x_1.eval',)]");
  ASSERT_FALSE(odd.ok());
  EXPECT_TRUE(odd.error().is<Error::Py>());
}

using LogIdTest = py::testing::PyTest;

// Traced from the cases, the ID is the text between the last underscore and the first dot after
// it, so a directory's underscore counts. When no dot follows that underscore, the call fails with
// a ValueError. "x_" gives an empty ID, and None gives a TypeError.
TEST_F(LogIdTest, LogIdRule) {
  const struct {
    const char* name;
    const char* outcome;
  } cases[] = {
      {"'logs/2025-01-01T10-00-00+00-00_arith_Xy12.eval'", "ok: Xy12"},
      {"'logs/2025-01-01T10-00-00+00-00_arith_Xy12.eval.deleted'", "ok: Xy12"},
      {"'logs/x_.eval'", "ok: "},
      {"'/runs/my_logs/a.eval'", "ok: logs/a"},
      {"'noscore.eval'", "err: ValueError: cannot get log ID from name 'noscore.eval'"},
      {"'a_b'", "err: ValueError: cannot get log ID from name 'a_b'"},
      {"'a.b_c'", "err: ValueError: cannot get log ID from name 'a.b_c'"},
      {"None", "err: TypeError"},
  };
  for (const auto& c : cases) {
    auto r = EvalLogInfo::log_id_from_py_name(eval(c.name).get());
    const std::string got = py::testing::outcome(r, [](const std::string& s) { return s; });
    EXPECT_TRUE(got.starts_with(c.outcome)) << c.name << ": " << got;
  }
}

}  // namespace
}  // namespace vesk::inspect::log
