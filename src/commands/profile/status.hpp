// `profile status`: the table of the active profile.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "config/config.hpp"
#include "error/error.hpp"

namespace vesk::commands::profile::status {

struct Args {
  bool verbose = false;
};

// The rendered table of a profile as the configuration file holds it now (read again from
// `config_path`), ready to print; problems show as an "Error" row. Secret values never
// appear: only the file is read.
std::string profile_status(const std::string& name, const std::filesystem::path& config_path,
                           const std::optional<std::filesystem::path>& env_path, bool verbose);

error::Status main(bool verbose, const config::Config& config);

}  // namespace vesk::commands::profile::status
