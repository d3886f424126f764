// The log table: one row per log, from its listing record and its header.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "py/value.hpp"
#include "rfc3339/rfc3339.hpp"
#include "table/table.hpp"

namespace vesk::commands::log::common {

// The cells that a log's header gives to its row.
struct LogHeaderCells {
  std::string type;
  std::string status;
  std::string model;    // already fitted
  std::string dataset;  // already fitted, empty when the log names none
};

// One row of the log table; `header` is absent when the log's header could not be read.
struct LogTableRow {
  std::string log_id;
  std::string task;
  std::optional<py::EpochMillis> mtime;
  std::optional<LogHeaderCells> header;
};

// The table of the rows, not yet fitted: "#", "Id", "Task", "Type", "Status", "Model",
// "Dataset", "Modified" over a dim header row, "#" bright cyan, "Id", "Type" and "Modified"
// dim, "Task" bright yellow, an "error" status red and a "started" or "cancelled" one dim.
// "Modified" is relative to `now`.
table::Table make_log_table(const std::vector<LogTableRow>& rows, rfc3339::Timestamp now);

// The line printed in place of a table without logs.
inline constexpr std::string_view kNoLogsFound = "No logs found";
// The note printed after a table in which some header could not be read.
inline constexpr std::string_view kLoadFailedNote = "One or more logs could not be loaded. See above for details.";

}  // namespace vesk::commands::log::common
