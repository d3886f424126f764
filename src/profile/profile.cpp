#include "profile/profile.hpp"

namespace vesk::profile {

// Placeholder until profiles land: nothing is applied.
error::Status apply_profile_with_secrets(const config::Config&) { return {}; }

}  // namespace vesk::profile
