// The `dataset` command group.
#pragma once

#include <variant>

#include "commands/dataset/create.hpp"
#include "commands/dataset/list.hpp"
#include "error/error.hpp"

namespace vesk::commands::dataset {

using Cmd = std::variant<create::Args, list::Args>;

struct Args {
  Cmd cmd;
};

error::Status main(Args args);

}  // namespace vesk::commands::dataset
