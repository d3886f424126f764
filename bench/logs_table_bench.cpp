// GCC 12 warns falsely about moving variants that hold containers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// One frame of the logs table with 1,000 logs: what moving the selection costs once the
// logs are loaded (the cells are formatted again, the logs are not read again).
#include <benchmark/benchmark.h>

#include "review/screens/logs/view.hpp"
#include "rfc3339/rfc3339.hpp"
#include "tuifw/grid.hpp"
#include "tuifw/printer.hpp"

namespace {

using namespace vesk;
using review::screens::logs::view::Col;
using review::screens::logs::view::LogsTable;

std::vector<inspect::log::EvalLog> logs(std::size_t n) {
  std::vector<inspect::log::EvalLog> out;
  for (std::size_t i = 0; i < n; ++i) {
    inspect::log::EvalLog log;
    // task_id is built from i and is never repeated, while other fields repeat in cycles. For
    // example, i = 123 gives task "task12", "dataset2", 23 sample ids, accuracy 0.23, and created
    // 123 minutes after the base time.
    log.eval.task_id = "id" + std::to_string(i) + "xxxxxxxxxxxxxxxxxx";
    log.eval.task = "task" + std::to_string(i % 37);
    log.eval.tags = std::vector<std::string>{"type:eval"};
    log.eval.model = "openai/gpt-4o-mini";
    log.eval.dataset.name = "dataset" + std::to_string(i % 11);
    log.eval.dataset.sample_ids = std::vector<inspect::log::SampleId>(i % 50, inspect::log::SampleId(1));
    log.eval.created = py::EpochMillis(rfc3339::Timestamp::from_millis(1'700'000'000'000 + 60'000 * static_cast<std::int64_t>(i)));
    inspect::log::EvalResults results;
    inspect::log::EvalScore score;
    inspect::log::EvalMetric metric;
    metric.name = "accuracy";
    metric.value = inspect::log::MetricVal(static_cast<double>(i % 100) / 100.0);
    score.metrics.emplace("accuracy", metric);
    results.scores.push_back(score);
    log.results = results;
    out.push_back(std::move(log));
  }
  return out;
}

void BM_LogsTableFrame(benchmark::State& state) {
  LogsTable table;
  for (auto [c, t] : {std::pair{Col::Id, "Id"}, {Col::Task, "Task"}, {Col::Type, "Type"}, {Col::Status, "Status"},
                      {Col::Model, "Model"}, {Col::Dataset, "Dataset"}, {Col::Score, "Score"},
                      {Col::Samples, "Samples"}, {Col::Created, "Created"}})
    table.col(c, t);
  // Sorted by Created descending, so the newest log (the highest i) comes first.
  table.set_sort(review::components::table::Direction::Descending, Col::Created);
  // range(0) is the count given by Arg below: 1,000 logs.
  table.set_items(logs(static_cast<std::size_t>(state.range(0))));
  const tuifw::Vec2 size{160, 38};
  tuifw::Grid grid;
  grid.resize(size);
  const auto theme = tuifw::Theme::terminal_default();
  const auto down = tuifw::Event::key_event(tuifw::Key::Down);
  // One layout before the loop, so the first timed frame is not the table's first layout.
  table.layout(size);
  for (auto _ : state) {
    // Each iteration moves the selection down one row, then lays out and draws the whole 160 x 38
    // grid. Once the selection reaches the last row, further Down keys may no longer move it.
    table.on_event(down);
    table.layout(size);
    table.draw(tuifw::Printer(grid, theme));
  }
}
BENCHMARK(BM_LogsTableFrame)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
