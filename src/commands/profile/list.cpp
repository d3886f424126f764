// Placeholder until this command is built.
#include "commands/profile/list.hpp"

namespace vesk::commands::profile::list {

error::Status main(const config::Config&) {
  return Error::general("'vesk profile list' is not available yet");
}

}  // namespace vesk::commands::profile::list
