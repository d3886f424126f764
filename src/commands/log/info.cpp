/*
 * Prints a table of facts about one log, chosen by a prefix of its ID. It starts Python and holds
 * its lock, resolves the log directory, and lists the logs with list_logs_filter(dir, true).
 * Exactly one log ID must start with the given text. The header of that log is then read and shown
 * as label/value rows, with the file and two IDs added under --verbose.
 */
#include "commands/log/info.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "commands/log/common/dir.hpp"
#include "commands/log/common/files.hpp"
#include "inspect/log/access.hpp"
#include "inspect/log/eval_log.hpp"
#include "py/call.hpp"
#include "py/object.hpp"
#include "table/table.hpp"
#include "term/safe.hpp"
#include "term/size.hpp"
#include "term/style.hpp"
#include "util/util.hpp"

namespace vesk::commands::log::info {

error::Status main(Args args) {
  VESK_TRY(py::start());
  py::LockScope lock;
  // Only reads: Ctrl-C ends it at once.
  py::InterruptsKeptByProcess interrupts;

  std::optional<std::filesystem::path> option;
  if (args.log_dir) option = std::filesystem::path(*args.log_dir);
  auto dir = VESK_TRY(common::cmd_resolve_log_dir(option));
  auto logs = VESK_TRY(inspect::log::list_logs_filter(dir, true));

  std::vector<const inspect::log::EvalLogInfo*> matches;
  for (const auto& log : logs)
    if (std::string_view(log.log_id).starts_with(args.id)) matches.push_back(&log);
  if (matches.empty())
    return Error::general("No logs matching '" + args.id + "'\n\nTry 'vesk log list' for a list of logs.");
  if (matches.size() > 1) {
    std::vector<std::string> ids;
    for (auto* m : matches) ids.push_back(m->log_id);
    // The IDs are sorted so the error lists them in a fixed order, whatever order the listing
    // returned them in.
    std::sort(ids.begin(), ids.end());
    std::string text = "More than one log matches '" + args.id + "': ";
    for (std::size_t i = 0; i < ids.size(); ++i) text += (i ? ", " : "") + ids[i];
    // Shown safely before wrapping, so that the lines are measured as they will show.
    text = util::wrap_map(term::shown_safely(text), term::prompt_width(),
                          [](std::string_view line) { return std::string(line); });
    return Error::general(text + "\n\nUse the full log ID instead.");
  }
  // Exactly one match is left at this point.
  const auto& listed = *matches.front();
  auto header = VESK_TRY(inspect::log::read_log_header(listed.name));

  std::vector<std::vector<std::string>> rows;
  rows.push_back({"Log", listed.log_id});
  rows.push_back({"Task", header.eval.task});
  // The creation time is shown as the time elapsed since now, not as a timestamp.
  rows.push_back({"Created", header.eval.created.to_human_since(rfc3339::Timestamp::now())});
  rows.push_back({"Status", std::string(inspect::log::text(header.status))});
  if (header.error) rows.push_back({"Error", header.error->message});
  rows.push_back({"Dataset", header.eval.dataset.name.value_or("")});
  const auto& ids = header.eval.dataset.sample_ids;
  // An empty cell means the header holds no sample IDs, which differs from "0" for an empty list.
  rows.push_back({"Samples", ids ? std::to_string(ids->size()) : std::string()});
  rows.push_back({"Model", header.eval.model});
  if (args.verbose) {
    // Verbose output needs a local path; a log without one fails the whole command instead of just
    // dropping the extra rows.
    auto path = common::local_path(listed.name);
    if (!path) return Error::general("local files only");
    rows.push_back({"File", util::lossy_text(util::relpath(*path).string())});
    rows.push_back({"Eval Id", header.eval.eval_id});
    rows.push_back({"Run Id", header.eval.run_id});
  }

  table::Table table(std::move(rows));
  table.set_column_style(0, term::dim());
  table.set_row_style(0, term::dim());
  // Row 0 holds the log ID and row 1 the task, so cells (0,1) and (1,1) pick out those two values.
  table.set_cell_style(0, 1, term::bright(term::Color::Cyan));
  table.set_cell_style(1, 1, term::bright(term::Color::Yellow));
  return util::write_stdout(table.render(term::table_width()) + "\n");
}

}  // namespace vesk::commands::log::info
