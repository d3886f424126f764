// Costs on hostile texts that once grew quadratically: wrapping a text of zero-width pieces
// and matching the framework's error patterns over openings that never close, each at
// 256 KB, 1 MB and 4 MB; and wrapping, breaking and measuring one line of 100 KB and 1 MB
// without a blank (base64-like, as images and tool outputs hold) at 80 columns. The time per
// byte should stay flat.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "commands/task/run.hpp"
#include "text/wrap.hpp"
#include "tuifw/measure.hpp"
#include "tuifw/text.hpp"

namespace {

using namespace vesk;

std::string repeated(std::string_view piece, std::size_t size) {
  std::string out;
  while (out.size() < size) out += piece;
  return out;
}

void BM_WrapZeroWidthPieces(benchmark::State& state) {
  const std::string text = repeated("\u0301\u200b", static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(text::wrap(text, 80));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_WrapZeroWidthPieces)->Arg(256 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

void BM_FrameworkErrorUnclosed(benchmark::State& state) {
  const std::string text = repeated("PrerequisiteError: [bold]ERROR[/bold]: a requires ",
                                    static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(commands::task::run::framework_error_message(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FrameworkErrorUnclosed)->Arg(256 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// Base64 of pseudo-random bytes: letters, digits, "+" and "/", never a blank.
std::string unbroken(std::size_t size) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out(size, 'A');
  std::uint32_t x = 12345;
  for (char& c : out) {
    x = x * 1664525u + 1013904223u;
    c = kDigits[x >> 26];
  }
  return out;
}

template <class F>
void run_unbroken(benchmark::State& state, F f) {
  const std::string text = unbroken(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) f(std::string_view(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_WrapLineUnbroken(benchmark::State& state) {
  run_unbroken(state, [](std::string_view t) {
    benchmark::DoNotOptimize(tuifw::wrap_line(t, 80, [](std::string_view s) { return tuifw::display_width(s); }));
  });
}
void BM_WrapLineBytesUnbroken(benchmark::State& state) {
  run_unbroken(state, [](std::string_view t) {
    benchmark::DoNotOptimize(tuifw::wrap_line(t, 80, [](std::string_view s) { return s.size(); }));
  });
}
// A styled text of the run in spans of `span` bytes, two styles in turn.
void wrap_styled_unbroken(benchmark::State& state, std::size_t span) {
  const std::string text = unbroken(static_cast<std::size_t>(state.range(0)));
  tuifw::StyledString s;
  for (std::size_t at = 0; at < text.size(); at += span)
    s.append(text.substr(at, span), at / span % 2 ? tuifw::Style(tuifw::Effect::Bold) : tuifw::Style::none());
  for (auto _ : state) benchmark::DoNotOptimize(tuifw::wrap_styled(s, 80, true));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
// In two spans; and in spans of 8 bytes, as a highlighted minified JSON is.
void BM_WrapStyledUnbroken(benchmark::State& state) {
  wrap_styled_unbroken(state, static_cast<std::size_t>(state.range(0)) / 2);
}
void BM_WrapStyledManySpansUnbroken(benchmark::State& state) { wrap_styled_unbroken(state, 8); }
void BM_OptimalFitUnbroken(benchmark::State& state) {
  run_unbroken(state, [](std::string_view t) { benchmark::DoNotOptimize(text::wrap(t, 80)); });
}
void BM_LineBreaksUnbroken(benchmark::State& state) {
  run_unbroken(state, [](std::string_view t) { benchmark::DoNotOptimize(tuifw::line_breaks(t)); });
}
// The last opportunity of every 80 bytes in turn, as a greedy wrapper asks.
void BM_LastLineBreakUnbroken(benchmark::State& state) {
  run_unbroken(state, [](std::string_view t) {
    tuifw::LineBreaks breaks(t);
    for (std::size_t at = 0; at < t.size(); at += 80) benchmark::DoNotOptimize(breaks.last(at, at + 80));
  });
}
void BM_MeasureUnbroken(benchmark::State& state) {
  run_unbroken(state, [](std::string_view t) {
    benchmark::DoNotOptimize(tuifw::display_width(t));
    benchmark::DoNotOptimize(tuifw::take_width(t, t.size() - 1));
    benchmark::DoNotOptimize(tuifw::truncate(t, 80));
  });
}
BENCHMARK(BM_WrapLineUnbroken)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapLineBytesUnbroken)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapStyledUnbroken)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapStyledManySpansUnbroken)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OptimalFitUnbroken)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineBreaksUnbroken)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastLineBreakUnbroken)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureUnbroken)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
