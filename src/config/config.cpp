#include "config/config.hpp"

namespace vesk::config {

// Placeholder until the configuration reader lands: no configuration is found.
Result<std::optional<Config>> Config::try_from_arg(const std::optional<std::filesystem::path>&) {
  return std::optional<Config>{};
}

Result<Config> Config::from_file(const std::filesystem::path& path) {
  return Error::general("Cannot read " + path.string() + ": not available yet");
}

}  // namespace vesk::config
