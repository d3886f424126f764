// The setup of the benchmarks that read logs: the fixtures with the interpreter started, and
// the large log made by bench/large_log.py.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

// Writes a log of `samples` samples into a new temporary directory and answers its path; ends
// the process when it cannot. Lock held.
inline std::string make_large_log(const char* fixtures, int samples) {
  PyObject* ns = PyModule_GetDict(PyImport_AddModule("__main__"));
  PyObject* r = PyRun_String("import sys\nsys.path.insert(0, '" VESK_BENCH_DIR "')\nfrom large_log import make_large_log\n",
                             Py_file_input, ns, ns);
  if (!r) {
    PyErr_Print();
    std::exit(2);
  }
  Py_DECREF(r);
  auto path = py::call(PyDict_GetItemString(ns, "make_large_log"), {*py::str(fixtures), *py::integer(samples)});
  if (!path.ok()) {
    std::fprintf(stderr, "cannot make the large log: %s\n", py::error_report(path.error()).c_str());
    std::exit(2);
  }
  return *py::to_string(path->get());
}

}  // namespace vesk::bench
