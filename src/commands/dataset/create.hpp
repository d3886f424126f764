// `dataset create`: a placeholder that chooses a task and names it; it creates nothing.
#pragma once

#include <optional>
#include <string>

#include "error/error.hpp"

namespace vesk::commands::dataset::create {

struct Args {
  std::optional<std::string> task;
  std::optional<std::string> path;
  bool yes = false;
};

error::Status main(Args args);

}  // namespace vesk::commands::dataset::create
