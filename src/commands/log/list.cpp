/*
 * Prints the table of logs in the log directory, cut to one page. Conflicting flags are refused
 * first. Python is then started with its lock held and the logs are read under a spinner. The list
 * is cut to page_size and printed, and a dim italic footer tells how many logs exist in all.
 */
#include "commands/log/list.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "commands/log/common/dir.hpp"
#include "commands/log/common/print.hpp"
#include "inspect/log/access.hpp"
#include "prompt/spinner.hpp"
#include "py/call.hpp"
#include "py/object.hpp"
#include "term/size.hpp"
#include "term/style.hpp"
#include "util/util.hpp"

namespace vesk::commands::log::list {

namespace {

// The number of logs on one page.
std::size_t page_size(const Args& args, std::size_t listed) {
  if (args.all) return listed;
  if (args.limit) return *args.limit;
  // Without a known terminal size, 33 rows are used. Otherwise the terminal's rows less 7 are
  // used, at least 1. For example, 40 rows with --more given twice gives (2+1)*33 = 99 logs.
  std::size_t rows = 33;
  if (auto size = term::terminal_size()) rows = size->rows > 7 ? size->rows - 7 : 1;
  return (static_cast<std::size_t>(args.more) + 1) * rows;
}

}  // namespace

error::Status main(Args args) {
  if (args.more > 0 && args.limit) return Error::general("--more and --limit cannot both be used");
  if (args.more > 0 && args.all) return Error::general("--more and --all cannot both be used");
  if (args.limit && args.all) return Error::general("--all and --limit cannot both be used");

  auto dir = VESK_TRY(common::cmd_resolve_log_dir(args.log_dir));
  VESK_TRY(py::start());
  py::LockScope lock;
  // Listing only reads: Ctrl-C ends it at once instead of failing the header being read.
  py::InterruptsKeptByProcess interrupts;

  prompt::Spinner spinner;
  spinner.start("Reading logs");
  auto logs = VESK_TRY(inspect::log::list_logs_filter(dir, !args.deleted));
  spinner.clear();

  const std::size_t n = logs.size();
  const std::size_t p = page_size(args, n);
  // The list is cut only when the page is smaller; when p equals n, every log shows and no footer
  // is printed.
  if (p < n) logs.resize(p);
  VESK_TRY(common::print_log_table(logs));
  if (p < n) {
    term::Style style = term::dim();
    style.italic = true;
    return util::write_stdout(style.paint("Showing " + std::to_string(p) + " of " + std::to_string(n) + " (-m for more)") + "\n");
  }
  return {};
}

}  // namespace vesk::commands::log::list
