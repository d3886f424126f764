// The project's own logs, for tests that must not depend on the real ones (which stay outside
// the repository): written by the framework stand-in's `eval` with the `mockllm` model through
// tests/own_logs.py, in both formats, with samples and their events, and one of a failed
// evaluation; written once for a suite where its tests share them, and copied with edits where a
// test needs logs that differ.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "py/py.hpp"
#include "test_support.hpp"

namespace vesk::test_support {

// Writes the project's own logs into `dir` (which must exist) and answers their paths, in this
// order: a success in the `.eval` format (2 samples), the same in the `.json` format, an error
// (`.eval`, 1 sample). Lock held.
inline Result<std::vector<std::string>> write_own_logs(const std::filesystem::path& dir) {
  PyObject* path = PySys_GetObject("path");  // borrowed
  if (!path) return Error::general("Python has no sys.path");
  py::Object tests = VESK_TRY(py::str(VESK_TESTS_DIR));
  const int found = PySequence_Contains(path, tests.get());
  if (found < 0 || (found == 0 && PyList_Insert(path, 0, tests.get()) < 0)) return py::fetch_error();
  py::Object paths = VESK_TRY(py::py_call("own_logs", "write_own_logs", dir.string()));
  return py::extract<std::vector<std::string>>(paths.get());
}

// The own logs written once for a test suite into a temporary directory: `write` from
// SetUpTestSuite, `clear` from TearDownTestSuite, which removes them.
class SuiteOwnLogs {
 public:
  // Starts the interpreter and writes the logs under its lock; a failure is kept for `paths`.
  void write(const std::string& prefix) {
    dir_.emplace(prefix);
    auto started = py::start();
    if (!started.ok()) {
      error_ = started.error().display();
      return;
    }
    py::LockScope lock;
    auto own = write_own_logs(dir_->path());
    if (own.ok()) paths_ = *own;
    else error_ = own.error().display();
  }
  void clear() {
    paths_.clear();
    dir_.reset();
  }
  // The paths in the order of `write_own_logs`; fails the test (the caller then returns) when
  // they were not written.
  const std::vector<std::string>& paths() const {
    EXPECT_EQ(paths_.size(), 3u) << "the own logs were not written: " << error_;
    return paths_;
  }
  const std::string& eval() const { return at(0); }
  const std::string& json() const { return at(1); }
  const std::string& error() const { return at(2); }

 private:
  const std::string& at(std::size_t i) const {
    static const std::string none;
    return paths().size() > i ? paths_[i] : none;
  }
  std::optional<TempDir> dir_;
  std::vector<std::string> paths_;
  std::string error_;
};

// The task id of a log that the framework named: the part of its file name after the last "_".
inline std::string task_id_of(const std::string& path) {
  const std::string stem = std::filesystem::path(path).stem().string();
  return stem.substr(stem.rfind('_') + 1);
}

// Writes to `to` a copy of the `.json` log `from` with `edit` applied to its content.
inline void copy_json_log(const std::string& from, const std::filesystem::path& to,
                          const std::function<void(nlohmann::json&)>& edit) {
  std::ifstream in(from);
  auto log = nlohmann::json::parse(in);
  edit(log);
  std::ofstream(to) << log.dump();
}

}  // namespace vesk::test_support
