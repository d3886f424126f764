// `profile list`: the table of profiles.
#pragma once

#include "config/config.hpp"
#include "error/error.hpp"

namespace vesk::commands::profile::list {

error::Status main(const config::Config& config);

}  // namespace vesk::commands::profile::list
