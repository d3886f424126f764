// GCC 12 warns falsely about moving variants that hold containers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Opening the large log of bench/large_log.py on the log screen: reading it whole, building both
// pages for its first sample and drawing the first frame; then moving to the next sample (both
// pages rebuilt, one frame). The same for the log of bench/large_log.py whose task name and
// first input are long runs without a blank (going round its ten samples), and for the log of a
// long agent run of bench/agent_log.py (going round its three samples), whose last model event's
// Input is also opened on the advanced page.
//
// Run from the project's root:
//   PYTHONPATH=python:python/standin VESK_FIXTURES=../shared/fixtures/inspect-logs build/bench/log_open
// `build/bench/log_open --once LOG` opens LOG once and ends: bench/log_open.py runs it as a whole
// process beside a plain Python process reading the same log.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "large_log.hpp"
#include "py/py.hpp"
#include "review/screens/log/advanced/view.hpp"
#include "review/screens/log/screen.hpp"
#include "review/theme.hpp"
#include "tuifw/harness.hpp"
#include "../tests/unit/review/log/advanced/view_tree.hpp"

namespace {

using namespace vesk;
using review::screens::log::screen::LogScreen;

constexpr int kSamples = 3000;

// The log screen alone on a 120 x 40 harness.
struct Opened {
  tuifw::Harness harness{tuifw::Vec2{120, 40}};
  LogScreen* screen = nullptr;

  Opened() {
    harness.root().set_theme(review::theme::theme());
    auto s = std::make_unique<LogScreen>();
    screen = s.get();
    harness.root().add_fullscreen_layer(std::move(s));
  }
  // Reads the log and draws the first frame; false when the log could not be read.
  bool open(const std::string& path) {
    screen->set_log_location(path);
    harness.render();
    return screen->log() != nullptr;
  }
};

const std::string& large_path() {
  static const std::string path = [] {
    const char* fixtures = bench::fixtures_with_python("log_open.cpp");
    py::LockScope lock;
    return bench::make_large_log(fixtures, kSamples);
  }();
  return path;
}

void BM_OpenLog(benchmark::State& state) {
  const std::string& path = large_path();
  for (auto _ : state) {
    auto opened = std::make_unique<Opened>();
    if (!opened->open(path)) state.SkipWithError("log not read");
    state.PauseTiming();  // dropping the log is not part of opening it
    opened.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenLog)->Unit(benchmark::kMillisecond)->Iterations(3);

// Going round the samples of the log at `path`, each shown on both pages and drawn once.
void next_sample(benchmark::State& state, const std::string& path, std::size_t samples) {
  Opened opened;
  if (!opened.open(path)) {
    state.SkipWithError("log not read");
    return;
  }
  std::size_t next = 0;
  for (auto _ : state) {
    next = (next + 1) % samples;
    opened.screen->goto_sample(next);
    opened.harness.render();
  }
}

void BM_NextSample(benchmark::State& state) { next_sample(state, large_path(), kSamples); }
BENCHMARK(BM_NextSample)->Unit(benchmark::kMillisecond);

const std::string& unbroken_path() {
  static const std::string path = [] {
    const char* fixtures = bench::fixtures_with_python("log_open.cpp");
    py::LockScope lock;
    return bench::make_unbroken_log(fixtures);
  }();
  return path;
}

void BM_OpenUnbrokenLog(benchmark::State& state) {
  const std::string& path = unbroken_path();
  for (auto _ : state) {
    auto opened = std::make_unique<Opened>();
    if (!opened->open(path)) state.SkipWithError("log not read");
    state.PauseTiming();
    opened.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenUnbrokenLog)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NextSampleUnbroken(benchmark::State& state) { next_sample(state, unbroken_path(), 10); }
BENCHMARK(BM_NextSampleUnbroken)->Unit(benchmark::kMillisecond);

// The log of a long agent run (bench/agent_log.py): three samples of 800 turns with call records.
constexpr int kAgentTurns = 800;
constexpr int kAgentSamples = 3;

const std::string& agent_path() {
  static const std::string path = [] {
    const char* fixtures = bench::fixtures_with_python("log_open.cpp");
    py::LockScope lock;
    std::vector<py::Object> more;
    more.push_back(*py::integer(kAgentTurns));
    more.push_back(*py::integer(kAgentSamples));
    return bench::make_log("agent_log", "make_agent_log", fixtures, std::move(more));
  }();
  return path;
}

void BM_NextSampleAgent(benchmark::State& state) { next_sample(state, agent_path(), kAgentSamples); }
BENCHMARK(BM_NextSampleAgent)->Unit(benchmark::kMillisecond);

// The only section titled `title` in the made part of `view`'s tree (the last of several when
// `last`), opened.
review::components::toggle::ToggleViewBase* open_section(tuifw::View& view, std::string_view title, bool last = false) {
  auto found = review::testing::find_sections(view, title);
  if (found.empty()) return nullptr;
  auto* section = last ? found.back() : found.front();
  section->set_expanded(true);
  return section;
}

// On the advanced page: Events and the last model event open, then opening that event's Input
// (the whole conversation but its last turn: 1,599 messages) and drawing the next frame.
void BM_OpenInputAgent(benchmark::State& state) {
  Opened opened;
  if (!opened.open(agent_path())) {
    state.SkipWithError("log not read");
    return;
  }
  opened.screen->set_active(LogScreen::kAdvancedPage);
  auto& page = opened.screen->advanced_view().page_layout();
  for (auto _ : state) {
    state.PauseTiming();
    opened.screen->goto_sample(0);
    review::components::toggle::ToggleViewBase* model = nullptr;
    if (open_section(page, "Events")) model = open_section(page, "model", true);
    opened.harness.render();
    auto inputs = model ? review::testing::find_sections(model->body_view(), "Input")
                        : std::vector<review::components::toggle::ToggleViewBase*>{};
    if (inputs.size() != 1 || inputs[0]->body_made()) {
      state.SkipWithError("no model event with its Input closed");
      return;
    }
    auto* input = inputs[0];
    state.ResumeTiming();
    input->set_expanded(true);
    opened.harness.render();
  }
}
BENCHMARK(BM_OpenInputAgent)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
    if (!py::start().ok()) return 2;
    auto* opened = new Opened;
    const bool ok = opened->open(argv[2]);
    // Ends without taking the log down again: the figure is the opening alone.
    std::fflush(nullptr);
    std::_Exit(ok ? 0 : 1);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
