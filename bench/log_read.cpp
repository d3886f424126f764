// GCC 12 warns falsely about moving variants that hold containers.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// Reading a large evaluation log: 3000 samples with full transcripts, made from the samples of
// two real logs, first from the framework's objects already in memory, then whole through the
// companion package (file parsing included).
//
// Run from the project's root:
//   PYTHONPATH=python:python/standin VESK_FIXTURES=../shared/fixtures/inspect-logs build/bench/log_read
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstdio>
#include <string>

#include "inspect/log/eval_log.hpp"
#include "py/py.hpp"

namespace {

using namespace vesk;

constexpr int kSamples = 3000;

constexpr const char* kMake = R"PY(
import os, tempfile
from inspect_ai._record import dump
from inspect_ai._types import EvalSample
from inspect_ai.log import write_eval_log
from vesk_inspect.log import read_eval_log

def make_large_log(fixtures, n):
    a = read_eval_log(os.path.join(fixtures, "analysis/test_logs/2025-05-12T20-28-26-04-00_security-guide.json"))
    b = read_eval_log(os.path.join(fixtures, "analysis/test_logs/2025-05-12T20-28-13-04-00_popularity.json"))
    source = [dump(s) for s in a.samples + b.samples]
    samples = []
    for i in range(n):
        d = dict(source[i % len(source)])
        d["id"] = i + 1
        samples.append(EvalSample.from_dict(d))
    a.samples = samples
    a.eval.dataset.sample_ids = [s.id for s in samples]
    path = os.path.join(tempfile.mkdtemp(prefix="vesk-bench-"), "2025-01-01T00-00-00+00-00_large_abc.eval")
    write_eval_log(a, path)
    return path
)PY";

struct Large {
  py::Object log;    // the log object, read once
  std::string path;  // the log's file
};

Large* large() {
  static Large* made = [] {
    const char* fixtures = std::getenv("VESK_FIXTURES");
    if (!fixtures || !py::start().ok()) {
      std::fprintf(stderr, "set VESK_FIXTURES and PYTHONPATH (see the top of bench/log_read.cpp)\n");
      std::exit(2);
    }
    py::LockScope lock;
    PyObject* main = PyImport_AddModule("__main__");
    PyObject* ns = PyModule_GetDict(main);
    PyObject* r = PyRun_String(kMake, Py_file_input, ns, ns);
    if (!r) {
      PyErr_Print();
      std::exit(2);
    }
    Py_DECREF(r);
    auto path = py::call(PyDict_GetItemString(ns, "make_large_log"),
                         {*py::str(fixtures), *py::integer(kSamples)});
    if (!path.ok()) std::exit(2);
    auto* out = new Large;
    out->path = *py::to_string(path->get());
    auto log = py::py_call("vesk_inspect.log", "read_eval_log", out->path, false);
    if (!log.ok()) std::exit(2);
    out->log = std::move(log).value();
    return out;
  }();
  return made;
}

void BM_ExtractLog(benchmark::State& state) {
  Large* l = large();
  py::LockScope lock;
  for (auto _ : state) {
    auto log = py::extract<inspect::log::EvalLog>(l->log.get());
    if (!log.ok() || log->samples->size() != kSamples) state.SkipWithError("log not read");
    benchmark::DoNotOptimize(log);
  }
}
BENCHMARK(BM_ExtractLog)->Unit(benchmark::kMillisecond);

void BM_ReadLogWhole(benchmark::State& state) {
  Large* l = large();
  py::LockScope lock;
  for (auto _ : state) {
    auto object = py::py_call("vesk_inspect.log", "read_eval_log", l->path, false);
    if (!object.ok()) state.SkipWithError("log not read");
    auto log = py::extract<inspect::log::EvalLog>(object->get());
    if (!log.ok()) state.SkipWithError("log not read");
    benchmark::DoNotOptimize(log);
  }
}
BENCHMARK(BM_ReadLogWhole)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
