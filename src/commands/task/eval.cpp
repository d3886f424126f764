/*
 * Runs the evaluation command. main refuses --limit together with samples, refuses option text
 * that is not valid UTF-8 and resolves a writable log directory, all before the dialog draws
 * anything, then runs eval_dialog through handle_dialog_result. The dialog starts the interpreter
 * and holds its lock to the end. It chooses the tasks, then the models, shows a summary of the
 * options, asks for confirmation unless --yes is set, and hands the tasks' full names to the
 * framework. TASKPATH is set in Python's environment only when a dataset and a path are both
 * given, and only after confirmation.
 */
#include "commands/task/eval.hpp"

#include <cstddef>

#include "commands/task/common.hpp"
#include "prompt/prompt.hpp"
#include "py/py.hpp"
#include "term/style.hpp"
#include "util/util.hpp"

namespace vesk::commands::task::eval {

namespace {

// Puts ", " between values: {"a", "b"} gives "a, b", and no values give the empty string.
std::string joined(const std::vector<std::string>& values) {
  std::string out;
  for (const auto& v : values) out += (out.empty() ? "" : ", ") + v;
  return out;
}

// The companion searches a dataset named for the run beside the tasks, then along TASKPATH:
// there `path` stands for it, as it does for the listings.
error::Status use_search_path(const std::string& path) {
  // Goes through os.environ.__setitem__, so Python code later in this process sees the new
  // TASKPATH. A failed import, lookup or call is returned as the status.
  py::Object os = VESK_TRY(py::import("os"));
  py::Object environ = VESK_TRY(py::get_attr(os.get(), "environ"));
  py::Object set = VESK_TRY(py::get_attr(environ.get(), "__setitem__"));
  auto args = VESK_TRY(py::arguments(std::string("TASKPATH"), path));
  VESK_TRY(py::call(set.get(), std::move(args)));
  return {};
}

}  // namespace

// "(shuffled)" is added only when there is more than one sample to reorder. "--limit 5 --shuffle"
// gives "Sample limit: 5 (shuffled)", while "--limit 1 --shuffle" gives just "Sample limit: 1".
// main refuses a limit together with samples, so the bare shuffle line appears only when neither
// is set.
std::vector<std::string> additional_options(const Args& a) {
  std::vector<std::string> lines;
  if (a.dataset) lines.push_back("Dataset: " + *a.dataset);
  if (a.limit) {
    lines.push_back("Sample limit: " + std::to_string(*a.limit) + (a.shuffle && *a.limit >= 2 ? " (shuffled)" : ""));
  } else if (!a.samples.empty()) {
    lines.push_back("Samples: " + joined(a.samples) + (a.shuffle && a.samples.size() >= 2 ? " (shuffled)" : ""));
  } else if (a.shuffle) {
    lines.push_back("Shuffle samples: yes");
  }
  // An epoch count below 2 is left out of the summary.
  if (a.epochs && *a.epochs >= 2) lines.push_back("Epochs: " + std::to_string(*a.epochs));
  if (!a.task_args.empty()) lines.push_back("Task args: " + joined(a.task_args));
  return lines;
}

// One task is named in bright cyan and returned already made safe, which is why the caller wraps
// it with shown_already. For several tasks only the count is shown, e.g. "You are about to
// evaluate 3 tasks. Continue?".
std::string confirm_question(const std::vector<inspect::task::TaskInfo>& tasks) {
  if (tasks.size() == 1)
    return ("You are about to evaluate " + prompt::Text(term::bright(term::Color::Cyan), tasks.front().name) +
            ". Continue?")
        .shown();
  return "You are about to evaluate " + std::to_string(tasks.size()) + " tasks. Continue?";
}

Result<dialog::DialogResult> eval_dialog(Args args, const std::string& log_dir) {
  VESK_TRY(prompt::intro(prompt::Text(term::bold(), "Evaluate tasks")));
  // The interpreter is started before the lock is taken. The lock is then held for the whole
  // dialog, as select_tasks_dialog and select_model_dialog require.
  VESK_TRY(py::start());
  py::LockScope lock;

  auto tasks = VESK_TRY(select_tasks_dialog(args.path, args.tasks, args.yes));

  std::vector<std::string> models = args.models;
  if (!models.empty()) {
    VESK_TRY(prompt::step(std::string(models.size() == 1 ? "Model" : "Models") + ":\n" +
                          prompt::Text::shown_already(list_value(models))));
  } else {
    // With --yes and no model in the environment, none comes back. Unlike a single run, an
    // evaluation then fails with the missing-model error.
    auto model = VESK_TRY(select_model_dialog(std::nullopt, args.yes));
    if (!model) return Error::missing_required_model();
    models.push_back(std::move(*model));
  }

  auto options = additional_options(args);
  if (!options.empty()) {
    prompt::Text text = "Additional options:";
    for (const auto& line : options) text += "\n" + prompt::Text(term::dim(), line);
    VESK_TRY(prompt::step(text));
  }

  // Confirmation defaults to yes. Declining returns canceled before the environment or the
  // framework is touched.
  if (!args.yes) {
    bool go = VESK_TRY(
        prompt::Confirm(prompt::Text::shown_already(confirm_question(tasks))).initial_value(true).interact());
    if (!go) return Error::canceled();
  }

  // The framework is given each task's full name, not the name shown in the dialog.
  std::vector<std::string> names;
  for (const auto& t : tasks) names.push_back(t.get_full_name());
  if (args.dataset && args.path) VESK_TRY(use_search_path(*args.path));

  VESK_TRY(inspect::task::eval_tasks(names, models, args.task_args, args.dataset, args.limit, args.samples,
                                     args.shuffle, args.sandbox, args.epochs, 4, log_dir));
  return dialog::DialogResult{};
}

namespace {

// Collects each text value with its option name in this order: --model, -T, --dataset, --sample,
// --sandbox. The first invalid value is the one reported. The pointers point into `args`, which
// outlives the call.
error::Status require_eval_text(const Args& args) {
  std::vector<OptionText> texts;
  for (const auto& m : args.models) texts.push_back({"--model", &m});
  for (const auto& a : args.task_args) texts.push_back({"-T", &a});
  if (args.dataset) texts.push_back({"--dataset", &*args.dataset});
  for (const auto& id : args.samples) texts.push_back({"--sample", &id});
  if (args.sandbox) texts.push_back({"--sandbox", &*args.sandbox});
  return require_text(texts);
}

}  // namespace

// The order is the limit/sample conflict, then UTF-8, then the log directory, so a bad option
// fails before the intro is printed. log_dir is computed before `args` is moved into the dialog.
error::Status main(Args args) {
  if (args.limit && !args.samples.empty()) return Error::general("--limit cannot be used with samples");
  VESK_TRY(require_eval_text(args));
  const std::string log_dir = VESK_TRY(writable_log_dir(args.log_dir));
  return dialog::handle_dialog_result(eval_dialog(std::move(args), log_dir));
}

}  // namespace vesk::commands::task::eval
