// The sample page of the log screen: building it for the largest sample of the shared fixture
// logs, building and drawing it (200 x 60) for a sample whose input and output each hold 1 MB of
// text; for a sample whose input is 1 MB without a blank, its first frame and the advanced page
// built and drawn; and the first frame for a task name without a blank.
//
// Run from the project's root:
//   PYTHONPATH=python:python/standin VESK_FIXTURES=../shared/fixtures/inspect-logs build/bench/sample_page
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "inspect/log/access.hpp"
#include "large_log.hpp"
#include "py/py.hpp"
#include "review/screens/log/advanced/view.hpp"
#include "review/screens/log/simplified/view.hpp"
#include "tuifw/harness.hpp"

namespace {

using namespace vesk;
using review::screens::log::simplified::view::SampleView;

// The fixture log and sample that take longest to build, found by building each 20 times.
struct Largest {
  inspect::log::EvalLog log;
  std::size_t sample = 0;
  std::string name;
};

const Largest& largest() {
  static const Largest* found = [] {
    const char* fixtures = bench::fixtures_with_python("sample_page.cpp");
    auto* best = new Largest;
    double slowest = -1;
    py::LockScope lock;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fixtures)) {
      const auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".json" && ext != ".eval")) continue;
      auto log = inspect::log::read_log(entry.path().string());
      if (!log.ok() || !log->samples) continue;
      for (std::size_t i = 0; i < log->samples->size(); ++i) {
        SampleView view;
        auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < 20; ++k) view.set_log_sample(*log, i, true);
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (took > slowest) {
          slowest = took;
          best->log = *log;
          best->sample = i;
          best->name = entry.path().filename().string();
        }
      }
    }
    return best;
  }();
  return *found;
}

void BM_BuildLargestFixtureSample(benchmark::State& state) {
  const auto& l = largest();
  state.SetLabel(l.name + " sample " + std::to_string(l.sample));
  SampleView view;
  for (auto _ : state) view.set_log_sample(l.log, l.sample, true);
}
BENCHMARK(BM_BuildLargestFixtureSample)->Unit(benchmark::kMicrosecond);

// The same on a page shown at 200 x 60, with every section laid out again.
void BM_RebuildShownLargestFixtureSample(benchmark::State& state) {
  const auto& l = largest();
  tuifw::Harness h({200, 60});
  auto v = std::make_unique<SampleView>();
  auto* view = v.get();
  h.root().add_fullscreen_layer(std::move(v));
  view->set_log_sample(l.log, l.sample, true);
  h.render();
  for (auto _ : state) {
    view->set_log_sample(l.log, l.sample, false);
    h.render();
  }
}
BENCHMARK(BM_RebuildShownLargestFixtureSample)->Unit(benchmark::kMicrosecond);

// A log of one sample whose input is `input` and whose output is `output`.
inspect::log::EvalLog* log_of(std::string input, std::string output) {
  auto* out = new inspect::log::EvalLog{};
  out->status = inspect::log::EvalStatus::Success;
  inspect::log::EvalSample sample{};
  sample.id = 1;
  sample.input = inspect::log::SampleInput(std::move(input));
  inspect::model::ChatCompletionChoice choice{};
  choice.message.base.content = std::move(output);
  sample.output.choices.push_back(std::move(choice));
  out->samples = std::vector<inspect::log::EvalSample>{std::move(sample)};
  return out;
}

// A log of one sample whose input and output are each about 1 MB of prose in lines of 80 to 200
// characters, with a long unbroken run too.
const inspect::log::EvalLog& megabyte_log() {
  static const inspect::log::EvalLog* log = [] {
    std::string text;
    const std::string words = "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor ";
    for (std::size_t line = 0; text.size() < (1u << 20); ++line) {
      for (std::size_t i = 0; i < 1 + line % 3; ++i) text += words;
      text += line % 97 == 0 ? std::string(500, 'x') + "\n" : "\n";
    }
    return log_of(text, text);
  }();
  return *log;
}

// A log of one sample whose input is 1 MB of base64-like text without a blank.
const inspect::log::EvalLog& unbroken_log() {
  static const inspect::log::EvalLog* log = [] {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text(1u << 20, 'A');
    std::uint32_t x = 12345;
    for (char& c : text) {
      x = x * 1664525u + 1013904223u;
      c = kDigits[x >> 26];
    }
    return log_of(std::move(text), "done");
  }();
  return *log;
}

