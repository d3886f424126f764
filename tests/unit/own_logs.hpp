// The project's own logs, for tests that must not depend on the real ones (which stay outside
// the repository): written by the framework stand-in's `eval` with the `mockllm` model through
// tests/own_logs.py, in both formats, with samples and their events, and one of a failed
// evaluation.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <filesystem>
#include <string>
#include <vector>

#include "py/py.hpp"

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

}  // namespace vesk::test_support
