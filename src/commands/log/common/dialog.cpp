/*
 * Runs the steps shared by the log delete, purge and restore commands. run_log_command checks and
 * parses the targets, resolves the log directory and fills a LogOpDialog. The dialog's run lists
 * the logs, selects them by spec, may show a table and ask for confirmation, then applies the
 * operation to each log. The count of changed logs becomes the closing message through
 * LogOpSuccessMap and the dialog result handler.
 */
#include "commands/log/common/dialog.hpp"

#include "commands/log/common/dir.hpp"
#include "commands/log/common/print.hpp"
#include "commands/log/common/select.hpp"
#include "inspect/log/access.hpp"
#include "prompt/prompt.hpp"
#include "prompt/spinner.hpp"
#include "py/call.hpp"
#include "py/object.hpp"
#include "term/size.hpp"
#include "term/style.hpp"
#include "util/util.hpp"

namespace vesk::commands::log::common {

Result<LogOpResult> LogOpDialog::run(const LogOp& op) && {
  VESK_TRY(prompt::intro(prompt::Text(term::bold(), title)));
  VESK_TRY(py::start());
  py::LockScope lock;
  // Nothing is changed before the confirmation: Ctrl-C while the logs are read ends at once.
  py::InterruptsKeptByProcess interrupts;

  prompt::Spinner spinner;
  spinner.start("Loading log information");
  auto listed = VESK_TRY(inspect::log::list_logs_filter(log_dir, list_active));
  spinner.clear();

  auto selected = VESK_TRY(LogSelect::select_logs(listed, specs));
  // With `--all`, an empty directory selects nothing, because an open range starting at 1 is
  // skipped when there are no logs. That case ends here as an error, not as a count of zero.
  if (selected.empty()) return Error::general("Log(s) not found");

  if (confirm) {
    // A table shows its cells safely.
    VESK_TRY(prompt::remark(prompt::Text::shown_already(selected_log_table(selected, term::table_width()))));
    std::string question = prompt ? prompt(selected) : std::string("Continue?");
    // Wraps the question to the prompt width; the identity mapper leaves each wrapped line as it
    // is.
    question = util::wrap_map(question, term::prompt_width(), [](std::string_view line) { return std::string(line); });
    // The answer defaults to no, so pressing Enter cancels.
    bool yes = VESK_TRY(prompt::Confirm(question).initial_value(false).interact());
    if (!yes) return Error::canceled();
  }

  LogOpResult result;
  // Only operations that report a change add to the count; a soft delete of an already
  // soft-deleted log is not counted. The first error stops the loop, and logs changed before it
  // stay changed.
  for (const auto& log : selected)
    if (VESK_TRY(op(log))) ++result.count;
  return result;
}

Result<dialog::DialogResult> LogOpSuccessMap::on_success(Result<LogOpResult> result,
                                                         const std::function<std::string(std::size_t)>& message) {
  if (!result.ok()) return std::move(result).error();
  return dialog::DialogResult{message(result->count)};
}

std::string_view count_word(std::size_t count) { return count == 1 ? "log" : "logs"; }
std::string count_logs(std::size_t count) { return std::to_string(count) + " " + std::string(count_word(count)); }

error::Status run_log_command(const Targets& targets, LogCommand command) {
  if (targets.specs.empty() && !targets.all)
    return Error::general("--all flag must be provided if there is no target");
  std::vector<LogSpec> specs;
  specs.reserve(targets.specs.size());
  for (const auto& t : targets.specs) specs.push_back(VESK_TRY(LogSpec::from_str(t)));

  LogOpDialog dialog(command.title);
  auto dir = VESK_TRY(cmd_resolve_log_dir(targets.log_dir));
  dialog.log_dir = std::move(dir);
  dialog.specs = std::move(specs);
  dialog.list_active = command.list_active;
  dialog.confirm = !targets.yes;
  // Turns the command's count-based question into the prompt's signature, copying the function so
  // the lambda does not refer to `command`.
  dialog.prompt = [question = command.question](const std::vector<SelectedLog>& logs) {
    return question(logs.size());
  };

  auto outcome = std::move(dialog).run(command.op);
  return dialog::handle_dialog_result(LogOpSuccessMap::on_success(
      std::move(outcome), [&](std::size_t count) {
        return count_logs(count) + command.ending;
      }));
}

}  // namespace vesk::commands::log::common
