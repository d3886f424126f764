/*
 * Holds the steps shared by the task commands. They find tasks along a search path (the given path
 * or TASKPATH) and choose one or several by name, by prompt or all at once. They also pick a model
 * from the option, VESK_MODEL or INSPECT_EVAL_MODEL, and check that a log directory can be
 * written. The _impl and _dialog functions discover tasks and then hand over to the select_*_from
 * functions, which work on an already listed vector. Most selections end by echoing a prompt step
 * that shows what was chosen.
 */
#include "commands/task/common.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "debug/debug.hpp"
#include "inspect/log/access.hpp"
#include "prompt/prompt.hpp"
#include "prompt/spinner.hpp"
#include "term/style.hpp"
#include "util/util.hpp"

namespace vesk::commands::task {

namespace {

Error no_tasks() { return Error::general("Cannot find tasks to run"); }

}  // namespace

std::vector<std::string> search_paths(const std::optional<std::string>& path) {
  std::vector<std::string> paths;
  for (const auto& p : util::split_path_or_env(path, "TASKPATH")) paths.push_back(p.string());
  return paths;
}

error::Status check_search_path(const std::optional<std::string>& path) {
  // Without an explicit path nothing is checked, so entries that come from TASKPATH are not
  // checked here.
  if (!path) return {};
  for (const auto& p : util::split_path_or_env(path, "TASKPATH")) {
    std::error_code ec;
    // An empty entry is the current directory; one that cannot be looked at is named by
    // the discovery itself.
    if (!p.empty() && !std::filesystem::exists(p, ec) && !ec)
      return Error::general("Search path '" + p.string() + "' does not exist");
  }
  return {};
}

Result<std::vector<TaskInfo>> list_tasks_impl(const std::optional<std::string>& path, bool spinner) {
  auto paths = search_paths(path);
  prompt::Spinner progress;
  if (spinner) progress.start("Finding tasks");
  // On failure the spinner is dropped as it stands.
  auto listed = VESK_TRY(inspect::task::discover_tasks(paths));
  if (spinner) progress.clear();
  inspect::warn_skipped(listed.skipped);
  return std::move(listed.found);
}

Result<TaskInfo> select_task_impl(const std::optional<std::string>& name,
                                  const std::optional<std::string>& path, bool yes, bool show) {
  auto tasks = VESK_TRY(list_tasks_impl(path, show));
  return select_task_from(tasks, name, yes, show);
}

Result<TaskInfo> select_task_from(const std::vector<TaskInfo>& tasks,
                                  const std::optional<std::string>& name, bool yes, bool show) {
  // An empty list fails before any name is looked at, so a missing name reads "Cannot find tasks
  // to run".
  if (tasks.empty()) return no_tasks();
  const TaskInfo* chosen = nullptr;
  if (name) {
    for (const auto& t : tasks) {
      // When several tasks share a name, the first one in discovery order wins.
      if (t.name == *name) {
        chosen = &t;
        break;
      }
    }
    if (!chosen)
      return Error::general("Cannot find task '" + *name +
                            "'\n\nTry 'vesk task list' for a list of available tasks.");
  } else if (tasks.size() == 1) {
    chosen = &tasks.front();
  } else if (yes) {
    std::string names;
    for (const auto& t : tasks) names += (names.empty() ? "" : ", ") + t.name;
    return Error::general("Found multiple tasks\n\nSpecify one of: " + names);
  } else {
    prompt::Select<std::size_t> select("Task:");
    for (std::size_t i = 0; i < tasks.size(); ++i) select.item(i, tasks[i].name, tasks[i].file);
    std::size_t i = VESK_TRY(select.interact());
    // A prompted choice returns here, before the closing step echo.
    return tasks[i];
  }
  if (show) VESK_TRY(prompt::step("Task:\n" + prompt::Text(term::dim(), chosen->name)));
  return *chosen;
}

Result<std::vector<TaskInfo>> select_tasks_dialog(const std::optional<std::string>& path,
                                                  const std::vector<std::string>& names, bool yes) {
  auto tasks = VESK_TRY(list_tasks_impl(path, true));
  return select_tasks_from(tasks, names, yes);
}

Result<std::vector<TaskInfo>> select_tasks_from(const std::vector<TaskInfo>& tasks,
                                                const std::vector<std::string>& names, bool yes) {
  if (tasks.empty()) return no_tasks();
  std::vector<TaskInfo> chosen;
  if (!names.empty()) {
    // The outer loop runs over tasks, so the result follows discovery order, not the order of
    // names. A name that matches no task is ignored as long as another name matches. For example,
    // names {b, x} with tasks a, b gives [b].
    for (const auto& t : tasks) {
      for (const auto& n : names) {
        if (t.name == n) {
          chosen.push_back(t);
          break;
        }
      }
    }
    if (chosen.empty()) return Error::no_matching_tasks(names);
  } else if (tasks.size() == 1 || yes) {
    chosen = tasks;
  } else {
    prompt::MultiSelect<std::size_t> select("Tasks:");
    std::vector<std::size_t> all;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
      select.item(i, tasks[i].name, tasks[i].file);
      all.push_back(i);
    }
    // Every item starts selected.
    select.initial_values(all);
    auto picked = VESK_TRY(select.interact());
    // Deselecting everything counts as a cancel, not as an empty choice.
    if (picked.empty()) return Error::canceled();
    // The library gives the positions in item order, which is discovery order.
    for (auto i : picked) chosen.push_back(tasks[i]);
    return chosen;
  }
  std::vector<std::string> chosen_names;
  for (const auto& t : chosen) chosen_names.push_back(t.name);
  VESK_TRY(prompt::step("Tasks:\n" + prompt::Text::shown_already(list_value(chosen_names))));
  return chosen;
}

