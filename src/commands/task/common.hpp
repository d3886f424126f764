// What the task commands share: finding the tasks along the search path, and choosing one
// task, several tasks or a model, by option, by the environment or by a prompt. None of these
// prints a closing line; the calling command ends its dialog itself.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error/error.hpp"
#include "inspect/task/task.hpp"

namespace vesk::commands::task {

using inspect::task::TaskInfo;

// The search paths: the entries of `path` (else TASKPATH) split at ":". Discovery names an
// entry that names nothing in a warning.
std::vector<std::string> search_paths(const std::optional<std::string>& path);

// For a listing, where nothing found is no failure: an entry of `path` that names nothing is
// an error naming it.
error::Status check_search_path(const std::optional<std::string>& path);

// The tasks found along `path` (else TASKPATH), in the order the companion gives them, under
// the spinner "Finding tasks" when `spinner` is set. The entries that discovery passed over
// are warnings, once the spinner is gone. Interpreter lock held.
Result<std::vector<TaskInfo>> list_tasks_impl(const std::optional<std::string>& path, bool spinner);

// One task: the first called `name` when a name is given, the only one found, or the one
// chosen in the prompt "Task:". With `yes` several tasks and no name are an error. With `show`
// discovery runs under its spinner and a task taken without the prompt is named in a step line.
// Interpreter lock held.
Result<TaskInfo> select_task_impl(const std::optional<std::string>& name,
                                  const std::optional<std::string>& path, bool yes, bool show);

// The same choice among tasks already found.
Result<TaskInfo> select_task_from(const std::vector<TaskInfo>& tasks,
                                  const std::optional<std::string>& name, bool yes, bool show);

// Several tasks, in discovery order: those called by any of `names`, else all of them when
// there is one or `yes` is set, else those chosen in the multi-select "Tasks:" (all selected at
// the start; choosing none cancels). Interpreter lock held.
Result<std::vector<TaskInfo>> select_tasks_dialog(const std::optional<std::string>& path,
                                                  const std::vector<std::string>& names, bool yes);

// The same choice among tasks already found.
Result<std::vector<TaskInfo>> select_tasks_from(const std::vector<TaskInfo>& tasks,
                                                const std::vector<std::string>& names, bool yes);

// The model: `model` when given, else VESK_MODEL, else INSPECT_EVAL_MODEL, offered as the
// default of the prompt "Model:" unless `yes` is set; none when nothing gives one and `yes` is
// set (the task's own model is then used).
Result<std::optional<std::string>> select_model_dialog(const std::optional<std::string>& model, bool yes);

// The directory the framework writes a run's or an evaluation's logs into, byte for byte:
// `log_dir` (else INSPECT_LOG_DIR, else VESK_LOG, else the nearest `logs` upward) resolved; a
// directory named by the option or the environment that cannot be resolved (normally: it does
// not exist yet) is passed on as named, for the framework to create; "logs" when nothing names
// one.
std::string log_dir_to_write(const std::optional<std::filesystem::path>& log_dir);

// `log_dir_to_write(log_dir)`, refused (before anything runs) when the framework could not
// write into it: "Logs directory '{dir}' is not a directory" when it, or the path to it, runs
// through something else; "... is a link to nothing" when it is a link whose target does not
// exist, "... is under a link to nothing" when the path to it runs through one; "... cannot
// be written: {reason}" when the directory (for a new one, the nearest one that exists above
// it) is not open to this user; "Logs directory '' does not exist" for the empty name, as the
// log commands say. `{dir}` is the directory as named (option or environment), else as found.
Result<std::string> writable_log_dir(const std::optional<std::filesystem::path>& log_dir);

// An option's text that the command hands to the framework: the option as written on the
// command line and its value.
struct OptionText {
  std::string_view option;
  const std::string* value;
};

// Refuses the first value that is not valid UTF-8, before anything runs: the framework would
// take it and fail only when it writes the log. "--model is not valid UTF-8: \"m\uFFFD\"".
error::Status require_text(const std::vector<OptionText>& texts);

// The values shown safely, each dim, one per line.
std::string list_value(const std::vector<std::string>& values);

}  // namespace vesk::commands::task
