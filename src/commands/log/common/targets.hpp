// What delete, purge and restore are pointed at: log specs, or every log with `all`; the log
// directory (none: the configured one); and whether to skip the question (`yes`).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vesk::commands::log::common {

struct Targets {
  std::vector<std::string> specs;
  std::optional<std::filesystem::path> log_dir;
  bool all = false;
  bool yes = false;
};

}  // namespace vesk::commands::log::common
