// Helpers shared by the unit tests: environment variables set for a scope, fresh temporary
// directories (one as the current directory), where the real logs are and the log files under a
// directory, a terminal with colours and Unicode, a fresh process, and plain lines of rendered
// text.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "term/style.hpp"

namespace vesk::test_support {

// The value of an environment variable, empty when it is not set.
inline std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Sets or unsets an environment variable for the life of the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A fresh directory <temporary directory>/<prefix>-XXXXXX, the temporary directory being
// $TMPDIR, else /tmp (std::filesystem::temp_directory_path); canonical. Removed with all it holds
// when the object is destroyed, whether the test passed or not.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(tmpl.data()))
      throw std::filesystem::filesystem_error("mkdtemp", tmpl, std::error_code(errno, std::generic_category()));
    path_ = std::filesystem::canonical(tmpl);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A fresh `TempDir` made the current directory by `enter`; `leave` goes back to the old current
// directory and removes it, as does the destructor when `leave` was not reached (a failed
// assertion returned early).
class TempCwd {
 public:
  TempCwd() = default;
  TempCwd(const TempCwd&) = delete;
  TempCwd& operator=(const TempCwd&) = delete;
  ~TempCwd() { leave(); }

  const std::filesystem::path& enter(const std::string& prefix) {
    leave();
    old_ = std::filesystem::current_path();
    dir_.emplace(prefix);
    std::filesystem::current_path(dir_->path());
    return dir_->path();
  }
  void leave() {
    if (!dir_) return;
    std::error_code ignored;
    std::filesystem::current_path(old_, ignored);
    dir_.reset();
  }

 private:
  std::filesystem::path old_;
  std::optional<TempDir> dir_;
};

// The directory of the real logs that the framework itself wrote (kept outside the repository,
// beside it by default): $VESK_FIXTURES, which CTest sets from the CMake variable VESK_FIXTURES.
// Empty when the variable is not set or names no directory; `real_logs_missing` then says why, for
// the test to skip with:
//
//   const auto logs = test_support::real_logs();
//   if (logs.empty()) GTEST_SKIP() << test_support::real_logs_missing();
//
// (.ci/run fails at once where they are missing, so no test is skipped for want of them there.)
inline std::string real_logs_missing() {
  const std::string dir = env("VESK_FIXTURES");
  if (dir.empty()) return "the real logs are not found: VESK_FIXTURES is not set";
  return "the real logs are not at " + dir + "; set VESK_FIXTURES (or the CMake variable) to their directory";
}

inline std::filesystem::path real_logs() {
  const std::string dir = env("VESK_FIXTURES");
  std::error_code ec;
  if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return {};
  return dir;
}

// Whether an entry `name` is in a directory above `dir`: its parent, that one's, up to the root.
inline bool exists_above(const std::filesystem::path& dir, const std::string& name) {
  for (auto at = dir.parent_path(); !at.empty(); at = at.parent_path()) {
    std::error_code ec;
    if (std::filesystem::exists(at / name, ec)) return true;
    if (at == at.root_path()) break;
  }
  return false;
}

// The `.json` and `.eval` files under `dir`, at any depth, sorted.
inline std::vector<std::string> log_files(const std::filesystem::path& dir) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    const auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".json" || ext == ".eval")) out.push_back(entry.path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Runs each test as on a terminal with colours and Unicode, put back to detection after.
class ForcedTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    term::force_colors(true);
    term::force_unicode(true);
  }
  void TearDown() override {
    term::force_colors(std::nullopt);
    term::force_unicode(std::nullopt);
  }
};

// Runs each test in a fresh temporary directory (see `TempCwd`); `root_` is that directory.
class InTempDir : public ::testing::Test {
 protected:
  explicit InTempDir(std::string prefix = "vesk-test") : prefix_(std::move(prefix)) {}
  void SetUp() override { root_ = cwd_.enter(prefix_); }
  void TearDown() override { cwd_.leave(); }

  std::filesystem::path root_;

 private:
  std::string prefix_;
  TempCwd cwd_;
};

// Runs `body`, then `after`, and ends the process: with status 1 when a check failed, each
// failure written to standard error (a process made for a death test reports nothing itself).
[[noreturn]] inline void run_and_exit(const std::function<void()>& body, const std::function<void()>& after) {
  body();
  if (after) after();
  const auto* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
  for (int i = 0; i < result->total_part_count(); ++i) {
    const auto& part = result->GetTestPartResult(i);
    if (part.failed())
      std::fprintf(stderr, "%s:%d: %s\n", part.file_name() ? part.file_name() : "", part.line_number(), part.message());
  }
  std::fflush(stderr);
  std::exit(::testing::Test::HasFailure() ? 1 : 0);
}

// Runs `body` in a new process of this test binary, started afresh rather than forked, so that it
// begins with no process-wide state set whatever the tests before it did: the logger, whose sink
// is installed once for the life of the program, is not installed there yet. The test fails when
// a check of `body` fails there (shown with the process's standard error) or the process dies.
// The new process runs the test's fixture set-up but ends before its tear-down: `after` runs
// there once `body` has returned, whatever its checks found.
inline void in_fresh_process(const std::function<void()>& body, const std::function<void()>& after = nullptr) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(run_and_exit(body, after), ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

// `text` without its SGR sequences (from ESC up to the next "m").
inline std::string plain(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\x1b') {
      while (i < text.size() && text[i] != 'm') ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

// The lines of `text` split at each line feed: one more than there are line feeds.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    auto nl = text.find('\n', start);
    out.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) return out;
    start = nl + 1;
  }
}

}  // namespace vesk::test_support
