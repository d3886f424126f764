// Placeholder until this command is built.
#include "commands/status/status.hpp"

namespace vesk::commands::status {

error::Status main(Args, const config::Config&) {
  return Error::general("'vesk status' is not available yet");
}

}  // namespace vesk::commands::status
