// Placeholder until this command is built.
#include "commands/log/list.hpp"

namespace vesk::commands::log::list {

error::Status main(Args) {
  return Error::general("'vesk log list' is not available yet");
}

}  // namespace vesk::commands::log::list
