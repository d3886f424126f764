// `log review` and the top-level `review`: the full-screen review interface.
#pragma once

#include <filesystem>
#include <optional>

#include "error/error.hpp"

namespace vesk::commands::log::review {

struct Args {
  std::optional<std::filesystem::path> log_dir;
  bool dev = false;
};

error::Status main(Args args);

}  // namespace vesk::commands::log::review
