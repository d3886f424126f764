// The confirm-and-apply dialog behind delete, purge and restore, and the steps those three
// commands share around it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/log/common/spec.hpp"
#include "commands/log/common/targets.hpp"
#include "dialog/dialog.hpp"
#include "error/error.hpp"

namespace vesk::commands::log::common {

struct LogOpResult {
  std::size_t count = 0;  // the selected logs that the operation changed
};

// Applied to each selected log: whether it changed the log, or an error.
using LogOp = std::function<Result<bool>(const SelectedLog&)>;
// The confirmation question for the selected logs (never empty).
using LogOpPrompt = std::function<std::string(const std::vector<SelectedLog>&)>;

// Lists the logs of a directory, selects them by specs, shows them and asks, then applies
// one operation to each.
struct LogOpDialog {
  std::string title;
  std::string log_dir = "logs";
  std::vector<LogSpec> specs;  // empty: every listed log
  LogOpPrompt prompt;          // empty: "Continue?"
  bool list_active = true;     // false lists the soft-deleted logs
  bool confirm = true;

  explicit LogOpDialog(std::string title) : title(std::move(title)) {}

  // Intro line, listing and selection; the table of the selected logs and the question when
  // confirming; then `op` on each selected log in list order, stopping at the first error.
  // Takes the interpreter lock after the intro line and holds it to the end.
  Result<LogOpResult> run(const LogOp& op) &&;
};

struct LogOpSuccessMap {
  // The closing message built from the count of a dialog that succeeded, or its error
  // unchanged (the builder is not called then).
  static Result<dialog::DialogResult> on_success(Result<LogOpResult> result,
                                                 const std::function<std::string(std::size_t)>& message);
};

// "log" for 1, "logs" for any other count.
std::string_view count_word(std::size_t count);
// The count and its word: "1 log", "3 logs".
std::string count_logs(std::size_t count);

// What one of delete, purge and restore puts into the shared steps.
struct LogCommand {
  std::string title;
  bool list_active = true;
  std::function<std::string(std::size_t count)> question;
  LogOp op;
  std::string ending;  // of the closing message, e.g. " deleted"
};

// Requires targets or `all` ("--all flag must be provided if there is no target"), parses
// the targets, resolves the log directory, runs the dialog and ends with the closing line.
error::Status run_log_command(const Targets& targets, LogCommand command);

}  // namespace vesk::commands::log::common
