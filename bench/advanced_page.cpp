// Building the advanced page of a log for the largest sample of the shared fixture logs (by the
// bytes of text it holds), and the memory the built page keeps beside that text: as built (its
// sections closed), and with every section opened, so that every body is made.
//
// Run from the project's root:
//   PYTHONPATH=python:python/standin VESK_FIXTURES=../shared/fixtures/inspect-logs build/bench/advanced_page
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "inspect/log/access.hpp"
#include "large_log.hpp"
#include "py/py.hpp"
#include "review/screens/log/advanced/view.hpp"
#include "tuifw/harness.hpp"
#include "../tests/unit/review/log/advanced/view_tree.hpp"

// Live heap bytes, counted by every allocation of this program. The replaced operators pass
// to malloc and free, which GCC cannot tell from a mismatched pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<std::int64_t> g_live{0};
}
void* operator new(std::size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  g_live += static_cast<std::int64_t>(malloc_usable_size(p));
  return p;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  g_live -= static_cast<std::int64_t>(malloc_usable_size(p));
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using namespace vesk;
namespace fs = std::filesystem;

// The bytes of every text (str) in an object's dumped form, keys included.
constexpr const char* kTextBytes = R"PY(
from inspect_ai._record import dump
def _text_bytes(v):
    if isinstance(v, str):
        return len(v.encode("utf-8", "surrogatepass"))
    if isinstance(v, dict):
        return sum(_text_bytes(k) + _text_bytes(x) for k, x in v.items())
    if isinstance(v, (list, tuple)):
        return sum(_text_bytes(x) for x in v)
    return 0
def text_bytes(path):
    from vesk_inspect.log import read_eval_log
    log = read_eval_log(path)
    return [_text_bytes(dump(s)) for s in (log.samples or [])]
)PY";

struct Largest {
  std::shared_ptr<const inspect::log::EvalLog> log;
  std::size_t index = 0;
  std::int64_t text_bytes = 0;
  std::string path;
};

Largest* largest() {
  static Largest* found = [] {
    const char* fixtures = bench::fixtures_with_python("advanced_page.cpp");
    py::LockScope lock;
    PyObject* ns = PyModule_GetDict(PyImport_AddModule("__main__"));
    PyObject* r = PyRun_String(kTextBytes, Py_file_input, ns, ns);
    if (!r) {
      PyErr_Print();
      std::exit(2);
    }
    Py_DECREF(r);
    auto* out = new Largest;
    for (const auto& entry : fs::recursive_directory_iterator(fixtures)) {
      const auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".json" && ext != ".eval")) continue;
      auto sizes = py::call(PyDict_GetItemString(ns, "text_bytes"), {*py::str(entry.path().string())});
      if (!sizes.ok()) continue;
      for (Py_ssize_t i = 0; i < PyList_Size(sizes->get()); ++i) {
        const std::int64_t n = PyLong_AsLongLong(PyList_GetItem(sizes->get(), i));
        if (n > out->text_bytes) {
          out->text_bytes = n;
          out->index = static_cast<std::size_t>(i);
          out->path = entry.path().string();
        }
      }
    }
    auto log = inspect::log::read_log(out->path);
    if (!log.ok()) std::exit(2);
    out->log = std::make_shared<const inspect::log::EvalLog>(std::move(log).value());
    std::fprintf(stderr, "largest sample: %s #%zu, %lld bytes of text\n", out->path.c_str(), out->index,
                 static_cast<long long>(out->text_bytes));
    return out;
  }();
  return found;
}

void BM_BuildAdvancedPage(benchmark::State& state) {
  Largest* l = largest();
  review::screens::log::advanced::view::AdvancedView page;
  for (auto _ : state) {
    page.set_log_sample(l->log, l->index);
    benchmark::DoNotOptimize(page.page_layout().len());
  }
}
BENCHMARK(BM_BuildAdvancedPage)->Unit(benchmark::kMillisecond);

// The heap the built page holds as built and after a first frame at 200x60 (its wrapped lines
// too), then with every section opened and after a frame again, against the sample's text.
void BM_AdvancedPageMemory(benchmark::State& state) {
  Largest* l = largest();
  const auto per_text = [&](std::int64_t bytes) { return static_cast<double>(bytes) / static_cast<double>(l->text_bytes); };
  for (auto _ : state) {
    const std::int64_t before = g_live;
    auto page = std::make_unique<review::screens::log::advanced::view::AdvancedView>();
    page->set_log_sample(l->log, l->index);
    const std::int64_t built = g_live - before;
    tuifw::draw_view(*page, {200, 60});
    const std::int64_t drawn = g_live - before;
    review::testing::expand_all(page->page_layout());
    const std::int64_t opened = g_live - before;
    tuifw::draw_view(*page, {200, 60});
    const std::int64_t opened_drawn = g_live - before;
    state.counters["text_bytes"] = static_cast<double>(l->text_bytes);
    state.counters["built_per_text"] = per_text(built);
    state.counters["after_frame_per_text"] = per_text(drawn);
    state.counters["opened_per_text"] = per_text(opened);
    state.counters["opened_frame_per_text"] = per_text(opened_drawn);
  }
}
BENCHMARK(BM_AdvancedPageMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
