/*
 * Connects task work to the companion Python module vesk_inspect.task. Discovery, docstring
 * parsing, single runs and batch evaluation each call one of its functions and read the returned
 * object back into C++ types. run_task logs its raw outcome at debug level before inspecting it,
 * and turns the companion's NoModel exception into the missing-required-model error. The NoModel
 * class is looked up on first need and then reused.
 */
#include "inspect/task/task.hpp"

#include <utility>
#include <variant>

#include "debug/debug.hpp"
#include "inspect/log/queries.hpp"
#include "logger/log.hpp"

namespace vesk::inspect::task {

namespace {

constexpr const char* kModule = "vesk_inspect.task";
constexpr std::string_view log_target = "vesk::inspect::task";

// A text written into debug text as it stands.
struct Verbatim {
  std::string text;
};
// Writing the text raw keeps an existing repr from being quoted and escaped a second time.
void debug_fmt(debug::Formatter& f, const Verbatim& v) { f.raw(v.text); }

struct PyErrText {
  Verbatim type;
  Verbatim value;
  std::optional<std::string> traceback;
};
// The exception's type and value are already repr texts, so they go in verbatim; the traceback
// stays optional.
void debug_fmt(debug::Formatter& f, const PyErrText& e) {
  f.record("PyErr").field("type", e.type).field("value", e.value).field("traceback", e.traceback).finish();
}

// The debug record of a run's outcome: Ok with the returned object's repr, or Err with the
// exception.
std::string outcome_text(const Result<py::Object>& outcome) {
  debug::Formatter f(false);
  if (outcome.ok()) {
    f.kind("Ok", Verbatim{py::repr_text(outcome->get())});
  } else if (const py::PyException* ex = py::as_exception(outcome.error())) {
    f.kind("Err", PyErrText{{py::exception_type_repr(*ex)}, {py::exception_repr(*ex)}, py::exception_traceback(*ex)});
  } else {
    f.kind("Err", Verbatim{outcome.error().display()});
  }
  return std::move(f).text();
}

// The companion's NoModel class, imported once and kept.
Result<PyObject*> no_model_class() {
  // The class reference is released from its owner and never dropped, so it lives for the rest of
  // the process. If the import or lookup fails, kept stays null and the next call tries again.
  static PyObject* kept = nullptr;
  if (!kept) {
    py::Object module = VESK_TRY(py::import(kModule));
    py::Object cls = VESK_TRY(py::get_attr(module.get(), "NoModel"));
    kept = cls.release();
  }
  return kept;
}

}  // namespace

// For example, file "tasks.py" and name "hello" give "tasks.py@hello".
std::string TaskInfo::get_full_name() const { return file + "@" + name; }

// A missing description attribute gives no description; a present one is rendered by
// log::text_form whatever its value type.
std::optional<std::string> TaskInfo::get_description() const {
  const auto it = attribs.find("description");
  if (it == attribs.end()) return std::nullopt;
  return log::text_form(it->second);
}

Result<Discovered<TaskInfo>> discover_tasks(const std::vector<std::string>& paths) {
  py::Object listed = VESK_TRY(py::py_call(kModule, "list_tasks", paths));
  return split_discovered<TaskInfo>(listed.get());
}

// Entries that were passed over are only logged as warnings; the caller receives just the found
// tasks.
Result<std::vector<TaskInfo>> list_tasks(const std::vector<std::string>& paths) {
  auto listed = VESK_TRY(discover_tasks(paths));
  warn_skipped(listed.skipped);
  return std::move(listed.found);
}

// A missing __doc__, or one that is not a string, gives an empty optional rather than an error;
// only a string is sent to the companion's parse_task_doc.
Result<std::optional<py::Docstring>> get_task_doc(const TaskInfo& task) {
  const auto it = task.attribs.find("__doc__");
  if (it == task.attribs.end()) return std::optional<py::Docstring>();
  const auto* text = std::get_if<py::Any::Str>(&it->second.value);
  if (!text) return std::optional<py::Docstring>();
  std::vector<py::Object> args;
  args.push_back(VESK_TRY(py::str(text->value)));
  py::Object doc = VESK_TRY(py::call_function(kModule, "parse_task_doc", std::move(args)));
  return py::extract<std::optional<py::Docstring>>(doc.get());
}

// Only the first sample of the log is returned; a log with no sample list, or an empty one, is an
// error.
Result<const log::EvalSample*> TaskResult::sample() const {
  if (!log.samples || log.samples->empty()) return Error::general("The log of the run has no samples");
  return &log.samples->front();
}

Result<TaskResult> run_task(const std::string& full_name, const std::string& input,
                            const std::vector<std::string>& task_args, const std::optional<std::string>& model,
                            const std::optional<std::string>& target, const std::optional<std::string>& log_dir,
                            const std::vector<std::string>& tags) {
  py::Object module = VESK_TRY(py::import(kModule));
  py::Object run = VESK_TRY(py::get_attr(module.get(), "run_task"));
  auto args = VESK_TRY(py::arguments(full_name, input, task_args, model, target, log_dir, tags));
  // The outcome is kept as a Result instead of being returned on failure at once, so it can be
  // logged and its exception inspected first.
  Result<py::Object> outcome = py::call(run.get(), std::move(args));

  // The global level is checked first so outcome_text, which builds a repr, is not computed when
  // debug output is off.
  if (logger::level_enabled(logger::Level::Debug) && logger::enabled(logger::Level::Debug, log_target))
    logger::write(logger::Level::Debug, log_target, outcome_text(outcome));

  if (!outcome.ok()) {
    if (const py::PyException* ex = py::as_exception(outcome.error())) {
      // If NoModel cannot be loaded, or the exception is of another class, the original error is
      // returned unchanged.
      auto no_model = no_model_class();
      if (no_model.ok() && py::exception_matches(*ex, *no_model)) return Error::missing_required_model();
    }
    return std::move(outcome).error();
  }
  return py::extract<TaskResult>(outcome->get());
}

vesk::error::Status eval_tasks(const std::vector<std::string>& tasks, const std::vector<std::string>& models,
                         const std::vector<std::string>& task_args, const std::optional<std::string>& dataset,
                         std::optional<std::size_t> limit, const std::vector<std::string>& samples, bool shuffle,
                         const std::optional<std::string>& sandbox, std::optional<std::size_t> epochs,
                         std::size_t max_tasks, const std::string& log_dir) {
  // The arguments are passed positionally in this order; the returned object is discarded, and
  // only failure is reported.
  auto args = VESK_TRY(py::arguments(tasks, models, task_args, dataset, limit, samples, shuffle, sandbox, epochs,
                                     max_tasks, log_dir));
  VESK_TRY(py::call_function(kModule, "eval_tasks", std::move(args)));
  return {};
}

}  // namespace vesk::inspect::task
