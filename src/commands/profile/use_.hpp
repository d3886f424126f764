// `profile use`: make a profile active for later runs.
#pragma once

#include <string>

#include "config/config.hpp"
#include "error/error.hpp"

namespace vesk::commands::profile::use_ {

struct Args {
  std::string profile;
};

error::Status main(Args args, const config::Config& config);

}  // namespace vesk::commands::profile::use_
