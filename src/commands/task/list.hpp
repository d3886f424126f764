// `task list`: the table of discovered tasks.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error/error.hpp"
#include "inspect/task/task.hpp"
#include "table/table.hpp"

namespace vesk::commands::task::list {

struct Args {
  std::optional<std::string> path;
};

// The table of the tasks found, or "No tasks found"; a `path` entry that names nothing is an
// error.
error::Status main(Args args);

// A rounded table with the header row (dim) and one row per entry: the name (bright yellow),
// the description and the source file (dim). Fitted by cutting cells. Shared with `dataset list`.
table::Table listing_table(const std::array<std::string, 3>& header,
                           const std::vector<std::array<std::string, 3>>& rows);

// The table of `task list`: the tasks sorted by name (byte order, equal names in discovery
// order), not yet fitted.
table::Table task_table(const std::vector<inspect::task::TaskInfo>& tasks);

}  // namespace vesk::commands::task::list
