// Costs on hostile texts that once grew quadratically: wrapping a text of zero-width pieces
// and matching the framework's error patterns over openings that never close, each at
// 256 KB, 1 MB and 4 MB (the time per byte should stay flat).
#include <benchmark/benchmark.h>

#include <string>

#include "commands/task/run.hpp"
#include "text/wrap.hpp"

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

}  // namespace

BENCHMARK_MAIN();
