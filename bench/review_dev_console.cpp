// The dev screen and the debug console: building the dev screen (10,100 sections, on a thread
// of its own: the time until it is ready), one frame of it at 160 x 50 after a scroll and
// after a section opens or closes, and
// frames of the console over 10,000 records with a filter in force (after a scroll, after one
// new record, and after a new filter).
#include <benchmark/benchmark.h>

#include <string>

#include "review/screens/console/screen.hpp"
#include "review/screens/dev.hpp"
#include "tuifw/harness.hpp"

namespace {

using namespace vesk;

void BM_DevScreenBuild(benchmark::State& state) {
  for (auto _ : state) {
    auto dev = std::make_unique<review::screens::dev::DevScreen>();
    benchmark::DoNotOptimize(&dev->scroll_view());  // waits for the build
    state.PauseTiming();
    dev.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DevScreenBuild)->Unit(benchmark::kMillisecond);

void BM_DevScreenFrameAfterScroll(benchmark::State& state) {
  tuifw::Harness h({160, 50});
  h.root().add_fullscreen_layer(std::make_unique<review::screens::dev::DevScreen>());
  h.render();
  bool down = true;
  for (auto _ : state) {
    h.key(down ? tuifw::Key::PageDown : tuifw::Key::PageUp);  // the event, then one frame
    down = !down;
  }
}
BENCHMARK(BM_DevScreenFrameAfterScroll)->Unit(benchmark::kMillisecond);

void BM_DevScreenFrameAfterToggle(benchmark::State& state) {
  tuifw::Harness h({160, 50});
  h.root().add_fullscreen_layer(std::make_unique<review::screens::dev::DevScreen>());
  h.render();
  h.key(tuifw::Key::Down);  // the focus on the first inner section
  for (auto _ : state) h.key(tuifw::Key::Enter);  // closes or opens it, then one frame
}
BENCHMARK(BM_DevScreenFrameAfterToggle)->Unit(benchmark::kMillisecond);

struct Console {
  tuifw::LogBuffer buffer{10'000};
  tuifw::Harness h{{160, 50}};
  Console() {
    for (int i = 0; i < 10'000; ++i) push(i);
    auto screen = std::make_unique<review::screens::console::screen::ConsoleScreen>(buffer);
    screen->set_filter("Record 1");  // about a tenth pass
    h.root().add_fullscreen_layer(std::move(screen));
    h.render();
  }
  void push(int i) {
    buffer.push({tuifw::LogLevel::Info, std::chrono::system_clock::now(),
                 "Record " + std::to_string(i) + ": vesk::py called read_eval_log(\"logs/2024-01-01_task_" +
                     std::to_string(i) + ".eval\", header_only=True) in 3 ms"});
  }
};

void BM_ConsoleFrameAfterScroll(benchmark::State& state) {
  Console c;
  bool up = true;
  for (auto _ : state) {
    c.h.key(up ? tuifw::Key::PageUp : tuifw::Key::PageDown);
    up = !up;
  }
}
BENCHMARK(BM_ConsoleFrameAfterScroll)->Unit(benchmark::kMillisecond);

void BM_ConsoleFrameAfterNewRecord(benchmark::State& state) {
  Console c;
  int i = 10'000;
  for (auto _ : state) {
    c.push(10 * i++);  // passes the filter; the oldest record leaves the full buffer
    c.h.render();
  }
}
BENCHMARK(BM_ConsoleFrameAfterNewRecord)->Unit(benchmark::kMillisecond);

void BM_ConsoleNewFilter(benchmark::State& state) {
  Console c;
  auto* screen = c.h.root().find_layer_from_back<review::screens::console::screen::ConsoleScreen>(0);
  bool flip = true;
  for (auto _ : state) {
    screen->set_filter(flip ? "record 2" : "RECORD 1");
    flip = !flip;
    c.h.render();
  }
}
BENCHMARK(BM_ConsoleNewFilter)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
