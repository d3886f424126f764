// The active profile (VESK_PROFILE) applied to the process environment.
#pragma once

#include "config/config.hpp"
#include "error/error.hpp"

namespace vesk::profile {

error::Status apply_profile_with_secrets(const config::Config& config);

}  // namespace vesk::profile
