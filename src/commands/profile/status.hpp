// `profile status`: the table of the active profile.
#pragma once

#include "config/config.hpp"
#include "error/error.hpp"

namespace vesk::commands::profile::status {

struct Args {
  bool verbose = false;
};

error::Status main(bool verbose, const config::Config& config);

}  // namespace vesk::commands::profile::status
