// Frame cost of the UI framework on a large tree: a scroll view over 100 page layouts of 100
// padded plain text views each (the shape of the dev screen), drawn on a 120 x 40 screen,
// and the escape sequences of a full frame and of a one-cell change.
#include <benchmark/benchmark.h>

#include <string>

#include "tui/views/page_layout.hpp"
#include "tui/views/plain_text.hpp"
#include "tui/views/scroll_view.hpp"
#include "tuifw/harness.hpp"
#include "tuifw/runner.hpp"
#include "tuifw/views/misc.hpp"

namespace {

using namespace vesk;

std::unique_ptr<tui::views::scroll_view::ScrollView> big_tree() {
  std::string filler = std::string(684, 'a') + "\n" + std::string(862, 'b');
  auto outer = std::make_unique<tui::views::page_layout::PageLayout>();
  for (int a = 0; a < 100; ++a) {
    auto inner = std::make_unique<tui::views::page_layout::PageLayout>();
    for (int i = 0; i < 100; ++i)
      inner->add_child(tuifw::PaddedView::lrtb(3, 1, 0, 0,
                                               std::make_unique<tui::views::plain_text::PlainTextView>(filler, false)));
    outer->add_child(tuifw::PaddedView::lrtb(3, 0, 0, 0, std::move(inner)));
  }
  return std::make_unique<tui::views::scroll_view::ScrollView>(tuifw::ResizedView::full_width(std::move(outer)));
}

void BM_FrameOfLargeTree(benchmark::State& state) {
  tuifw::Harness h({120, 40});
  h.root().add_fullscreen_layer(big_tree());
  for (auto _ : state) h.render();
}
BENCHMARK(BM_FrameOfLargeTree)->Unit(benchmark::kMillisecond);

void BM_FullFrameEscapes(benchmark::State& state) {
  tuifw::Harness h({120, 40});
  h.root().add_fullscreen_layer(big_tree());
  h.render();
  for (auto _ : state) benchmark::DoNotOptimize(tuifw::render_diff(nullptr, h.grid(), true));
}
BENCHMARK(BM_FullFrameEscapes)->Unit(benchmark::kMicrosecond);

void BM_OneCellDiff(benchmark::State& state) {
  tuifw::Grid a({120, 40}), b({120, 40});
  tuifw::Theme t;
  tuifw::Printer(b, t).print({60, 20}, "x");
  for (auto _ : state) benchmark::DoNotOptimize(tuifw::render_diff(&a, b, false));
}
BENCHMARK(BM_OneCellDiff)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
