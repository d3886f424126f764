// `dataset list`: the table of discovered datasets.
#pragma once

#include <optional>
#include <string>

#include "error/error.hpp"

namespace vesk::commands::dataset::list {

struct Args {
  std::optional<std::string> path;
};

error::Status main(Args args);

}  // namespace vesk::commands::dataset::list
