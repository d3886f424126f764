// Placeholder until this command is built.
#include "commands/log/info.hpp"

namespace vesk::commands::log::info {

error::Status main(Args) {
  return Error::general("'vesk log info' is not available yet");
}

}  // namespace vesk::commands::log::info
