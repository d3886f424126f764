// `log list` and the top-level `list`: the table of logs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "error/error.hpp"

namespace vesk::commands::log::list {

struct Args {
  std::optional<std::filesystem::path> log_dir;
  std::uint8_t more = 0;
  std::optional<std::size_t> limit;
  bool all = false;
  bool deleted = false;
};

error::Status main(Args args);

}  // namespace vesk::commands::log::list
