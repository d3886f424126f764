// `log restore`: Restore soft-deleted logs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "error/error.hpp"

namespace vesk::commands::log::restore {

// This type holds its own target fields instead of deriving from common::Targets, as the delete
// and purge Args do.
struct Args {
  std::vector<std::string> specs;
  std::optional<std::filesystem::path> log_dir;
  bool all = false;
  bool yes = false;
};

error::Status main(Args args);

}  // namespace vesk::commands::log::restore
