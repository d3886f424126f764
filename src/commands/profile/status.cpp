// Placeholder until this command is built.
#include "commands/profile/status.hpp"

namespace vesk::commands::profile::status {

error::Status main(bool, const config::Config&) {
  return Error::general("'vesk profile status' is not available yet");
}

}  // namespace vesk::commands::profile::status
