// `task info`: describe one task.
#pragma once

#include <optional>
#include <string>

#include "error/error.hpp"
#include "inspect/task/task.hpp"
#include "py/value.hpp"
#include "table/table.hpp"

namespace vesk::commands::task::info {

struct Args {
  std::string task;
  std::optional<std::string> path;
};

error::Status main(Args args);

// The borderless table of labels (dim) and values: name, source, description, then the inputs
// and the output that the docstring documents. Not yet fitted.
table::Table info_table(const inspect::task::TaskInfo& task, const std::optional<py::Docstring>& doc);

}  // namespace vesk::commands::task::info
