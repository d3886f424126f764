// `task info`: describe one task.
#pragma once

#include <optional>
#include <string>

#include "error/error.hpp"

namespace vesk::commands::task::info {

struct Args {
  std::string task;
  std::optional<std::string> path;
};

error::Status main(Args args);

}  // namespace vesk::commands::task::info
