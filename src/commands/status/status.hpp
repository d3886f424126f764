// `status`: versions, paths, the .env file, the log directory and the active profile.
#pragma once

#include <optional>
#include <string>

#include "config/config.hpp"
#include "error/error.hpp"

namespace vesk::commands::status {

struct Args {
  std::optional<std::string> log_dir;
  bool verbose = false;
};

error::Status main(Args args, const config::Config& config);

}  // namespace vesk::commands::status
