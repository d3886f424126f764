#include "commands/status/status.hpp"

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "env/env.hpp"
#include "inspect/log/access.hpp"
#include "py/py.hpp"
#include "table/table.hpp"
#include "term/size.hpp"
#include "term/style.hpp"
#include "util/util.hpp"

namespace vesk::commands::status {

namespace {

// A query of the companion package's _util module, its answer read by `read`; a failure shows
// as its text. Lock held.
std::string pkg_query(std::string_view function, const std::string& name, Result<std::string> (*read)(PyObject*)) {
  auto result = py::py_call("vesk_inspect._util", function, name);
  if (!result) return py::error_text(result.error());
  auto text = read(result->get());
  if (!text) return py::error_text(text.error());
  return std::move(text).value();
}

// A path for the table: relative to the current directory when it lies below it.
std::string shown(const std::filesystem::path& path) { return util::lossy_text(util::relpath(path).string()); }

enum class Mark { None, Error, Missing };

}  // namespace

std::string pkg_version(const std::string& name) { return pkg_query("pkg_version", name, py::to_string); }
// The path's bytes as they are on disk, those that are not UTF-8 shown as in every other path.
std::string pkg_path(const std::string& name) {
  return util::lossy_text(pkg_query("pkg_path", name, py::to_path_text));
}

error::Status main(Args args, const config::Config& config) {
  VESK_TRY(py::start());
  table::Table t;
  t.border = table::Border::rounded().without_header_rule();
  t.set_column_style(0, term::dim());
  auto row = [&t](std::string label, std::string value, Mark mark = Mark::None) {
    t.add_row({std::move(label), std::move(value)});
    if (mark == Mark::Error) t.set_cell_style(t.row_count() - 1, 1, term::bright(term::Color::Red));
    if (mark == Mark::Missing) t.set_cell_style(t.row_count() - 1, 1, term::bright(term::Color::Black));
  };

  row("vesk version", VESK_VERSION);
  {
    // The interpreter lock is held for the package queries only.
    py::LockScope lock;
    row("vesk_inspect version", pkg_version("vesk_inspect"));
    if (args.verbose) row("vesk_inspect path", pkg_path("vesk_inspect"));
    row("inspect_ai version", pkg_version("inspect_ai"));
    if (args.verbose) row("inspect_ai path", pkg_path("inspect_ai"));
  }

  auto dotenv = env::load_dotenv();
  if (dotenv)
    row(".env", shown(*dotenv));
  else if (dotenv.error().is_io_kind(error::IoKind::NotFound))
    row(".env", "");
  else
    row(".env", dotenv.error().display(), Mark::Error);

  std::optional<std::filesystem::path> log_dir_arg;
  if (args.log_dir) log_dir_arg = *args.log_dir;
  auto log_dir = inspect::log::resolve_log_dir(log_dir_arg);
  // One that is not a directory or cannot be read is marked as a missing one, named as given.
  if (log_dir && inspect::log::log_dir_problem(*log_dir))
    row("Log dir", shown(inspect::log::named_log_dir(log_dir_arg).value_or(*log_dir)), Mark::Missing);
  else if (log_dir)
    row("Log dir", shown(*log_dir));
  else if (log_dir.error().is_io_kind(error::IoKind::NotFound))
    row("Log dir", shown(log_dir.error().get<Error::Io>()->error.to_string()), Mark::Missing);
  else
    row("Log dir", log_dir.error().display(), Mark::Error);

  row("Config", shown(config.path));
  row("Active profile", util::env_var("VESK_PROFILE").value_or(""));

  return util::write_stdout(t.render(term::table_width()) + "\n");
}

}  // namespace vesk::commands::status
