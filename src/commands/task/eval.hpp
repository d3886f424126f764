// `task eval` and the top-level `eval`: evaluate tasks over their datasets.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dialog/dialog.hpp"
#include "error/error.hpp"
#include "inspect/task/task.hpp"

namespace vesk::commands::task::eval {

struct Args {
  std::vector<std::string> tasks;
  std::vector<std::string> models;
  std::vector<std::string> task_args;
  std::optional<std::string> dataset;
  std::optional<std::size_t> limit;
  std::vector<std::string> samples;
  std::optional<std::string> sandbox;
  bool shuffle = false;
  std::optional<std::size_t> epochs;
  std::optional<std::string> path;
  bool yes = false;
  std::optional<std::filesystem::path> log_dir;
};

// Refuses --limit with --sample, text that is not UTF-8 and a log directory that cannot be
// written before anything is shown, then runs the dialog and prints its closing line.
error::Status main(Args args);

// Chooses the tasks and the models, shows the options, asks for confirmation (unless --yes)
// and evaluates; the framework writes the logs into `log_dir` (from `writable_log_dir`).
Result<dialog::DialogResult> eval_dialog(Args args, const std::string& log_dir);

// The lines of the "Additional options:" summary, unstyled, in order; empty when no option
// is worth showing.
std::vector<std::string> additional_options(const Args& args);

// The confirmation question for the chosen tasks (at least one), shown safely.
std::string confirm_question(const std::vector<inspect::task::TaskInfo>& tasks);

}  // namespace vesk::commands::task::eval
