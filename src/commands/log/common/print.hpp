// The log table filled from the logs' headers: printed by `log list`, shown by the
// confirm-and-apply dialog.
#pragma once

#include <vector>

#include "commands/log/common/spec.hpp"
#include "commands/log/common/table.hpp"
#include "inspect/log/access.hpp"

namespace vesk::commands::log::common {

// Reads each log's header and prints the table of the logs on standard output, or "No logs
// found" for none. A header that cannot be read is logged ("Error reading {id}: " and the
// reason, py::error_text), its row shows "?", and a note follows the table. Lock held. A failed
// write is an I/O error.
error::Status print_log_table(const std::vector<inspect::log::EvalLogInfo>& logs);

// The table of the selected logs as the dialog shows it: fitted to `width` with its "#"
// column, which is then removed. A header that cannot be read is logged and its row shows
// "?". Lock held.
std::string selected_log_table(const std::vector<SelectedLog>& logs, std::size_t width);

}  // namespace vesk::commands::log::common
