// `log delete` and the top-level `delete`: delete logs (soft, or permanently with --permanent).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "error/error.hpp"

namespace vesk::commands::log::delete_ {

struct Args {
  std::vector<std::string> specs;
  std::optional<std::filesystem::path> log_dir;
  bool all = false;
  bool yes = false;
  bool permanent = false;
};

error::Status main(Args args);

}  // namespace vesk::commands::log::delete_
