// Placeholder until this command is built.
#include "commands/task/list.hpp"

namespace vesk::commands::task::list {

error::Status main(Args) {
  return Error::general("'vesk task list' is not available yet");
}

}  // namespace vesk::commands::task::list
