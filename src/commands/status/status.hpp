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

// Prints the status table; problems show in their rows, so it succeeds once Python is up.
error::Status main(Args args, const config::Config& config);

// The version and the installation path of a package, as the companion package reports them;
// the text of the error when the query fails. Interpreter lock held.
std::string pkg_version(const std::string& name);
std::string pkg_path(const std::string& name);

}  // namespace vesk::commands::status
