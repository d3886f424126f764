// `task run` and the top-level `run`: run one task on one input, show the model's output and
// its scores.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialog/dialog.hpp"
#include "error/error.hpp"
#include "inspect/model/content.hpp"
#include "inspect/model/model_output.hpp"
#include "inspect/scorer/score.hpp"
#include "py/value.hpp"

namespace vesk::commands::task::run {

struct Args {
  std::optional<std::string> task;
  std::optional<std::string> input;
  std::vector<std::string> task_args;
  std::optional<std::string> model;
  std::optional<std::string> target;
  bool score = false;
  std::vector<std::string> tags;
  std::optional<std::string> path;
  std::optional<std::string> log_dir;
  bool yes = false;
};

// Runs the dialog and ends it with its closing line; `--yes` without `--input` fails at once.
error::Status main(Args args);

// The dialog: choose the task, ask for what the options leave open, confirm, run the task
// under a spinner and show its output and scores; the log goes into `log_dir` (from
// `writable_log_dir`).
Result<dialog::DialogResult> run_dialog(const Args& args, const std::string& log_dir);

// The placeholder of the input prompt, from the task's docstring: the one text parameter's
// description (or name), else one "{name}: {description}" line per parameter.
std::string input_placeholder(const std::optional<py::Docstring>& doc);

// The lines of "Additional options:", in order.
std::vector<std::string> additional_options(const Args& args, bool has_target);

// ---- result text ------------------------------------------------------------------------------

// Text wrapped to the prompt width, each line yellow.
std::string wrapped_output(std::string_view text);

// The text of a score ("Correct", "Incorrect" or the value, then its explanation), of one
// content part, and of a model output (its choices separated by blank lines).
std::string to_dialog_info(const inspect::scorer::Score& score);
std::string to_dialog_info(const inspect::model::Content& content);
std::string to_dialog_info(const inspect::model::ModelOutput& output);

// ---- framework errors -------------------------------------------------------------------------

// The framework's texts for a missing optional package and for a model client that cannot be
// initialised, and the names of settings it highlights. In these patterns `\w` stands for the
// Unicode word characters (letters, digits, combining marks, connector punctuation).
inline constexpr std::string_view DEP_ERROR_P =
    R"((?s)PrerequisiteError: \[bold\]ERROR\[/bold\]: ([\w ]+) requires .*?\[bold\]pip install (\w+)\[/bold\])";
inline constexpr std::string_view CLIENT_INIT_ERROR_P = R"((?s)ERROR: Unable to initialise ([\w ]+) client)";
inline constexpr std::string_view CLIENT_ENV_P = R"((?s)\[bold\]\[blue\](.+?)\[/blue\]\[/bold\])";

// The short message that replaces a framework error text ("{type}: {str}"), unwrapped, or
// none when the text is neither a missing-package nor a client-initialisation error.
std::optional<std::string> framework_error_message(std::string_view text);

// The error a run ends with: a Python error whose text is one of the framework errors above
// becomes a message wrapped to the terminal width (60 columns when unknown); every other error
// is returned unchanged.
Error rewrite_run_error(Error error);

}  // namespace vesk::commands::task::run
