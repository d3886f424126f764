// Placeholder until this command is built.
#include "commands/task/run.hpp"

namespace vesk::commands::task::run {

error::Status main(Args) {
  return Error::general("'vesk task run' is not available yet");
}

}  // namespace vesk::commands::task::run
