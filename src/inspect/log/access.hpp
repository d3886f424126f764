// The road to the evaluation logs: which directory holds them, the listing of a directory
// with each log's ID, and reading one log or its header through the companion package.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "error/error.hpp"
#include "inspect/log/eval_log.hpp"
#include "py/py.hpp"

namespace vesk::inspect::log {

// One entry of a log listing.
struct EvalLogInfo {
  // The log's name as the companion gives it: the address it is read, moved or removed by,
  // byte for byte (a log directory's path need not be UTF-8). A soft-deleted log has the same
  // name with ".deleted" appended.
  std::string name;
  std::optional<py::EpochMillis> mtime;
  // The name of the evaluated task.
  std::string task;
  // The log ID: the text after the name's last "_" up to the first "." after it.
  std::string log_id;

  // The log ID of a Python name value: a str, else the text conversion's error; a name
  // without "_", or without "." after its last "_", fails with ValueError
  // "cannot get log ID from name '{name}'". Lock held.
  static Result<std::string> log_id_from_py_name(PyObject* value);
};

inline const auto& py_record(EvalLogInfo*) {
  static const auto r = py::record(
      "EvalLogInfo", py::field("name", "name", &EvalLogInfo::name, &py::to_path_text),
      py::field("mtime", &EvalLogInfo::mtime),
      py::field("task", &EvalLogInfo::task),
      py::field("log_id", "name", &EvalLogInfo::log_id, &EvalLogInfo::log_id_from_py_name));
  return r;
}

// An entry of a log directory that the companion could not list (a name that is not UTF-8, a
// file gone between the scan and its stat, a folder that cannot be read): its path with odd
// bytes and control characters written as backslash escapes, why, and whether it is a folder.
struct UnlistedLog {
  std::string name;
  std::string reason;
  bool folder = false;
};

inline const auto& py_record(UnlistedLog*) {
  static const auto r = py::record("UnlistedLog", py::field("name", &UnlistedLog::name),
                                   py::field("reason", &UnlistedLog::reason), py::field("folder", &UnlistedLog::folder));
  return r;
}

// One item of the companion's listing: a log, or an entry it could not list.
struct ListedEntry : std::variant<EvalLogInfo, UnlistedLog> {
  using variant::variant;
  // An object with a `reason` attribute is an UnlistedLog, anything else an EvalLogInfo (and
  // fails as one). Lock held.
  static Result<ListedEntry> extract(PyObject* o);
};

// The log directory: `log_dir` when given, else INSPECT_LOG_DIR, else VESK_LOG (each when set,
// whatever its bytes), else the nearest directory called `logs` in the current directory or a
// parent. Only the first source present is tried; its directory must exist and is returned
// canonical, byte for byte (a path need not be UTF-8: Python takes it in its file-system
// encoding, and what shows it escapes it). A missing directory is an I/O error of kind
// NotFound whose message is the text tried, unchanged ("logs" when the upward search found
// none); a plain file called `logs` is passed over by the search. A current directory that
// cannot be found (for the search or a relative path) is the error of `util::current_dir`.
// Needs no interpreter.
Result<std::string> resolve_log_dir(const std::optional<std::filesystem::path>& log_dir);
// Why `dir` cannot be listed as a log directory: the operating system's error for opening it as
// a directory (NotFound when it does not exist, "Not a directory" when it is something else);
// nothing when it can be read. Needs no interpreter.
std::optional<vesk::error::IoError> log_dir_problem(const std::string& dir);
// The error naming `dir` for a `problem` of `log_dir_problem`: "Logs directory '{dir}' does not
// exist", "... is not a directory" or "... cannot be read: {reason}".
Error log_dir_error(std::string_view dir, const vesk::error::IoError& problem);
// The log directory the user named, the first of the sources above without the upward search:
// `log_dir`, else INSPECT_LOG_DIR, else VESK_LOG (each when set, byte for byte, like the
// option); nothing when none is. Not checked against the file system.
std::optional<std::string> named_log_dir(const std::optional<std::filesystem::path>& log_dir);

// The logs of `log_dir`, sorted stably by name in descending byte order (the numbering the
// log commands show). `active` lists the active logs, else the soft-deleted ones. A directory
// that does not exist lists as empty without calling Python; one that is not a directory or
// cannot be read is the error of `log_dir_error`. An entry that cannot be listed is left out
// and logged as an error ("Skipped log '{name}': {reason}", or "Skipped folder ..." for a
// folder that cannot be read). Lock held.
Result<std::vector<EvalLogInfo>> list_logs_filter(std::string_view log_dir, bool active);

// One log without its samples, as the companion reads a header. Lock held.
Result<EvalLog> read_log_header(std::string_view name);
// One log whole, with its samples and their events. Lock held.
Result<EvalLog> read_log(std::string_view name);

}  // namespace vesk::inspect::log