// Building the page on a page not shown yet.
void BM_BuildMegabyteSample(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto view = std::make_unique<SampleView>();
    state.ResumeTiming();
    view->set_log_sample(megabyte_log(), 0, true);
    state.PauseTiming();
    view.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildMegabyteSample)->Unit(benchmark::kMillisecond);

// Building it again on a page shown at 200 x 60, as moving to another sample does: the old
// sections are dropped and the new ones laid out to scroll to the remembered section.
void BM_RebuildShownMegabyteSample(benchmark::State& state) {
  tuifw::Harness h({200, 60});
  auto v = std::make_unique<SampleView>();
  auto* view = v.get();
  h.root().add_fullscreen_layer(std::move(v));
  view->set_log_sample(megabyte_log(), 0, true);
  h.render();
  for (auto _ : state) view->set_log_sample(megabyte_log(), 0, false);
}
BENCHMARK(BM_RebuildShownMegabyteSample)->Unit(benchmark::kMillisecond);

// The first frame of a page just built: every text is wrapped at the width.
void BM_FirstFrameMegabyteSample(benchmark::State& state) {
  tuifw::Harness h({200, 60});
  for (auto _ : state) {
    state.PauseTiming();
    (void)h.root().pop_layer();
    auto v = std::make_unique<SampleView>();
    v->set_log_sample(megabyte_log(), 0, true);
    h.root().add_fullscreen_layer(std::move(v));
    state.ResumeTiming();
    h.render();
  }
}
BENCHMARK(BM_FirstFrameMegabyteSample)->Unit(benchmark::kMillisecond);

// A later frame of the same page, as after a key that changes nothing.
void BM_NextFrameMegabyteSample(benchmark::State& state) {
  tuifw::Harness h({200, 60});
  auto v = std::make_unique<SampleView>();
  v->set_log_sample(megabyte_log(), 0, true);
  h.root().add_fullscreen_layer(std::move(v));
  h.render();
  for (auto _ : state) h.render();
}
BENCHMARK(BM_NextFrameMegabyteSample)->Unit(benchmark::kMillisecond);

// The first frame of a page (80 x 24) whose task name is one run of `range(0)` characters without
// a blank: the log header measures it once per width it is asked at.
void BM_FirstFrameLongTaskName(benchmark::State& state) {
  inspect::log::EvalLog log{};
  log.status = inspect::log::EvalStatus::Success;
  log.eval.task = std::string(static_cast<std::size_t>(state.range(0)), 't');
  log.eval.model = "mockllm/model";
  log.samples = std::vector<inspect::log::EvalSample>(1);
  tuifw::Harness h({80, 24});
  for (auto _ : state) {
    state.PauseTiming();
    (void)h.root().pop_layer();
    auto v = std::make_unique<SampleView>();
    v->set_log_sample(log, 0, true);
    h.root().add_fullscreen_layer(std::move(v));
    state.ResumeTiming();
    h.render();
  }
}
BENCHMARK(BM_FirstFrameLongTaskName)->Arg(3'000)->Arg(30'000)->Unit(benchmark::kMillisecond);

// The first frame of the page for the sample of 1 MB without a blank.
void BM_FirstFrameUnbrokenSample(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto view = std::make_unique<SampleView>();
    view->set_log_sample(unbroken_log(), 0, true);
    state.ResumeTiming();
    benchmark::DoNotOptimize(tuifw::draw_view(*view, {200, 60}));
  }
}
BENCHMARK(BM_FirstFrameUnbrokenSample)->Unit(benchmark::kMillisecond);

// The advanced page built and drawn.
void BM_FirstFrameUnbrokenAdvancedPage(benchmark::State& state) {
  static const auto held = std::make_shared<const inspect::log::EvalLog>(unbroken_log());
  for (auto _ : state) {
    auto page = std::make_unique<review::screens::log::advanced::view::AdvancedView>();
    page->set_log_sample(held, 0);
    benchmark::DoNotOptimize(tuifw::draw_view(*page, {200, 60}));
    state.PauseTiming();
    page.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstFrameUnbrokenAdvancedPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
