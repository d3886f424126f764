// Placeholder until this command is built.
#include "commands/task/info.hpp"

namespace vesk::commands::task::info {

error::Status main(Args) {
  return Error::general("'vesk task info' is not available yet");
}

}  // namespace vesk::commands::task::info
