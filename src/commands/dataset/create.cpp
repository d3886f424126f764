/*
 * Starts the Python runtime, selects a task from the given options and writes a placeholder line
 * naming it to standard output; nothing is created.
 */
#include "commands/dataset/create.hpp"

#include "commands/task/common.hpp"
#include "commands/task/list.hpp"
#include "debug/debug.hpp"
#include "py/debug_text.hpp"
#include "py/py.hpp"
#include "util/util.hpp"

namespace vesk::commands::dataset::create {

error::Status main(Args args) {
  VESK_TRY(py::start());
  // Declared before selecting, so its scope covers the task's selection and its compact rendering.
  py::LockScope lock;
  auto task = VESK_TRY(task::select_task_impl(args.task, args.path, args.yes, true));
  return util::write_stdout("TODO something with " + debug::compact(task) + "\n");
}

}  // namespace vesk::commands::dataset::create
