// The `dataset` command group.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "commands/dataset/create.hpp"
#include "commands/dataset/list.hpp"
#include "error/error.hpp"
#include "inspect/dataset/dataset.hpp"

namespace vesk::commands::dataset {

using Cmd = std::variant<create::Args, list::Args>;

struct Args {
  Cmd cmd;
};

error::Status main(Args args);

// The datasets found along `path` (else TASKPATH), in the order the companion gives them,
// under the spinner "Finding datasets"; the entries that discovery passed over are warnings.
// Interpreter lock held.
Result<std::vector<inspect::dataset::DatasetInfo>> list_datasets_dialog(const std::optional<std::string>& path);

}  // namespace vesk::commands::dataset
