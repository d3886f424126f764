// The system's side of the companion's task module: discovering tasks, a task's full name,
// description and parsed docstring, running one task on one input and evaluating several.
// Every operation here needs the interpreter lock, held by the caller.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "error/error.hpp"
#include "inspect/log/eval_log.hpp"
#include "inspect/task/discovery.hpp"
#include "py/py.hpp"

namespace vesk::inspect::task {

// A discovered task.
struct TaskInfo {
  std::string file;
  std::string name;
  // The task's attributes; "description" and "__doc__" mean something to the system.
  py::Map<py::Any> attribs;

  // "{file}@{name}".
  std::string get_full_name() const;
  // The text of the "description" attribute, or none when there is none.
  std::optional<std::string> get_description() const;
};

inline const auto& py_record(TaskInfo*) {
  static const auto r = py::record("TaskInfo", py::field("file", &TaskInfo::file),
                                   py::field("name", &TaskInfo::name), py::field("attribs", &TaskInfo::attribs));
  return r;
}

// The tasks found under the search paths, in the companion's order, and the entries it
// passed over.
Result<Discovered<TaskInfo>> discover_tasks(const std::vector<std::string>& paths);
// The tasks found; each entry passed over is a warning (warn_skipped).
Result<std::vector<TaskInfo>> list_tasks(const std::vector<std::string>& paths);

// The task's parsed docstring: none when it has no text "__doc__" (the companion is not asked
// then), or when the companion finds nothing in it.
Result<std::optional<py::Docstring>> get_task_doc(const TaskInfo& task);

// The outcome of running one task: the log of the run.
struct TaskResult {
  log::EvalLog log;

  // The first sample of the log; an error to show when the log has none.
  Result<const log::EvalSample*> sample() const;
};

inline const auto& py_record(TaskResult*) {
  static const auto r = py::record("TaskResult", py::field("log", &TaskResult::log));
  return r;
}

// Runs the task `full_name` on one input with the companion and reads back the log of the run.
// `task_args` are "NAME=VALUE" texts; without a model the task's own is used; without a target
// the sample is not scored; `log_dir` none lets the framework choose. The companion's NoModel
// (or a subclass) gives the missing-model message as a General error; every other failure is
// the Python error. The outcome is logged at debug level.
Result<TaskResult> run_task(const std::string& full_name, const std::string& input,
                            const std::vector<std::string>& task_args, const std::optional<std::string>& model,
                            const std::optional<std::string>& target, const std::optional<std::string>& log_dir,
                            const std::vector<std::string>& tags);

// Evaluates the tasks (full names) with the models; the framework writes the logs into
// `log_dir`. `max_tasks` is passed on as the companion's tenth argument (the commands pass 4).
vesk::error::Status eval_tasks(const std::vector<std::string>& tasks, const std::vector<std::string>& models,
                         const std::vector<std::string>& task_args, const std::optional<std::string>& dataset,
                         std::optional<std::size_t> limit, const std::vector<std::string>& samples, bool shuffle,
                         const std::optional<std::string>& sandbox, std::optional<std::size_t> epochs,
                         std::size_t max_tasks, const std::string& log_dir);

}  // namespace vesk::inspect::task
