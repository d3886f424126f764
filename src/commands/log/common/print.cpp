/*
 * Turns logs into table rows by reading each header through the companion. The rows are rendered
 * either as the printed `log list` output or as the dialog's table of selected logs. Both paths
 * use read_row, which turns a failed header read into a flag and a row without header cells. Both
 * then use make_log_table to number and style the rows.
 */
#include "commands/log/common/print.hpp"

#include <cstdio>

#include "inspect/log/label.hpp"
#include "inspect/log/eval_log.hpp"
#include "logger/log.hpp"
#include "py/exception.hpp"
#include "term/size.hpp"
#include "term/style.hpp"
#include "util/util.hpp"

namespace vesk::commands::log::common {

constexpr std::string_view log_target = "vesk::commands::log::common";

namespace {

// The row of one log, its header read through the companion; `failed` is set when the header
// could not be read (the failure is logged).
template <class Log>
LogTableRow read_row(const Log& log, bool& failed) {
  // The header cells start empty and stay so when reading fails; make_log_table then shows them as
  // "?".
  LogTableRow row{log.log_id, log.task, log.mtime, std::nullopt};
  auto header = inspect::log::read_log_header(log.name);
  if (!header.ok()) {
    failed = true;
    LOG_ERROR("Error reading {}: {}", log.log_id, py::error_text(header.error()));
    return row;
  }
  const auto& h = header.value();
  // Model and dataset names are cut to 20 columns here, before the whole table is fitted. A
  // missing run type or dataset name becomes an empty cell.
  row.header = LogHeaderCells{std::string(inspect::log::run_type(h.eval.tags).value_or("")), std::string(inspect::log::text(h.status)),
                              util::fit_path_name(h.eval.model, 20),
                              h.eval.dataset.name ? util::fit_path_name(*h.eval.dataset.name, 20) : std::string()};
  return row;
}

}  // namespace

error::Status print_log_table(const std::vector<inspect::log::EvalLogInfo>& logs) {
  // One timestamp is taken for all rows, so every "Modified" cell is relative to the same moment.
  const auto now = rfc3339::Timestamp::now();
  bool failed = false;
  std::vector<LogTableRow> rows;
  rows.reserve(logs.size());
  for (const auto& log : logs) rows.push_back(read_row(log, failed));
  // An empty listing prints kNoLogsFound instead of a table that has only its header row.
  std::string out = rows.empty() ? std::string(kNoLogsFound) : make_log_table(rows, now).render(term::table_width());
  out += '\n';
  // The note is printed once after the table, however many headers failed.
  if (failed) out += term::on(term::Color::Red).paint(kLoadFailedNote) + "\n";
  return util::write_stdout(out);
}

std::string selected_log_table(const std::vector<SelectedLog>& logs, std::size_t width) {
  const auto now = rfc3339::Timestamp::now();
  bool failed = false;
  std::vector<LogTableRow> rows;
  rows.reserve(logs.size());
  for (const auto& log : logs) rows.push_back(read_row(log, failed));
  auto table = make_log_table(rows, now);
  table.fit(width);
  table.remove_column(0);
  return table.render();
}

}  // namespace vesk::commands::log::common
