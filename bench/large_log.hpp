// The setup of the benchmarks that read logs: the fixtures with the interpreter started, and
// the logs made by bench/large_log.py and bench/agent_log.py.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "py/py.hpp"

namespace vesk::bench {

// The fixtures' folder (VESK_FIXTURES) once the interpreter has started; ends the process with
// a hint pointing at the top of `source` (the benchmark's file name) when either is missing.
inline const char* fixtures_with_python(const char* source) {
  const char* fixtures = std::getenv("VESK_FIXTURES");
  if (!fixtures || !py::start().ok()) {
    std::fprintf(stderr, "set VESK_FIXTURES and PYTHONPATH (see the top of bench/%s)\n", source);
    std::exit(2);
  }
  return fixtures;
}

// Calls `maker` of the bench module `module` (bench/{module}.py) with the fixtures' folder and
// `more` arguments, and answers the path of the log it wrote into a new temporary directory;
// ends the process when it cannot. Lock held.
inline std::string make_log(const char* module, const char* maker, const char* fixtures,
                            std::vector<py::Object> more = {}) {
  PyObject* ns = PyModule_GetDict(PyImport_AddModule("__main__"));
  PyObject* r = PyRun_String("import sys\nsys.path.insert(0, '" VESK_BENCH_DIR "')\n", Py_file_input, ns, ns);
  if (!r) {
    PyErr_Print();
    std::exit(2);
  }
  Py_DECREF(r);
  std::vector<py::Object> args;
  args.push_back(*py::str(fixtures));
  for (auto& a : more) args.push_back(std::move(a));
  auto path = py::call_function(module, maker, std::move(args));
  if (!path.ok()) {
    std::fprintf(stderr, "cannot make the log: %s\n", py::error_report(path.error()).c_str());
    std::exit(2);
  }
  return *py::to_string(path->get());
}

// Writes a log of `samples` samples into a new temporary directory and answers its path; ends
// the process when it cannot. Lock held.
inline std::string make_large_log(const char* fixtures, int samples) {
  std::vector<py::Object> more;
  more.push_back(*py::integer(samples));
  return make_log("large_log", "make_large_log", fixtures, std::move(more));
}

// The log of 30,000 characters of task name and 1 MB of first input, neither with a blank.
// Lock held.
inline std::string make_unbroken_log(const char* fixtures) {
  return make_log("large_log", "make_unbroken_log", fixtures);
}

}  // namespace vesk::bench
