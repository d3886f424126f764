// `dataset list`: the table of discovered datasets.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "error/error.hpp"
#include "inspect/dataset/dataset.hpp"
#include "table/table.hpp"

namespace vesk::commands::dataset::list {

struct Args {
  std::optional<std::string> path;
};

// The table of the datasets found, or "No datasets found"; a `path` entry that names nothing is an
// error.
error::Status main(Args args);

// The table of `dataset list`, in discovery order, not yet fitted. Interpreter lock held.
table::Table dataset_table(const std::vector<inspect::dataset::DatasetInfo>& datasets);

}  // namespace vesk::commands::dataset::list