Result<std::optional<std::string>> select_model_dialog(const std::optional<std::string>& model, bool yes) {
  if (model) {
    VESK_TRY(prompt::step("Model:\n" + prompt::Text(term::dim(), *model)));
    return model;
  }
  std::optional<std::string> found = util::env_var("VESK_MODEL");
  // VESK_MODEL takes precedence; INSPECT_EVAL_MODEL is read only when VESK_MODEL is unset.
  if (!found) found = util::env_var("INSPECT_EVAL_MODEL");
  if (yes) {
    if (found) VESK_TRY(prompt::step("Model:\n" + prompt::Text(term::dim(), *found)));
    // With yes and neither variable set, this returns nullopt without prompting.
    return found;
  }
  prompt::Input input("Model:");
  input.required(true);
  // The prompt requires an answer and starts filled with the model found in the environment, if
  // there is one.
  if (found) input.default_input(*found);
  std::string answer = VESK_TRY(input.interact());
  return std::optional<std::string>(std::move(answer));
}

// Falls back in order: the resolved directory, then the name as given when it is not empty, then
// "logs".
std::string log_dir_to_write(const std::optional<std::filesystem::path>& log_dir) {
  auto resolved = inspect::log::resolve_log_dir(log_dir);
  if (resolved) return std::move(*resolved);
  auto named = inspect::log::named_log_dir(log_dir);
  if (named && !named->empty()) return std::move(*named);
  return "logs";
}

Result<std::string> writable_log_dir(const std::optional<std::filesystem::path>& log_dir) {
  // Named as the user named it, not as it resolved.
  const auto named = inspect::log::named_log_dir(log_dir);
  std::string dir = log_dir_to_write(log_dir);
  const std::string& shown = named ? *named : dir;
  const auto refused = [&](std::string_view why) {
    return Error::general(fmt::format("Logs directory '{}' {}", shown, why));
  };
  const auto refused_by_os = [&](int code) {
    return refused("cannot be written: " + vesk::error::IoError::from_errno(code).to_string());
  };
  // The empty name names no directory: the log commands would not find the log.
  if (named && named->empty()) return refused("does not exist");
  // The directory itself when it exists, else the nearest entry above it that does: the
  // framework creates the rest. A link that leads nowhere is an entry that exists, which the
  // framework can neither use nor create.
  std::filesystem::path probe(dir);
  // The loop walks upward until some entry exists. For example, with dir "a/b/c" where only "a"
  // exists, stat fails with ENOENT for "a/b/c" and "a/b", and "a" is then checked for write and
  // search access.
  while (true) {
    // An empty probe, reached above a relative path's top component, means the current directory.
    const std::string at = probe.empty() ? std::string(".") : probe.native();
    struct stat st {};
    if (::stat(at.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return refused("is not a directory");
      if (::access(at.c_str(), W_OK | X_OK) != 0) return refused_by_os(errno);
      return dir;
    }
    // ENOTDIR means a component on the way is not a directory.
    if (errno == ENOTDIR) return refused("is not a directory");
    // An error other than ENOENT stops the walk. So does reaching the top, an empty probe or a
    // root whose parent is itself, with nothing found; either case reports the OS error.
    if (errno != ENOENT || probe.empty() || probe == probe.parent_path()) return refused_by_os(errno);
    // stat failed but lstat succeeds on a link, so the link points to nothing.
    if (::lstat(at.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      return refused(probe == std::filesystem::path(dir) ? "is a link to nothing" : "is under a link to nothing");
    probe = probe.parent_path();
  }
}

error::Status require_text(const std::vector<OptionText>& texts) {
  // Stops at the first option whose value is not valid UTF-8 and quotes that value in the error.
  for (const auto& [option, value] : texts)
    if (!util::valid_utf8(*value))
      return Error::general(fmt::format("{} is not valid UTF-8: {}", option, debug::quote(*value)));
  return {};
}

std::string list_value(const std::vector<std::string>& values) {
  prompt::Text out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Values go one per line, each dimmed; shown() yields the styled text that select_tasks_from
    // passes to Text::shown_already.
    if (i) out += "\n";
    out += prompt::Text(term::dim(), values[i]);
  }
  return out.shown();
}

}  // namespace vesk::commands::task
