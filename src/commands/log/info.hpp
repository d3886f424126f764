// `log info`: the facts of one log.
#pragma once

#include <optional>
#include <string>

#include "error/error.hpp"

namespace vesk::commands::log::info {

struct Args {
  std::string id;
  std::optional<std::string> log_dir;
  bool verbose = false;
};

error::Status main(Args args);

}  // namespace vesk::commands::log::info
