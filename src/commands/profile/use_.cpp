// Placeholder until this command is built.
#include "commands/profile/use_.hpp"

namespace vesk::commands::profile::use_ {

error::Status main(Args, const config::Config&) {
  return Error::general("'vesk profile use' is not available yet");
}

}  // namespace vesk::commands::profile::use_
