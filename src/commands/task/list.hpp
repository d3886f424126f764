// `task list`: the table of discovered tasks.
#pragma once

#include <optional>
#include <string>

#include "error/error.hpp"

namespace vesk::commands::task::list {

struct Args {
  std::optional<std::string> path;
};

error::Status main(Args args);

}  // namespace vesk::commands::task::list
