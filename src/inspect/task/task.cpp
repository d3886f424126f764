#include "inspect/task/task.hpp"

#include <utility>
#include <variant>

#include "debug/debug.hpp"

namespace vesk::inspect::task {

namespace {
constexpr const char* kModule = "vesk_inspect.task";
}  // namespace

std::string TaskInfo::get_full_name() const { return file + "@" + name; }

std::optional<std::string> TaskInfo::get_description() const {
  const auto it = attribs.find("description");
  if (it == attribs.end()) return std::nullopt;
  return std::visit(
      [](const auto& form) -> std::string {
        using F = std::decay_t<decltype(form)>;
        if constexpr (std::is_same_v<F, py::Any::Int>) {
          return std::to_string(form.value);
        } else if constexpr (std::is_same_v<F, py::Any::Float>) {
          return debug::float_text(form.value);
        } else {
          return form.value;
        }
      },
      it->second.value);
}

Result<std::vector<TaskInfo>> list_tasks(const std::vector<std::string>& paths) {
  py::Object found = VESK_TRY(py::py_call(kModule, "list_tasks", paths));
  return py::extract<std::vector<TaskInfo>>(found.get());
}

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

error::Status eval_tasks(const std::vector<std::string>& tasks, const std::vector<std::string>& models,
                         const std::vector<std::string>& task_args, const std::optional<std::string>& dataset,
                         std::optional<std::int64_t> limit, const std::vector<std::string>& samples, bool shuffle,
                         const std::optional<std::string>& sandbox, std::optional<std::int64_t> epochs,
                         std::int64_t max_tasks, const std::string& log_dir) {
  std::vector<py::Object> args;
  args.reserve(11);
  args.push_back(VESK_TRY(py::str_list(tasks)));
  args.push_back(VESK_TRY(py::str_list(models)));
  args.push_back(VESK_TRY(py::str_list(task_args)));
  args.push_back(VESK_TRY(py::opt_str(dataset)));
  args.push_back(VESK_TRY(py::opt_integer(limit)));
  args.push_back(VESK_TRY(py::str_list(samples)));
  args.push_back(py::boolean(shuffle));
  args.push_back(VESK_TRY(py::opt_str(sandbox)));
  args.push_back(VESK_TRY(py::opt_integer(epochs)));
  args.push_back(VESK_TRY(py::integer(max_tasks)));
  args.push_back(VESK_TRY(py::str(log_dir)));
  VESK_TRY(py::call_function(kModule, "eval_tasks", std::move(args)));
  return {};
}

}  // namespace vesk::inspect::task
