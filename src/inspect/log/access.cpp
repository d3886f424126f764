/*
 * Locates the directory of evaluation logs, lists the logs in it and reads them through the Python
 * module vesk_inspect.log. resolve_log_dir picks the directory from an explicit path, then
 * INSPECT_LOG_DIR, then VESK_LOG, then the nearest `logs` directory found upward. log_dir_problem
 * and log_dir_error turn a directory that cannot be opened into a message. Listing calls Python's
 * list_logs, logs and skips the entries it could not list, and sorts the rest by name, highest
 * first. read_log and read_log_header call read_eval_log while Python's garbage collector is
 * paused.
 */
#include "inspect/log/access.hpp"

#include <Python.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "logger/log.hpp"
#include "util/util.hpp"

namespace vesk::inspect::log {

constexpr std::string_view log_target = "vesk::inspect::log";

namespace {

namespace fs = std::filesystem;

// Builds an IO error of kind NotFound that carries the given text.
Error not_found(std::string message) {
  return Error::io(vesk::error::IoError::custom(vesk::error::IoKind::NotFound, std::move(message)));
}

// The nearest directory called `logs` in the current directory or a parent, canonical.
// Entries of that name that are not directories are passed over.
Result<std::optional<fs::path>> find_logs_upward() {
  std::error_code ec;
  fs::path dir = VESK_TRY(util::current_dir());
  dir = fs::canonical(dir, ec);
  if (ec) return Error::io(vesk::error::IoError::from_error_code(ec));
  // Climbs one parent per step. From /home/a/proj it checks /home/a/proj/logs, /home/a/logs,
  // /home/logs and /logs, then stops at the root, which has no relative path.
  while (true) {
    const fs::path candidate = dir / "logs";
    const bool is_dir = fs::is_directory(candidate, ec);
    // A missing entry, or a parent that is not a directory, only means there is nothing here; any
    // other error stops the search.
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
      return Error::io(vesk::error::IoError::from_error_code(ec));
    if (is_dir) {
      fs::path found = fs::canonical(candidate, ec);
      if (ec) return Error::io(vesk::error::IoError::from_error_code(ec));
      return std::optional<fs::path>(std::move(found));
    }
    if (!dir.has_relative_path()) return std::optional<fs::path>();
    dir = dir.parent_path();
  }
}

// A directory that does not exist gives an empty list rather than an error, while other problems
// give an error that names the directory.
Result<std::vector<EvalLogInfo>> list_logs(std::string_view log_dir, bool deleted) {
  if (auto problem = log_dir_problem(std::string(log_dir))) {
    if (problem->kind() == vesk::error::IoKind::NotFound) return std::vector<EvalLogInfo>();
    return log_dir_error(log_dir, *problem);
  }
  py::Object listed = VESK_TRY(py::py_call("vesk_inspect.log", "list_logs", log_dir, deleted));
  std::vector<EvalLogInfo> infos;
  for (auto& entry : VESK_TRY(py::extract<std::vector<ListedEntry>>(listed.get()))) {
    if (auto* info = std::get_if<EvalLogInfo>(&entry)) {
      infos.push_back(std::move(*info));
    } else {
      const auto& unlisted = std::get<UnlistedLog>(entry);
      // Entries that could not be listed are logged and dropped, so they never reach the caller.
      LOG_ERROR("Skipped {} '{}': {}", unlisted.folder ? "folder" : "log", unlisted.name, unlisted.reason);
    }
  }
  // Names are sorted in descending order, and the stable sort keeps Python's order among equal
  // names.
  std::stable_sort(infos.begin(), infos.end(),
                   [](const EvalLogInfo& a, const EvalLogInfo& b) { return a.name > b.name; });
  return infos;
}

}  // namespace

Result<ListedEntry> ListedEntry::extract(PyObject* o) {
  // Any object with a `reason` attribute is read as an unlisted entry, and everything else as a
  // log.
  if (PyObject_HasAttrString(o, "reason")) return ListedEntry(VESK_TRY(py::extract<UnlistedLog>(o)));
  return ListedEntry(VESK_TRY(py::extract<EvalLogInfo>(o)));
}

// The ID is the text between the last underscore and the next dot after it. For example,
// "run_abc.eval" gives "abc", while "run.eval" or "run_abc" raises ValueError.
Result<std::string> EvalLogInfo::log_id_from_py_name(PyObject* value) {
  const std::string name = VESK_TRY(py::to_path_text(value));
  const auto underscore = name.rfind('_');
  if (underscore != std::string::npos) {
    const auto dot = name.find('.', underscore + 1);
    if (dot != std::string::npos) return std::string(name.substr(underscore + 1, dot - underscore - 1));
  }
  return py::new_error(py::Exc::ValueError, "cannot get log ID from name '" + std::string(name) + "'");
}

// An explicit path comes first, then INSPECT_LOG_DIR, then VESK_LOG; returns none when all three
// are absent.
std::optional<std::string> named_log_dir(const std::optional<fs::path>& log_dir) {
  if (log_dir) return log_dir->native();
  if (auto dir = util::env_bytes("INSPECT_LOG_DIR")) return dir;
  return util::env_bytes("VESK_LOG");
}

Result<std::string> resolve_log_dir(const std::optional<fs::path>& log_dir) {
  std::optional<std::string> taken = named_log_dir(log_dir);
  if (!taken) {
    auto found = VESK_TRY(find_logs_upward());
    // With nothing named and no `logs` directory above, the result is NotFound with the text
    // "logs".
    if (!found) return not_found("logs");
    return found->native();
  }
  // The empty text names no entry (the library would call it an invalid argument).
  if (taken->empty()) return not_found({});
  // A relative path fails with current_dir's error when the current directory cannot be obtained.
  if (fs::path(*taken).is_relative()) VESK_TRY(util::current_dir());
  std::error_code ec;
  const fs::path canonical = fs::canonical(fs::path(*taken), ec);
  if (ec) {
    if (ec == std::errc::no_such_file_or_directory) return not_found(std::move(*taken));
    return Error::io(vesk::error::IoError::from_error_code(ec));
  }
  return canonical.native();
}

// Opening a directory iterator tests, all at once, that the path exists, is a directory and can be
// read.
std::optional<vesk::error::IoError> log_dir_problem(const std::string& dir) {
  std::error_code ec;
  const fs::directory_iterator opened(fs::path(dir), ec);
  if (!ec) return std::nullopt;
  return vesk::error::IoError::from_error_code(ec);
}

Error log_dir_error(std::string_view dir, const vesk::error::IoError& problem) {
  const std::string named = "Logs directory '" + std::string(dir) + "' ";
  if (problem.kind() == vesk::error::IoKind::NotFound) return Error::general(named + "does not exist");
  if (problem.os_code() == ENOTDIR) return Error::general(named + "is not a directory");
  return Error::general(named + "cannot be read: " + problem.to_string());
}

Result<std::vector<EvalLogInfo>> list_logs_filter(std::string_view log_dir, bool active) {
  // Python's list_logs takes a "deleted" flag, so an active listing asks for not deleted.
  return list_logs(log_dir, !active);
}

Result<EvalLog> read_log_header(std::string_view name) {
  // The pause lasts through both the Python call and the extraction. The extra true argument is
  // the only difference from read_log.
  py::GcPause pause;
  py::Object log = VESK_TRY(py::py_call("vesk_inspect.log", "read_eval_log", name, true));
  return py::extract<EvalLog>(log.get());
}

Result<EvalLog> read_log(std::string_view name) {
  py::GcPause pause;
  py::Object log = VESK_TRY(py::py_call("vesk_inspect.log", "read_eval_log", name));
  return py::extract<EvalLog>(log.get());
}

}  // namespace vesk::inspect::log
