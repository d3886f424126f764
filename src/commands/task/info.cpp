/*
 * Prints a description of one task. main starts the interpreter, holds its lock, and takes the
 * task named by the argument with --yes and the display off, so no spinner or step line is
 * printed. It then reads the task's docstring and writes info_table rendered to the terminal's
 * table width.
 */
#include "commands/task/info.hpp"

#include "commands/task/common.hpp"
#include "commands/task/list.hpp"
#include "py/py.hpp"
#include "term/size.hpp"
#include "util/util.hpp"

namespace vesk::commands::task::info {

// The docstring's description wins over the task's own, and an empty cell is used when neither
// exists. A blank row precedes the inputs and the output. Only the first parameter row carries the
// "Input" label: params x and y give rows "Input | x …" and " | y …".
table::Table info_table(const inspect::task::TaskInfo& task, const std::optional<py::Docstring>& doc) {
  table::Table t = table::Table::label_value();
  t.set_column_style(0, term::dim());
  t.add_row({"Name", task.name});
  t.add_row({"Source", task.file});
  std::optional<std::string> description = doc ? doc->description : std::nullopt;
  if (!description) description = task.get_description();
  t.add_row({"Description", description.value_or("")});
  if (doc && !doc->params.empty()) {
    t.add_row({"", ""});
    for (std::size_t i = 0; i < doc->params.size(); ++i) {
      const auto& p = doc->params[i];
      t.add_row({i == 0 ? "Input" : "", p.arg_name + " " + p.description.value_or("")});
    }
  }
  if (doc && doc->returns) {
    t.add_row({"", ""});
    t.add_row({"Output", doc->returns->description.value_or("")});
  }
  return t;
}

error::Status main(Args args) {
  VESK_TRY(py::start());
  py::LockScope lock;
  auto task = VESK_TRY(select_task_impl(args.task, args.path, false, false));
  auto doc = VESK_TRY(inspect::task::get_task_doc(task));
  return util::write_stdout(info_table(task, doc).render(term::table_width()) + "\n");
}

}  // namespace vesk::commands::task::info
