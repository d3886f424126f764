// GCC 12 warns falsely about moving variants that hold containers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Reading a large evaluation log (bench/large_log.py: 3000 samples with full transcripts), first
// from the framework's objects already in memory, then whole through the companion package (file
// parsing included).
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
#include "large_log.hpp"
#include "py/py.hpp"

namespace {

using namespace vesk;

constexpr int kSamples = 3000;

struct Large {
  py::Object log;    // the log object, read once
  std::string path;  // the log's file
};

Large* large() {
  static Large* made = [] {
    const char* fixtures = bench::fixtures_with_python("log_read.cpp");
    py::LockScope lock;
    auto* out = new Large;
    out->path = bench::make_large_log(fixtures, kSamples);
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
